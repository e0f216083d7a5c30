#include "FrameReaderFuzzInput.h"
#include "pagelink/TCPSocketClient.h"

#include <QDir>
#include <QLoggingCategory>

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    // No configuration of its own: the answers are read with the bundled key.
    const QString documents = QDir::tempPath() + QStringLiteral("/tarvo_frame_reader_fuzz/Documents");
    qputenv("TARVO_DOCUMENTS", documents.toUtf8());
    // Broken answers are logged; at fuzzing speed the lines only slow it down.
    QLoggingCategory::setFilterRules(QStringLiteral("tarvo.*=false"));
    // The reader is under test, not what the page and error handling do with its outcome (that
    // needs a running application with windows).
    TCPSocketClient* client = TCPSocketClient::getInstall();
    client->reception = FrameAssembler(FrameReaderFuzzInput::inflateLimit);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    TCPSocketClient* client = TCPSocketClient::getInstall();
    client->reception.clear();
    const QByteArray input(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    for (const QByteArray& chunk : FrameReaderFuzzInput::chunksOf(input))
        client->readChunk(chunk);
    return 0;
}
