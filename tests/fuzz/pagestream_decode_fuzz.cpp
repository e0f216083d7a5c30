#include "PageStreamFuzzInput.h"
#include "core/Globe.h"
#include "pagelink/PageStreamDecoder.h"

#include <QLoggingCategory>

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    // Broken streams are logged; at fuzzing speed the lines only slow it down.
    QLoggingCategory::setFilterRules(QStringLiteral("tarvo.*=false"));
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0)
        return 0;
    Globe* globe = Globe::getInstall();
    globe->serverByteStringVision = PageStreamFuzzInput::versionOf(data[0]);
    globe->cp = PageStreamFuzzInput::codePageOf(data[0]);
    const QByteArray stream(reinterpret_cast<const char*>(data) + 1, static_cast<qsizetype>(size - 1));
    PageStreamDecoder decoder;
    decoder.decodePage(stream);
    return 0;
}
