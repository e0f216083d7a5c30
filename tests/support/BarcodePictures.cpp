/*
 * Draws EAN-13, CODE-128 and QR codes in black on white pictures that are at least as large as the
 * frame asked for. The two bar codes first become a string of modules, "1" for a bar and "0" for a
 * space, which drawModules() paints; the QR matrix comes from libqrencode and is painted directly.
 * Text that a code cannot hold gives a null QImage, so callers can test isNull().
 */
#include "BarcodePictures.h"

#include <QDir>
#include <QPainter>

#include <qrencode.h>

#include <array>
#include <memory>

namespace BarcodePictures {

namespace {

// The module sizes and the bar height are in pixels, while quietModules counts modules on either
// side of a bar code.
constexpr int barModule = 3;
constexpr int barHeight = 120;
constexpr int qrModule = 6;
constexpr int quietModules = 10;

// Digit patterns of EAN-13, seven modules each, "1" a bar.
constexpr std::array<const char*, 10> leftOdd = {"0001101", "0011001", "0010011", "0111101", "0100011",
                                                 "0110001", "0101111", "0111011", "0110111", "0001011"};
// These are the right-hand patterns read backwards, and those in turn are leftOdd with bars and
// spaces swapped.
constexpr std::array<const char*, 10> leftEven = {"0100111", "0110011", "0011011", "0100001", "0011101",
                                                  "0111001", "0000101", "0010001", "0001001", "0010111"};
constexpr std::array<const char*, 10> right = {"1110010", "1100110", "1101100", "1000010", "1011100",
                                               "1001110", "1010000", "1000100", "1001000", "1110100"};
// Which of the left six digits use the even patterns, by the first digit.
constexpr std::array<const char*, 10> parity = {"OOOOOO", "OOEOEE", "OOEEOE", "OOEEEO", "OEOOEE",
                                                "OEEOOE", "OEEEOO", "OEOEOE", "OEOEEO", "OEEOEO"};

// CODE-128 symbol values 0 to 105 as bar and space widths, then the stop.
constexpr std::array<const char*, 106> code128Widths = {
    "212222", "222122", "222221", "121223", "121322", "131222", "122213", "122312", "132212", "221213",
    "221312", "231212", "112232", "122132", "122231", "113222", "123122", "123221", "223211", "221132",
    "221231", "213212", "223112", "312131", "311222", "321122", "321221", "312212", "322112", "322211",
    "212123", "212321", "232121", "111323", "131123", "131321", "112313", "132113", "132311", "211313",
    "231113", "231311", "112133", "112331", "132131", "113123", "113321", "133121", "313121", "211331",
    "231131", "213113", "213311", "213131", "311123", "311321", "331121", "312113", "312311", "332111",
    "314111", "221411", "431111", "111224", "111422", "121124", "121421", "141122", "141221", "112214",
    "112412", "122114", "122411", "142112", "142211", "241211", "221114", "413111", "241112", "134111",
    "111242", "121142", "121241", "114212", "124112", "124211", "411212", "421112", "421211", "212141",
    "214121", "412121", "111143", "111341", "131141", "114113", "114311", "411113", "411311", "113141",
    "114131", "311141", "411131", "211412", "211214", "211232"};
// Seven widths where the symbols have six, so the code ends on a bar.
constexpr const char* code128Stop = "2331112";
constexpr int code128StartB = 104;

// Compares with '0' to '9' because digits of other scripts also have a digit value but are not
// wanted here. The table lookups in ean13() rely on this check.
bool allDigits(const QString& text, int count) {
    if (text.size() != count)
        return false;
    for (const QChar c : text)
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return false;
    return true;
}

// The widths alternate, beginning with a bar: "212222" becomes "11011001100", 11 modules.
QString widthsToModules(const char* widths) {
    QString modules;
    bool bar = true;
    for (const char* w = widths; *w; ++w, bar = !bar)
        modules += QString(*w - '0', bar ? QLatin1Char('1') : QLatin1Char('0'));
    return modules;
}

// A 1-D code of modules ("1" a bar) centred on a white frame.
QImage drawModules(const QString& modules, const QSize& frame) {
    // The 95 modules of an EAN-13 need (95 + 20) * 3 = 345 pixels. expandedTo() takes the larger
    // value per dimension, so a small frame grows and the quiet zones are never cut.
    const int codeWidth = int(modules.size() + 2 * quietModules) * barModule;
    QImage picture(frame.expandedTo(QSize(codeWidth, barHeight + 20)), QImage::Format_RGB32);
    picture.fill(Qt::white);
    QPainter painter(&picture);
    const int left = (picture.width() - int(modules.size()) * barModule) / 2;
    const int top = (picture.height() - barHeight) / 2;
    for (qsizetype i = 0; i < modules.size(); ++i)
        if (modules.at(i) == QLatin1Char('1'))
            painter.fillRect(left + int(i) * barModule, top, barModule, barHeight, Qt::black);
    return picture;
}

} // namespace

// Needs at least twelve digits, which ean13() checks beforehand. For 490123456789 the even indexes
// add up to 24 and the odd ones to 34 * 3 = 102; 126 leaves 6, so the digit is 4. The outer
// remainder turns a 10 into 0.
int ean13CheckDigit(const QString& twelveDigits) {
    int sum = 0;
    for (int i = 0; i < 12; ++i)
        sum += twelveDigits.at(i).digitValue() * (i % 2 == 0 ? 1 : 3);
    return (10 - sum % 10) % 10;
}

QImage ean13(const QString& twelveDigits, const QSize& frame) {
    if (!allDigits(twelveDigits, 12))
        return {};
    const QString digits = twelveDigits + QString::number(ean13CheckDigit(twelveDigits));
    // The first digit gets no bars of its own; it only picks the pattern sets of the next six. A
    // leading 4 gives "OEOOEE".
    const char* sides = parity[size_t(digits.at(0).digitValue())];
    QString modules = QStringLiteral("101");
    for (int i = 1; i <= 6; ++i) {
        const auto digit = size_t(digits.at(i).digitValue());
        modules += QLatin1String(sides[i - 1] == 'O' ? leftOdd[digit] : leftEven[digit]);
    }
    modules += QStringLiteral("01010");
    for (int i = 7; i <= 12; ++i)
        modules += QLatin1String(right[size_t(digits.at(i).digitValue())]);
    modules += QStringLiteral("101");
    return drawModules(modules, frame);
}

QImage code128(const QString& text, const QSize& frame) {
    if (text.isEmpty())
        return {};
    // The start symbol counts in the checksum with its plain value, before the weighted
    // characters.
    QString modules = widthsToModules(code128Widths[code128StartB]);
    int checksum = code128StartB;
    int position = 1;
    for (const QChar c : text) {
        // Printable ASCII only, which keeps value between 0 and 94 and so inside the table.
        if (c.unicode() < 32 || c.unicode() > 126)
            return {};
        const int value = c.unicode() - 32;
        // The weight is the position, counted from 1. "AB" gives 104 + 33 * 1 + 34 * 2 = 205, and
        // 205 % 103 = 102 is the check symbol.
        checksum += value * position++;
        modules += widthsToModules(code128Widths[size_t(value)]);
    }
    modules += widthsToModules(code128Widths[size_t(checksum % 103)]);
    modules += widthsToModules(code128Stop);
    return drawModules(modules, frame);
}

QImage qr(const QString& text, const QSize& frame) {
    const QByteArray bytes = text.toUtf8();
    // The library allocates the code, so QRcode_free must release it. Version 0 lets it choose the
    // smallest symbol that fits.
    const std::unique_ptr<QRcode, decltype(&QRcode_free)> code(
        QRcode_encodeString8bit(bytes.constData(), 0, QR_ECLEVEL_M), &QRcode_free);
    if (!code)
        return {};
    const int width = code->width;
    // Adds four quiet modules on either side: a width of 21 gives 29 * 6 = 174 pixels.
    const int side = (width + 8) * qrModule;
    QImage picture(frame.expandedTo(QSize(side, side)), QImage::Format_RGB32);
    picture.fill(Qt::white);
    QPainter painter(&picture);
    const int left = (picture.width() - width * qrModule) / 2;
    const int top = (picture.height() - width * qrModule) / 2;
    // The matrix is stored row by row, one byte per module. Only the lowest bit tells black from
    // white; the others carry further flags and have to be masked off.
    for (int y = 0; y < width; ++y)
        for (int x = 0; x < width; ++x)
            if (code->data[y * width + x] & 1)
                painter.fillRect(left + x * qrModule, top + y * qrModule, qrModule, qrModule, Qt::black);
    return picture;
}

bool writeSampleFolder(const QString& folder) {
    const QDir dir(folder);
    // mkpath() also succeeds when the folder exists. The chain stops at the first failure, so
    // false can leave the first picture behind without the second.
    return dir.mkpath(QStringLiteral(".")) &&
           ean13(QStringLiteral("490123456789")).save(dir.filePath(QStringLiteral("1-ean13.png"))) &&
           qr(QStringLiteral("LOT-42")).save(dir.filePath(QStringLiteral("2-qr.png")));
}

} // namespace BarcodePictures
