#pragma once

#include <QByteArrayView>
#include <QString>
#include <QStringDecoder>

#include <algorithm>

// Turns the text fields of a page stream into text in one code page. Bytes that are not valid in
// the code page give no text (a null QString); an empty field gives the empty, non-null text.
class PageTextCodec {
public:
    explicit PageTextCodec(int cp);

    int cp() const { return cp_; }
    // Printable ASCII reads the same in every supported code page.
    static bool readsAsAscii(QByteArrayView bytes) {
        return std::all_of(bytes.begin(), bytes.end(), [](char c) { return c >= 0x20 && c < 0x7F; });
    }
    QString decode(QByteArrayView bytes);

private:
    int cp_;
    QStringDecoder decoder_;
};
