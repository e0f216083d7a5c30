/*
 * Converts integers, bit lists, hex text and raw bytes into one another, holding no state. The
 * bit-list conversions share one helper that emits the lowest bit first; the one that needs the
 * highest first reverses its result. The two directions of hex conversion differ in strictness:
 * writing is left to Qt, while reading goes through a digit helper that takes either case.
 */
#include "core/Tools.h"

#include <QtEndian>

#include <algorithm>

namespace {

// Longer results lose their leading digits: 0x12345678 comes out as "2345678".
constexpr int maxHexDigits = 7;

QList<int> leastSignificantFirst(quint64 value, int count) {
    QList<int> bits;
    bits.reserve(count);
    for (int k = 0; k < count; ++k)
        bits.append(static_cast<int>((value >> k) & 1u));
    return bits;
}

// Clearing bit 0x20 folds lower case onto upper, so 'f' (0x66) becomes 'F' (0x46) and gives 15. A
// character that is no hex digit counts as 0.
int hexDigitValue(char c) {
    if (c >= '0' && c <= '9')
        return c - '0';
    c = static_cast<char>(c & ~0x20);
    return (c >= 'A' && c <= 'F') ? c - 'A' + 10 : 0;
}

} // namespace

// The cast keeps the low 16 bits, so 5 gives thirteen zeros and then 1, 0, 1, and -1 gives sixteen
// ones.
QList<int> Tools::convertInt10to2(int value) {
    QList<int> bits = leastSignificantFirst(static_cast<quint16>(value), 16);
    std::reverse(bits.begin(), bits.end());
    return bits;
}

QList<int> Tools::VrconvertInt10to2(int value) {
    return leastSignificantFirst(static_cast<quint16>(value), 16);
}

QList<int> Tools::VrUF2200convertInt10to2(qint64 value) {
    return leastSignificantFirst(static_cast<quint32>(value), 32);
}

// Each character counts with its own digit value, so "12" gives 4; wraps like the unsigned sum.
QString Tools::convertInt2to10(const QString& digits) {
    quint64 sum = 0;
    // digitValue() is -1 for a non-digit; the floor of 0 lets such a character still double the
    // sum.
    for (QChar c : digits)
        sum = sum * 2 + static_cast<quint64>(std::max(c.digitValue(), 0));
    return QString::number(sum);
}

QString Tools::ToHex(qint64 value) {
    if (value == 0)
        return QStringLiteral("000000");
    return QString::number(static_cast<quint64>(value), 16).toUpper().right(maxHexDigits);
}

QString Tools::stringToHex(const QString& text) {
    return QString::fromLatin1(text.toUtf8().toHex());
}

QByteArray Tools::cutBytes(const QByteArray& data, qsizetype start, qsizetype length) {
    // A start outside the data gives an empty array, while a length that runs past the end is
    // clipped by mid().
    if (length < 1 || start < 0 || start >= data.size())
        return {};
    return data.mid(start, length);
}

bool Tools::bytesCompare(const QByteArray& data, const QByteArray& bytes) {
    return bytes.startsWith(data);
}

QByteArray Tools::covertToNSData(qint32 value) {
    QByteArray bytes(sizeof(qint32), Qt::Uninitialized);
    qToBigEndian(value, bytes.data());
    return bytes;
}

QByteArray Tools::hexStringToBytes(const QString& text) {
    const QByteArray digits = text.toLatin1();
    QByteArray bytes;
    bytes.reserve(digits.size() / 2);
    // Stopping at i + 1 keeps the second read in bounds; an odd last digit is dropped, so "ABC"
    // gives the single byte 0xAB.
    for (qsizetype i = 0; i + 1 < digits.size(); i += 2)
        bytes.append(static_cast<char>(hexDigitValue(digits[i]) * 16 + hexDigitValue(digits[i + 1])));
    return bytes;
}

QString Tools::bytesToHexString(const QByteArray& bytes) {
    return QString::fromLatin1(bytes.toHex().toUpper());
}
