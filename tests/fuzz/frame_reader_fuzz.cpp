#include "pagelink/TCPSocketClient.h"

#include <QByteArray>
#include <QDir>
#include <QLoggingCategory>

#include <cstddef>
#include <cstdint>

// Feeds arbitrary answer bytes to the frame reader in chunks whose sizes the input chooses: each
// chunk is one size byte (1 to 256 bytes follow) and its bytes.
extern "C" int LLVMFuzzerInitialize(int*, char***) {
    const QString documents = QDir::tempPath() + QStringLiteral("/tarvo_frame_reader_fuzz/Documents");
    qputenv("TARVO_DOCUMENTS", documents.toUtf8());
    QLoggingCategory::setFilterRules(QStringLiteral("tarvo.*=false"));
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    TCPSocketClient* client = TCPSocketClient::getInstall();
    client->reception.clear();
    const auto* bytes = reinterpret_cast<const char*>(data);
    for (size_t at = 0; at < size;) {
        const size_t length = std::min<size_t>(size_t(data[at]) + 1, size - at - 1);
        client->readData1(QByteArray(bytes + at + 1, qsizetype(length)));
        at += length + 1;
    }
    return 0;
}
