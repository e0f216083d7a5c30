/*
 * Turns a tag's raw signal number into whole dBm, and that value into a text or a distance band,
 * without keeping any state.
 */
#include "devices/LocateSignal.h"

#include "devices/LocateConstants.h"

#include <charconv>

namespace LocateSignal {

std::optional<float> scaledRssi(int carried) {
    if (carried < 0 || carried > 0xFFFF)
        return std::nullopt;
    // 64831 wraps to -705 tenths, and the integer division below drops the fraction towards zero,
    // giving -70.
    const int tenths = qint16(quint16(carried));
    return float(tenths / 10);
}

QString signalText(float rssi) {
    char digits[32] = {};
    const std::to_chars_result written = std::to_chars(std::begin(digits), std::end(digits), rssi);
    QString text = QString::fromLatin1(digits, written.ptr - digits);
    // The 'e' and 'n' tests leave exponents, "inf" and "nan" without an added ".0".
    if (!text.contains(QLatin1Char('.')) && !text.contains(QLatin1Char('e')) &&
        !text.contains(QLatin1Char('n')))
        text += QLatin1String(".0");
    return text + QLatin1Char(' ') + AppConstant::powerUnit;
}

int resultBandOf(float rssi) {
    if (rssi >= rawValue(RssiLevel::one))
        return 1;
    if (rssi >= rawValue(RssiLevel::two))
        return 2;
    if (rssi >= rawValue(RssiLevel::three))
        return 3;
    // Unlike the tests above, this one is strict: a value equal to the last limit already falls in
    // the result box band.
    if (rssi > rawValue(RssiLevel::fifth))
        return 4;
    return resultBoxBand;
}

} // namespace LocateSignal
