#include "core/AES256.h"
#include "core/Globe.h"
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

// Frames a 1 MB encrypted answer, delivers it in 64 KB chunks and assembles and decrypts it.
void BM_FrameAndAssembleAnswer(benchmark::State& state) {
    const QByteArray payload = encryptedAnswer();
    TCPSocketClient* client = TCPSocketClient::getInstall();
    for (auto _ : state) {
        const auto frames = FrameWriter::frames(payload, client->defaultPacketSize,
                                                [](TCPPacketModel& packet) { packet.aes = 5; });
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
BENCHMARK(BM_FrameAndAssembleAnswer)->Unit(benchmark::kMicrosecond);

} // namespace
