/*
 * Checks a value against the rules of its InputEntity and reports the first one broken. The
 * excluded text comes first, then the length, then the bounds, where the format chooses between
 * numbers and texts. A failure carries a message key and a suffix; the text is put together only
 * when message() is called. Nothing is kept between calls.
 */
#include "input/InputValidator.h"

#include "core/Tools.h"
#include "input/CharacterSet.h"
#include "pagelink/InputEntity.h"

#include <QRegularExpression>

#include <algorithm>
#include <optional>

namespace {

// A plain decimal number: an optional "-", digits with at most one ".", spaces around.
std::optional<double> readDecimal(const QString& text) {
    // Narrower than CharacterSet::digits(), which looks at single characters: "1-2" and "1.2.3"
    // belong to that set but are no number here.
    static const QRegularExpression decimal(QStringLiteral("^ *-?([0-9]+\\.?[0-9]*|\\.[0-9]+) *$"));
    if (!decimal.match(text).hasMatch())
        return std::nullopt;
    return text.trimmed().toDouble();
}

// The number a text starts with (spaces skipped first), 0 when it starts with none.
double leadingNumber(const QString& text) {
    // Bounds are read more leniently than values: "10abc" gives 10 and "abc" gives 0.
    static const QRegularExpression number(
        QStringLiteral("^\\s*([-+]?([0-9]+\\.?[0-9]*|\\.[0-9]+)([eE][-+]?[0-9]+)?)"));
    const QRegularExpressionMatch m = number.match(text);
    return m.hasMatch() ? m.captured(1).toDouble() : 0.0;
}

bool anyUnitBelow(const QString& value, const QString& bound) {
    // This form of mismatch does not check the end of bound, so bound must be at least as long as
    // value; the caller compares equal lengths only. One lower position is enough, whatever stands
    // before it: "31" counts as below "25" because "1" is less than "5".
    return std::mismatch(value.begin(), value.end(), bound.begin(), [](QChar v, QChar b) {
               return v >= b;
           }).first != value.end();
}

bool anyUnitAbove(const QString& value, const QString& bound) {
    // The same rule upwards, with the same need for equal lengths: "19" counts as above "25"
    // because "9" is greater than "5".
    return std::mismatch(value.begin(), value.end(), bound.begin(), [](QChar v, QChar b) {
               return v <= b;
           }).first != value.end();
}

} // namespace

QString InputValidator::Result::message() const {
    return Tools::getLocalizedString(messageKey) + suffix;
}

qint32 InputValidator::maxLength(const InputEntity& entity) {
    // Computed in 64 bits so that the products cannot overflow. With 11, 1 and 1 the sum is 11 +
    // 200 + 40000 - 40201 = 10; with all three 0 it is negative, which means no limit.
    const qint64 length =
        qint64(entity.len1) + 200 * qint64(entity.len2) + 40000 * qint64(entity.len3) - 40201;
    return length > 0 ? qint32(qMin<qint64>(length, INT32_MAX)) : noLimit;
}

InputValidator::Result InputValidator::check(const QString& value, const InputEntity& entity) {
    // Every text contains the empty string, so without the isEmpty test an entity with no excluded
    // text would refuse everything.
    if (!entity.exclude.isEmpty() && value.contains(entity.exclude))
        return fail("input_exclude", entity.exclude);
    const qint32 limit = maxLength(entity);
    if (limit != noLimit && value.size() > limit) {
        Result r = fail("input_length_more", QString::number(limit));
        r.lengthRule = true;
        return r;
    }
    // With a minimum of "0" an empty input counts as "0" and so meets that minimum; the exclusion
    // and length rules above have already seen the value as entered.
    const QString working =
        entity.min == QStringLiteral("0") && value.isEmpty() ? QStringLiteral("0") : value;
    return entity.format == 1 ? checkNumberBounds(working, entity) : checkTextBounds(working, entity);
}

InputValidator::Result InputValidator::checkTextBounds(const QString& value, const InputEntity& entity) {
    const QString& min = entity.min;
    const QString& max = entity.max;
    if (!min.isEmpty()) {
        // Length decides first, and a value longer than the minimum passes it without a
        // comparison: "100" passes a minimum of "25".
        if (value.size() < min.size())
            return fail("input_min", min);
        if (value.size() == min.size() && anyUnitBelow(value, min))
            return fail("input_error_min", min);
    }
    if (!max.isEmpty()) {
        if (value.size() > max.size())
            return fail("input_max", max);
        if (value.size() == max.size() && anyUnitAbove(value, max))
            return fail("input_error_max", max);
    }
    return {};
}

InputValidator::Result InputValidator::checkNumberBounds(const QString& value, const InputEntity& entity) {
    const QString& min = entity.min;
    const QString& max = entity.max;
    if (!CharacterSet::digits().matches(value)) {
        // Without a minimum, an empty text or one with other characters passes here, whatever the
        // maximum is.
        if (min.isEmpty())
            return {};
        return fail(value.isEmpty() ? "input_null" : "input_num");
    }
    const std::optional<double> number = readDecimal(value);
    // Reached by texts such as "1-2" or spaces alone, which are refused only when there is a bound
    // to compare with.
    if (!number)
        return min.isEmpty() && max.isEmpty() ? Result{} : fail("input_num");
    // Both bounds are inclusive: a value equal to one passes.
    if (!min.isEmpty() && *number < leadingNumber(min))
        return fail("input_min", min);
    if (!max.isEmpty() && *number > leadingNumber(max))
        return fail("input_max", max);
    return {};
}

InputValidator::Result InputValidator::fail(const char* messageKey, const QString& suffix) {
    return {false, QString::fromLatin1(messageKey), suffix, false};
}
