#include "core/AES256.h"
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
    const QByteArray key = AES256::key();
    aes_context ctx;
    AesSetKey(ctx, reinterpret_cast<const unsigned char*>(key.constData()), 256);
    return *AesEncryptData(ctx, plain);
}

// A 1 MB encrypted answer, framed and delivered in 64 KB chunks, cut into frames as the chunks come
// and assembled and decrypted; the result must be the answer that was sent.
void BM_FrameAndAssembleAnswer(benchmark::State& state) {
    const QByteArray plain = randomAnswer();
    const auto frames = FrameWriter::frames(encrypted(plain), kPacketSize,
                                            [](TCPPacketModel& packet) { packet.aes = kEncrypted; });
    if (!frames) {
        state.SkipWithError("answer too long to frame");
        return;
    }
    const QByteArray wire = frames->join();
    const QByteArray key = AES256::key();
    aes_context ctx;
    for (auto _ : state) {
        FrameAssembler reception;
        bool complete = false;
        for (qsizetype at = 0; at < wire.size(); at += kChunkSize) {
            const QByteArray chunk = wire.mid(at, kChunkSize);
            reception.append(chunk);
            if (chunk.back() == '\x03' || chunk.back() == '\x00')
                complete = reception.cut(reception.joined(), [] {});
        }
        const FrameAssembler::Answer answer = reception.assemble(ctx, key);
        if (!complete || answer.outcome != FrameAssembler::Outcome::Assembled || answer.payload != plain) {
            state.SkipWithError("answer not assembled");
            break;
        }
        benchmark::DoNotOptimize(answer.payload.constData());
    }
    state.SetBytesProcessed(state.iterations() * kAnswerSize);
}
BENCHMARK(BM_FrameAndAssembleAnswer)->Unit(benchmark::kMicrosecond);

} // namespace
