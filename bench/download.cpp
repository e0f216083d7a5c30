/*
 * Times a whole file download through the real client, from a page server on loopback to the
 * stored file. The documents folder, the server address and the shared download fields are set
 * first; then the request is sent and the event loop turned until isCommit drops.
 */
#include "LoopbackPageServer.h"
#include "WidgetBenchMain.h"
#include "core/DataRoot.h"
#include "core/Globe.h"
#include "pagelink/File.h"
#include "pagelink/FileEntity.h"
#include "pagelink/TCPSocketClient.h"

#include <QFileInfo>
#include <QRandomGenerator>
#include <QTemporaryDir>

namespace {

constexpr qsizetype tenMegabytes = qsizetype(10) << 20;

// The fixed seed repeats the same bytes on each run. The fill works in four-byte words, so the
// size must be a multiple of four; 10 MB is 2,621,440 words exactly.
QByteArray fileOfNoise(qsizetype size) {
    QByteArray bytes(size, Qt::Uninitialized);
    QRandomGenerator noise(28);
    noise.fillRange(reinterpret_cast<quint32*>(bytes.data()), size / qsizetype(sizeof(quint32)));
    return bytes;
}

// One file of 10 MB asked for, read in frames with the progress alert following, and stored in
// Documents/Download.
void DownloadTenMegabytes(benchmark::State& state) {
    QTemporaryDir documents;
    qputenv("TARVO_DOCUMENTS", documents.path().toUtf8());
    LoopbackPageServer server(fileOfNoise(tenMegabytes));
    Globe* globe = Globe::getInstall();
    globe->ip = QStringLiteral("127.0.0.1");
    globe->port = server.port();
    globe->timeout = 5;
    auto entity = std::make_shared<FileEntity>();
    entity->type = 1;
    entity->cache = 2;
    entity->fileName = QStringLiteral("noise.bin");
    const auto file = std::make_shared<File>(entity);
    TCPSocketClient* client = TCPSocketClient::getInstall();
    const QString url = client->setURL(QStringLiteral("noise.bin"));
    // Worked out after the environment variable is set, so that it names the temporary folder.
    const QString stored =
        DataRoot::documentsFolder(QStringLiteral("Download")) + QStringLiteral("/noise.bin");
    for (auto _ : state) {
        // The client's request relies on this shared state, so it is set again before every send.
        globe->downloadFileName = entity->fileName;
        globe->currentDownloadFile = file;
        client->showProgressAlert(QStringLiteral("File download"), entity->fileName, true);
        client->isDownload = true;
        client->sendDataToServer(url);
        while (globe->isCommit)
            QCoreApplication::processEvents();
        if (QFileInfo(stored).size() != tenMegabytes) {
            state.SkipWithError("the file was not stored whole");
            break;
        }
    }
}
// Wall time is used because much of a download is waiting on sockets, which CPU time would leave
// out.
BENCHMARK(DownloadTenMegabytes)
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

} // namespace

int main(int argc, char** argv) {
    return runWidgetBenchmarks(argc, argv);
}
