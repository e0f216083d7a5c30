/*
 * Places the cursor within the data held and finds line ends there, clamping the length and
 * position it is given.
 */
#include "pagelink/PageStreamCursor.h"

#include <cstring>

void PageStreamCursor::setDataBytes(const QByteArray& data) {
    data_ = data;
    setTotalLength(requestedLength_);
}

void PageStreamCursor::setTotalLength(int length) {
    // Kept unclamped, so setDataBytes can apply the same request to new data.
    requestedLength_ = length;
    length_ = static_cast<int>(qBound<qsizetype>(0, qsizetype(length), data_.size()));
}

void PageStreamCursor::setParserIndex(int index) {
    index_ = index;
    broken_ = index < 0 || index > length_;
    if (broken_)
        index_ = length_;
}

void PageStreamCursor::indexLoop(int n) {
    // Comparing with the bytes left avoids an int overflow for a large n.
    if (!broken_)
        index_ = n > length_ - index_ ? length_ : index_ + n;
}

int PageStreamCursor::getIndex(int start) const {
    const char* base = data_.constData();
    for (int at = start; at >= 0 && at + 1 < length_;) {
        // Stopping one byte early keeps base[at + 1] inside the data.
        const void* cr = std::memchr(base + at, '\r', static_cast<size_t>(length_ - 1 - at));
        if (!cr)
            return -1;
        at = static_cast<int>(static_cast<const char*>(cr) - base);
        if (base[at + 1] == '\n')
            return at;
        ++at;
    }
    return -1;
}
