#pragma once

#include <QByteArrayView>
#include <QString>
#include <QStringDecoder>

// Turns the text fields of a page stream into text in one code page. Bytes that are not valid in
// the code page give no text (a null QString); an empty field gives the empty, non-null text.
class PageTextCodec {
public:
    explicit PageTextCodec(int cp);

    int cp() const { return cp_; }
    QString decode(QByteArrayView bytes);

private:
    int cp_;
    QStringDecoder decoder_;
};
