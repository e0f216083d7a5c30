#pragma once

#include <QByteArray>
#include <QColor>
#include <QString>
#include <QStringList>

#include <array>
#include <optional>

// The fixed vocabulary of the SP1 tag-locating screen and its support pieces.
namespace AppConstant {

inline const QString screenTitle = QStringLiteral("Locate Tag");
inline const QString powerUnit = QStringLiteral("dBm");
inline const QString emptyListText = QStringLiteral("No Value");
inline const QString uiiHistoryKey = QStringLiteral("uiiKey");
inline const QString confirmText = QStringLiteral("Done");
inline const QString cancelText = QStringLiteral("Cancel");
inline const QString loadingText = QStringLiteral("Loading");
inline const QString soundExtension = QStringLiteral("wav");
inline const QStringList toneNames = {QStringLiteral("track1"), QStringLiteral("track2"),
                                      QStringLiteral("track3"), QStringLiteral("track4"),
                                      QStringLiteral("track5")};
inline constexpr double readHandlingDelaySeconds = 0.6;

} // namespace AppConstant

namespace Constant {

inline constexpr std::array<int, 4> powerList = {4, 10, 15, 20};
inline constexpr int polarizationValue = 1;
inline const QString rotationAnimationKey = QStringLiteral("rotationAnimation");

} // namespace Constant

enum class PaletteColorName {
    actionButton,
    appBackground,
    checkBoxMark,
    dividerLine,
    inputFrame,
    navigator,
    tagDeep,
    tagPale,
    textDefaultDisabled,
    textDefaultEnhanced,
    textDefault,
};

// Alpha in bits 24..31, then red, green and blue.
QColor colorFromARGB(quint32 argb);
QColor paletteColor(PaletteColorName name);

enum class ActionStatus { search, stop };
std::optional<ActionStatus> actionStatusOf(const QString& raw);
QString rawValue(ActionStatus status);

enum class RssiLevel { zero, one, two, three, fourth, fifth };
std::optional<RssiLevel> rssiLevelOf(float raw);
float rawValue(RssiLevel level);

enum class Language { english, japanese, other };
std::optional<Language> languageOf(const QString& raw);

// Two hexadecimal digits per byte; none for an odd length or a pair that is not hexadecimal.
std::optional<QByteArray> hexBytes(const QString& text);
