#pragma once

#include <QByteArray>
#include <QString>

#include <optional>

// Class operations shared by every subsystem; Tools keeps no state.
class Tools {
public:
    Tools() = delete;

    // Code pages: the encoding name of a code page number (932 Shift_JIS, 936 GB18030, 950 Big5,
    // anything else UTF-8), and text conversion in it.
    static QByteArray getCpType(int cp);
    static QString decodeText(const QByteArray& bytes, int cp);
    // Nothing when the code page cannot hold the text.
    static std::optional<QByteArray> encodeText(const QString& text, int cp);
};
