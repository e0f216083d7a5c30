#pragma once

#include <QByteArray>
#include <QByteArrayView>

#include <algorithm>

// The reading position in a page stream. Every read stays inside the data: a read that would pass
// the end (a byte past it, a text without its CR LF) marks the cursor broken and answers nothing,
// and so does every later read until the next reset.
class PageStreamCursor {
public:
    // Keeps a shared reference to the data; the length is set apart, as the stream's owner knows it.
    void setDataBytes(const QByteArray& data);
    // Clamped to the data held; a negative length is 0.
    void setTotalLength(int length);
    // A position outside the data breaks the cursor.
    void setParserIndex(int index);

    int parserIndex() const { return index_; }
    int totalLength() const { return length_; }
    bool atEnd() const { return index_ >= length_; }
    bool broken() const { return broken_; }
    // Marks the stream as broken where the reader finds it so by its own rules.
    void breakOff() { broken_ = true; }

    // The byte at the position without moving; -1 at the end.
    int peek() const { return atEnd() ? -1 : static_cast<unsigned char>(data_.constData()[index_]); }
    // Whether a CR LF pair stands at the position.
    bool atLineEnd() const {
        return index_ + 1 < length_ && data_.constData()[index_] == '\r' &&
               data_.constData()[index_ + 1] == '\n';
    }
    int getByte() {
        if (broken_ || atEnd()) {
            breakOff();
            return 0;
        }
        return static_cast<unsigned char>(data_.constData()[index_++]);
    }
    // The bytes up to the next CR LF; the position moves behind it.
    QByteArrayView getBytes() {
        const int end = broken_ ? -1 : lineEnd();
        if (end < 0) {
            breakOff();
            return {};
        }
        QByteArrayView bytes(data_.constData() + index_, end - index_);
        index_ = end + 2;
        return bytes;
    }
    // Passes n bytes; passing over the end stops there, since skipped bytes carry nothing.
    void indexLoop(int n);
    // Position of the CR of the first CR LF pair at or after start, -1 when none lies in the data.
    int getIndex(int start) const;

private:
    // Position of the CR of the first CR LF pair at or after the position, -1 when none. Most texts
    // are short: looking at their bytes costs less than a call to memchr.
    int lineEnd() const {
        const char* base = data_.constData();
        const int near = std::min(index_ + 32, length_ - 1);
        for (int at = index_; at < near; ++at) {
            if (base[at] == '\r' && base[at + 1] == '\n')
                return at;
        }
        return getIndex(std::max(index_, near));
    }

    QByteArray data_;
    int requestedLength_ = 0;
    int length_ = 0;
    int index_ = 0;
    bool broken_ = false;
};
