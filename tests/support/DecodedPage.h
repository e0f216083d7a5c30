#pragma once

#include "pagelink/PageLayout.h"
#include "pagelink/PageStreamDecoder.h"

// The entities of a page stream of that version, as the page runner gets them.
inline PageArray decodedPage(const QByteArray& stream, int version) {
    PageLayout layout;
    layout.version = version;
    return PageStreamDecoder().decodePage(stream, layout).page;
}
