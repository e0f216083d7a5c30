/*
 * Works out the symbology names for an input. forEntity() settles a present but empty barcode
 * itself and otherwise passes the number from maskOf() to forMask(), which picks the list by scan
 * mode, blanks the names whose bits are off and then completes the pairs.
 */
#include "controls/SupportedBarcodes.h"

#include "core/Globe.h"
#include "pagelink/InputEntity.h"

#include <limits>

namespace {

constexpr int MaskBits = 16;
constexpr int UpcABit = 2;
constexpr int Ean13Bit = 4;
constexpr int Code128Bit = 8;
constexpr int Ean128Bit = 15;

bool hasBit(qint64 mask, int bit) {
    return ((mask >> bit) & 1) != 0;
}

} // namespace

std::optional<QStringList> SupportedBarcodes::forEntity(const InputEntity& entity) {
    // isEmpty() is true of a null text too, so isNull() is what sets a missing barcode apart; that
    // one goes on with a mask of 0.
    if (!entity.barcode.isNull() && entity.barcode.isEmpty()) {
        const Globe* globe = Globe::getInstall();
        return globe->bar2Array.get() + globe->bar3Array.get();
    }
    return forMask(entity.bar, maskOf(entity.barcode));
}

std::optional<QStringList> SupportedBarcodes::forMask(int bar, qint64 mask) {
    const Globe* globe = Globe::getInstall();
    QStringList names;
    if (bar == 2 || bar == 12 || bar == 23)
        names = globe->bar2Array.get();
    else if (bar == 3)
        names = globe->bar3Array.get();
    else
        return std::nullopt;
    // Names are blanked, not removed, so that each keeps the index of its bit. Entries past the
    // sixteenth stay whatever the mask.
    for (int bit = 0; bit < MaskBits && bit < names.size(); ++bit) {
        if (!hasBit(mask, bit))
            names[bit] = QString();
    }
    if (hasBit(mask, UpcABit) || hasBit(mask, Ean13Bit))
        appendPair(names, QStringLiteral("UPC-A"), QStringLiteral("EAN-13"));
    if (hasBit(mask, Code128Bit) || hasBit(mask, Ean128Bit))
        appendPair(names, QStringLiteral("CODE-128"), QStringLiteral("EAN-128"));
    return names;
}

qint64 SupportedBarcodes::maskOf(const QString& barcode) {
    const QString head = barcode.section(QLatin1Char(':'), 0, 0).trimmed();
    qsizetype at = 0;
    const bool negative = head.startsWith(QLatin1Char('-'));
    if (negative || head.startsWith(QLatin1Char('+')))
        at = 1;
    qint64 value = 0;
    constexpr qint64 limit = std::numeric_limits<qint64>::max();
    // Stops at the first character that is not a digit: "12:7" gives 12 and "-3x" gives -3.
    for (; at < head.size() && head[at] >= u'0' && head[at] <= u'9'; ++at) {
        const int digit = head[at].unicode() - u'0';
        // Tested before multiplying, as signed overflow is undefined; a number too large ends at
        // the limit of its sign.
        if (value > (limit - digit) / 10)
            return negative ? std::numeric_limits<qint64>::min() : limit;
        value = value * 10 + digit;
    }
    return negative ? -value : value;
}

void SupportedBarcodes::appendPair(QStringList& names, const QString& first, const QString& second) {
    for (const QString& name : {first, second}) {
        // A name that its bit kept is not added twice; a blanked one comes back at the end, its
        // old place still empty.
        if (!names.contains(name))
            names.append(name);
    }
}
