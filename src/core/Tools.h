#pragma once

#include <QByteArray>
#include <QColor>
#include <QFont>
#include <QImage>
#include <QImageIOHandler>
#include <QList>
#include <QSize>
#include <QString>

#include <optional>

class QWidget;
struct FileEntity;

// Class operations shared by every subsystem; Tools keeps no state. The definitions are split by
// concern: ToolsText.cpp, ToolsColorNames.cpp, ToolsCodePage.cpp, ToolsGrid.cpp, ToolsBits.cpp,
// ToolsCompression.cpp, ToolsIdentifiers.cpp, ToolsSymbology.cpp, ToolsDevice.cpp, ToolsPicture.cpp and
// ToolsPage.cpp.
class Tools {
public:
    Tools() = delete;

    // Texts and colours.
    // The text of the key in the strings table of the user's language; the key itself when missing.
    static QString getLocalizedString(const QString& key);
    // "#RRGGBB", "0XRRGGBB" or "RRGGBB" (any case, white space around); nothing for other texts.
    static std::optional<QColor> colorWithHexString(const QString& text);
    // The "#RRGGBB" text of a colour name from the colour-name table; the name itself when unknown.
    static QString EnglishToHexadecimalColor(const QString& name);
    // Whether the whole text matches the regular expression.
    static bool matchRex(const QString& pattern, const QString& text);
    // Non-empty and only decimal digits and points.
    static bool isNumber(const QString& text);
    // Null, or empty after removing white space and line ends.
    static bool isBlankString(const QString& text);
    // The C-style integer reading of a text: leading blanks, an optional sign, then digits up to
    // the first other character, clamped to 32 bits; 0 when there are no digits.
    static int integerValue(const QString& text);
    // The current local time in a date format ("yyyyMMddHHmmss", "SSS" for milliseconds).
    static QString getFormatDateStr(const QString& format);

    // Code pages.
    // The number text of a code page name (case-insensitive); nothing for other names.
    static std::optional<QString> getCommication_languageCP(const QString& name);
    // The encoding name of a code page number for request strings and page texts (932
    // windows-31j, 936 GB18030, 950 Big5, anything else UTF-8), and text conversion in it.
    static QByteArray getCpType(int cp);
    static QString decodeText(const QByteArray& bytes, int cp);
    // Nothing when the bytes are no text of the code page (a lead byte left at the end included).
    static std::optional<QString> decodeTextExactly(const QByteArray& bytes, int cp);
    // Nothing when the code page cannot hold the text.
    static std::optional<QByteArray> encodeText(const QString& text, int cp);
    // The encoding name used for percent-escaping.
    static QByteArray getCpForUrlEncoding(int cp);
    // The text percent-escaped in the code page of Globe.cp: only ASCII letters, digits and "."
    // stay as they are. Nothing when the code page cannot hold the text.
    static std::optional<QString> encodeURL(const QString& text);
    // The text as it comes back from the encoding (characters it cannot hold are replaced).
    static QString getEncodingString(const QString& text, const QByteArray& encoding);

    // Page grid: the left edge of a column and the top edge of a row, with an adjust code.
    static double getPointx(int column, int adjust);
    static double getPointy(int row, int adjust);

    // Fonts and text width.
    static QFont getCurrentFont();
    static double getTextContentWidth(const QString& text);
    static bool isTextContentOutOfScreen(double x, double width);

    // Bits, numbers and bytes.
    static QList<int> convertInt10to2(int value);
    static QList<int> VrconvertInt10to2(int value);
    static QList<int> VrUF2200convertInt10to2(qint64 value);
    static QString convertInt2to10(const QString& digits);
    static QString ToHex(qint64 value);
    static QString stringToHex(const QString& text);
    // length bytes from start; only the bytes that data holds are copied.
    static QByteArray cutBytes(const QByteArray& data, qsizetype start, qsizetype length);
    // Whether every byte of data equals the byte at the same index of bytes.
    static bool bytesCompare(const QByteArray& data, const QByteArray& bytes);
    static QByteArray covertToNSData(qint32 value);
    // Pairs of hexadecimal digits to bytes (a last single digit is ignored), and bytes to "%02X" text.
    static QByteArray hexStringToBytes(const QString& text);
    static QString bytesToHexString(const QByteArray& bytes);

    // Compression and digests.
    // Inflates a zlib or gzip stream, stopping as soon as it grows past limit bytes; empty data
    // comes back as it is.
    struct Inflation {
        enum class Status { Inflated, Broken, TooLarge };
        Status status = Status::Broken;
        QByteArray data;
    };
    static Inflation uncompressZippedData(const QByteArray& data, qsizetype limit);
    static std::optional<QByteArray> gzipData(const QByteArray& data);
    // The middle 8 bytes of the MD5 of the text's UTF-8 bytes, as 16 upper-case hexadecimal digits.
    static QString md5(const QString& text);

    // Terminal identifiers, kept in one keychain item.
    static QString getUUIDFromKeyChain();
    static bool keyChainSaveUI(const QString& ui);
    static QString getSIFromKeyChain();
    static bool keyChainSaveSI(const QString& si);
    static QString getUUID();
    static QString radomString();

    // Reader symbology names; the empty text for unknown codes.
    static QString UF2200BarcodeType(const QString& letter);
    static QString AsReaderBarcodeType(const QString& number);
    static QString SP1BarcodeType(const QString& letter);

    // Device information (ToolsDevice.cpp).
    // The hardware model identifier; platformString gives its model name, or the identifier itself
    // when it has none.
    static QString getDeviceVersion();
    static QString platformString();
    static QString getCurrentDeviceName();
    static QString deviceVersion();
    static QString getOSSystemVersion();
    // The battery level from 0 to 1; -1 when no battery reports one.
    static float getBattery();
    // "1" while the battery charges, "0" otherwise.
    static QString getBatteryState();
    // Globe.ip when it is a dotted IPv4 address, else the first IPv4 address of its name; the empty
    // text when the lookup finds none.
    static QString getIPWithHostName();
    static QString parseDomin(const QString& host);
    // The IPv4 address of the first running network interface other than loopback; "error" when none.
    static QString getIPAddress();
    // The hardware address of that interface as 12 upper-case hexadecimal digits.
    static std::optional<QString> macAddress();

    // Pictures (ToolsPicture.cpp).
    // The picture redrawn upright, given the orientation recorded with it.
    static QImage fixOrientation(const QImage& picture, QImageIOHandler::Transformations orientation);
    // Scaled down to fit the box, keeping the aspect ratio; never enlarged.
    static QImage resizeImage(const QImage& picture, const QSize& box);
    static QImage imageWithImage(const QImage& picture, const QSize& size);
    // Writes a QR code picture of the text as a PNG file to Documents/Download; false when the name
    // is not a plain file name, the text cannot be encoded or the write fails.
    static bool creatQRcode(const QString& text, const QString& imageName);

    // Screens, settings switches and the text-only toast (ToolsPage.cpp).
    // The screen the user sees: the top of the navigation stack of the application's window.
    static QWidget* getCurrentVC();
    static QWidget* getCurrentVCFrom(QWidget* controller);
    // Whether error dialogs offer the settings button ("Error_F1_key") and the close action
    // ("F2URLSetting"): false only when the key holds exactly "#invalid".
    static bool showSetting();
    static bool showSettingClose();
    // Whether the page's file must be fetched: cache 2 always, cache 1 while Documents/Download
    // lacks it, never otherwise.
    static bool isFileNeedToDownload(const FileEntity& file);
    // Shows the text as a short notice 1.5 s from now, for 2 s; callable from any thread.
    static void showTextToast(const QString& text);
};
