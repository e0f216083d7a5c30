/*
 * Decodes each input as a page stream with a new decoder and a new layout, so no input depends on
 * an earlier one. The first byte selects the layout: 7 gives version 15 (7 % 5 = 2) and code page
 * 932 (7 / 5 = 1).
 */
#include "PageStreamFuzzInput.h"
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
    PageLayout layout;
    layout.version = PageStreamFuzzInput::versionOf(data[0]);
    layout.codePage = PageStreamFuzzInput::codePageOf(data[0]).toInt();
    const QByteArray stream(reinterpret_cast<const char*>(data) + 1, static_cast<qsizetype>(size - 1));
    PageStreamDecoder decoder;
    decoder.decodePage(stream, layout);
    return 0;
}
