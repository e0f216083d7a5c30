#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QString>

#include <optional>

// The terminal's part of a Request string, built from Globe, and the conversion of a request
// into the bytes of its code page. Values are inserted as they are, without escaping.
class RequestString {
public:
    RequestString() = delete;

    static QString getSI();
    static QString getUI();
    static QString getGI();
    static QString getCP();
    static QString getCV();

    // The page URL with "?" or "&" and the terminal items; `now` stamps the GPS positions.
    static QString pageRequest(const QString& url, bool withDeviceConfig, const QDateTime& now);
    // A GPS report: the URL, the identity items and the five fields of the record when given.
    static QString gpsRequest(const QString& url, const QString& record, bool withDeviceConfig);

    // "&_cv=", "&_bm=", "&_bv=" with the client version, machine identifier and system version.
    static QString deviceConfig();
    static QString urlAppendDeviceName();
    static QString urlAppendDeviceSystem();

    // The text without any "&"-separated item whose text contains "_ec".
    static QString withoutErrorCodes(const QString& text);

    // The text in the code page; under 932 each yen sign is the single byte 0x5C. Nothing when the
    // code page cannot hold the text.
    static std::optional<QByteArray> toBytes(const QString& text, int cp);

private:
    static QString identityItems(const QString& url);
    static QString deviceFlagItems();
};
