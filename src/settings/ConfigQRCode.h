#pragma once

#include <QString>
#include <QStringList>

#include <optional>

// The configuration QR code: at least four comma-separated fields, the server address, its port,
// the terminal group and the code page name; later fields are ignored. No field is trimmed.
struct ConfigQRCode {
    QString ip;
    QString port;
    // "0" for an empty group field.
    QString group;
    // Upper-cased.
    QString code;

    // Nothing when a field fails its test; codePages are the accepted names, upper case.
    static std::optional<ConfigQRCode> parse(const QString& text, const QStringList& codePages);
};
