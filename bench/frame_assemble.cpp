/*
 * Times the receiving side of an answer: cutting, joining and decrypting its frames, and inflating
 * a compressed page. The encrypting, framing and compressing that prepare the input run once,
 * before the loops. Each pass checks its result and ends the benchmark with an error if it is
 * wrong.
 */
#include "core/AES256.h"
#include "core/Tools.h"
#include "pagelink/AesRoutines.h"
#include "pagelink/FrameAssembler.h"
#include "pagelink/FrameWriter.h"

#include <QRandomGenerator>

#include <benchmark/benchmark.h>

namespace {

constexpr qsizetype kAnswerSize = 1 << 20;
constexpr qsizetype kChunkSize = 64 * 1024;
constexpr int kPacketSize = 65535;
constexpr int kEncrypted = 5;

QByteArray randomAnswer() {
    QByteArray plain(kAnswerSize, Qt::Uninitialized);
    QRandomGenerator generator(17);
    for (char& byte : plain)
        byte = char(generator.bounded(256));
    return plain;
}

QByteArray encrypted(const QByteArray& plain) {
    // The key stays in a local because AesSetKey is given a raw pointer into it. At 256 bits, 32
    // bytes are read.
    const QByteArray key = AES256::key();
    aes_context ctx;
    AesSetKey(ctx, reinterpret_cast<const unsigned char*>(key.constData()), 256);
    return *AesEncryptData(ctx, plain);
}

// A 1 MB encrypted answer, framed in slices of the argument's size (full frames, and the 255 frames
// the format can number), delivered in 64 KB chunks, cut into frames as the chunks come and
// assembled and decrypted; the result must be the answer that was sent.
void BM_FrameAndAssembleAnswer(benchmark::State& state) {
    const QByteArray plain = randomAnswer();
    const auto frames = FrameWriter::frames(encrypted(plain), int(state.range(0)),
                                            [](TCPPacketModel& packet) { packet.aes = kEncrypted; });
    if (!frames) {
        state.SkipWithError("answer too long to frame");
        return;
    }
    const QByteArray wire = frames->join();
    const QByteArray key = AES256::key();
    // No key is set in it here; assemble receives the key along with it.
    aes_context ctx;
    for (auto _ : state) {
        // A new assembler for each pass, so no chunks of the previous answer are carried over.
        FrameAssembler reception;
        bool complete = false;
        for (qsizetype at = 0; at < wire.size(); at += kChunkSize) {
            const QByteArray chunk = wire.mid(at, kChunkSize);
            reception.append(chunk);
            // A cut is tried only after a chunk ending in one of these bytes. Encrypted data can
            // end so by chance, so an early cut may find the answer incomplete; the last cut
            // decides.
            if (chunk.back() == '\x03' || chunk.back() == '\x00')
                complete = reception.cut(reception.joined(), [] {});
        }
        const FrameAssembler::Answer answer = reception.assemble(ctx, key);
        // The comparison with the sent answer runs inside the timed part, so its cost is in the
        // result.
        if (!complete || answer.outcome != FrameAssembler::Outcome::Assembled || answer.payload != plain) {
            state.SkipWithError("answer not assembled");
            break;
        }
        benchmark::DoNotOptimize(answer.payload.constData());
    }
    state.SetBytesProcessed(state.iterations() * kAnswerSize);
}
// The second size is rounded up to 4,113 bytes. 255 such slices hold 1,048,815 bytes, 239 more
// than the plain answer, while 4,112 would leave 16 bytes for a 256th frame.
BENCHMARK(BM_FrameAndAssembleAnswer)
    ->Arg(kPacketSize)
    ->Arg(int((kAnswerSize + 254) / 255))
    ->Unit(benchmark::kMicrosecond);

// Inflates a compressed 1 MB page stream under the answer's inflation limit.
void BM_InflatePage(benchmark::State& state) {
    // The line is 45 bytes long and fits 23,301 times, so the page is 1,048,545 bytes, slightly
    // under 1 MB. The throughput therefore uses the page's own size.
    const QByteArray page =
        QByteArray("\r\n\x01TEXT 0123456789 Lot L-88 Qty 24 Bin A-07\r\n", 45).repeated(kAnswerSize / 45);
    const QByteArray compressed = *Tools::gzipData(page);
    for (auto _ : state) {
        const Tools::Inflation inflated =
            Tools::uncompressZippedData(compressed, FrameAssembler::maxInflatedBytes);
        if (inflated.data.size() != page.size())
            state.SkipWithError("not inflated");
        benchmark::DoNotOptimize(inflated.data.constData());
    }
    state.SetBytesProcessed(state.iterations() * page.size());
}
BENCHMARK(BM_InflatePage)->Unit(benchmark::kMicrosecond);

} // namespace
