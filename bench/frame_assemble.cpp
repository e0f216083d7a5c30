#include "core/AES256.h"
#include "core/Globe.h"
#include "core/Tools.h"
#include "pagelink/AesRoutines.h"
#include "pagelink/FrameWriter.h"
#include "pagelink/TCPSocketClient.h"

#include <QDir>
#include <QRandomGenerator>

#include <benchmark/benchmark.h>

namespace {

constexpr qsizetype kAnswerSize = 1 << 20;
constexpr qsizetype kChunkSize = 64 * 1024;

const bool documentsSet = [] {
    qputenv("TARVO_DOCUMENTS", (QDir::tempPath() + QStringLiteral("/tarvo_bench/Documents")).toUtf8());
    return true;
}();

QByteArray encryptedAnswer() {
    QByteArray plain(kAnswerSize, Qt::Uninitialized);
    QRandomGenerator generator(17);
    for (char& byte : plain)
        byte = char(generator.bounded(256));
    const QByteArray key = AES256::key();
    aes_context ctx;
    AesSetKey(ctx, reinterpret_cast<const unsigned char*>(key.constData()), 256);
    return *AesEncryptData(ctx, plain);
}

// Frames a 1 MB encrypted answer in slices of the argument's size, delivers it in 64 KB chunks and
// assembles and decrypts it: full frames, and the 255 frames the format can number.
void BM_FrameAndAssembleAnswer(benchmark::State& state) {
    const QByteArray payload = encryptedAnswer();
    TCPSocketClient* client = TCPSocketClient::getInstall();
    const int sliceSize = int(state.range(0));
    for (auto _ : state) {
        const auto frames =
            FrameWriter::frames(payload, sliceSize, [](TCPPacketModel& packet) { packet.aes = 5; });
        const QByteArray wire = frames->join();
        client->reception.clear();
        for (qsizetype at = 0; at < wire.size(); at += kChunkSize)
            client->readData1(wire.mid(at, kChunkSize));
        if (client->allCompleteDatas.size() != payload.size())
            state.SkipWithError("answer not assembled");
        benchmark::DoNotOptimize(client->allCompleteDatas.constData());
    }
    state.SetBytesProcessed(state.iterations() * kAnswerSize);
}
BENCHMARK(BM_FrameAndAssembleAnswer)
    ->Arg(65535)
    ->Arg(int((kAnswerSize + 254) / 255))
    ->Unit(benchmark::kMicrosecond);

// Inflates a compressed 1 MB page stream under the answer's inflation limit.
void BM_InflatePage(benchmark::State& state) {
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
