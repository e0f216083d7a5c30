/*
 * Maps the tag-locating screen's enums to their raw values and back, using small tables searched
 * from the start. Raw values that match nothing give an empty optional, so callers must handle
 * that case.
 */
#include "devices/LocateConstants.h"

#include <QRegularExpression>

namespace {

struct PaletteEntry {
    PaletteColorName name;
    quint32 argb;
};

// Each PaletteColorName needs an entry here; a name without one would get an invalid QColor from
// paletteColor.
constexpr PaletteEntry palette[] = {
    {PaletteColorName::actionButton, 0xFF9FBFBE},
    {PaletteColorName::appBackground, 0xFFF2F7F8},
    {PaletteColorName::checkBoxMark, 0xFF9FBFBE},
    {PaletteColorName::dividerLine, 0xFF313C44},
    {PaletteColorName::inputFrame, 0xFF313C44},
    {PaletteColorName::navigator, 0xFF2E4FFF},
    {PaletteColorName::tagDeep, 0xFFB6D1D0},
    {PaletteColorName::tagPale, 0xFFD9E7E6},
    {PaletteColorName::textDefaultDisabled, 0x40313C44},
    {PaletteColorName::textDefaultEnhanced, 0xFF6278FF},
    {PaletteColorName::textDefault, 0xFF313C44},
};

struct LevelEntry {
    RssiLevel level;
    float raw;
};

constexpr LevelEntry levels[] = {
    {RssiLevel::zero, 0.0F},    {RssiLevel::one, -35.0F},    {RssiLevel::two, -48.0F},
    {RssiLevel::three, -62.0F}, {RssiLevel::fourth, -74.0F}, {RssiLevel::fifth, -75.0F},
};

} // namespace

// For 0x40313C44 the top byte gives alpha 64/255, about 0.25, and the next three give red 49,
// green 60 and blue 68.
QColor colorFromARGB(quint32 argb) {
    const auto byteAt = [argb](int shift) { return double((argb >> shift) & 0xFF) / 255.0; };
    return QColor::fromRgbF(float(byteAt(16)), float(byteAt(8)), float(byteAt(0)), float(byteAt(24)));
}

QColor paletteColor(PaletteColorName name) {
    for (const PaletteEntry& entry : palette)
        if (entry.name == name)
            return colorFromARGB(entry.argb);
    return {};
}

// Compares with rawValue(), so each spelling stands in one place; the match is case-sensitive.
std::optional<ActionStatus> actionStatusOf(const QString& raw) {
    if (raw == rawValue(ActionStatus::search))
        return ActionStatus::search;
    if (raw == rawValue(ActionStatus::stop))
        return ActionStatus::stop;
    return std::nullopt;
}

QString rawValue(ActionStatus status) {
    return status == ActionStatus::search ? QStringLiteral("Search") : QStringLiteral("Stop");
}

// Only an exact table value matches: -48 gives two, while -50 gives nothing rather than the
// nearest level. Exact comparison works because whole numbers of this size are exact in a float.
std::optional<RssiLevel> rssiLevelOf(float raw) {
    for (const LevelEntry& entry : levels)
        if (entry.raw == raw)
            return entry.level;
    return std::nullopt;
}

float rawValue(RssiLevel level) {
    for (const LevelEntry& entry : levels)
        if (entry.level == level)
            return entry.raw;
    // This fallback equals the value of level zero, so the result alone cannot tell them apart.
    return 0.0F;
}

std::optional<Language> languageOf(const QString& raw) {
    if (raw == QLatin1String("en"))
        return Language::english;
    if (raw == QLatin1String("ja"))
        return Language::japanese;
    // Empty text is a language of its own kind, other, whereas an unlisted code such as "fr" gives
    // nothing.
    if (raw.isEmpty())
        return Language::other;
    return std::nullopt;
}

std::optional<QByteArray> hexBytes(const QString& text) {
    // The check comes first because fromHex skips invalid characters silently. "0aFF" gives two
    // bytes, "0aF" none, and empty text matches and gives an empty array.
    static const QRegularExpression pairs(QStringLiteral("^([0-9A-Fa-f]{2})*$"));
    if (!pairs.match(text).hasMatch())
        return std::nullopt;
    return QByteArray::fromHex(text.toLatin1());
}
