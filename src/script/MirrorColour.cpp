/*
 * Converts between a script's colour numbers and the entity's hexadecimal text; the control's
 * change is queued only when the one-argument write has accepted the number.
 */
#include "script/MirrorColour.h"

#include "core/Logging.h"
#include "core/Tools.h"
#include "script/ScriptMirrors.h"

#include <cmath>

namespace {

constexpr qint64 whitest = 0xFFFFFF;
constexpr int hexDigits = 6;

} // namespace

std::optional<QString> MirrorColour::write(const QJSValue& number) {
    const double value = number.toNumber();
    // Undefined converts to NaN and stops here, so the cast below meets only values from 0 to
    // 0xFFFFFF.
    if (!std::isfinite(value) || value < 0 || value > whitest) {
        qCWarning(lcScript) << "not a colour number:" << number.toString();
        return std::nullopt;
    }
    // The fraction is cut before the comparison: 255.9 after 255 counts as the same colour. 255 is
    // stored as "0000FF".
    const auto colour = static_cast<qint64>(value);
    if (last_ == colour)
        return std::nullopt;
    last_ = colour;
    // Six digits always: a short text such as "FF" is no colour to the controls.
    return QString::number(colour, 16).toUpper().rightJustified(hexDigits, QLatin1Char('0'));
}

void MirrorColour::write(const QJSValue& number, QString& entityText, QObject* control,
                         std::function<void(const QColor&)> change) {
    const std::optional<QString> hex = write(number);
    if (!hex)
        return;
    entityText = *hex;
    const QColor colour = Tools::colorWithHexString(*hex).value_or(QColor());
    ScriptMirrors::later(control, [change = std::move(change), colour] { change(colour); });
}

QJSValue MirrorColour::read(const QString& entityText) {
    // "#0000FF", "0x0000FF" and "0000FF" all read as 255.
    QString digits = entityText.trimmed();
    if (digits.startsWith(QLatin1Char('#')))
        digits.remove(0, 1);
    else if (digits.startsWith(QLatin1String("0x"), Qt::CaseInsensitive))
        digits.remove(0, 2);
    return QJSValue(static_cast<double>(digits.toLongLong(nullptr, 16)));
}
