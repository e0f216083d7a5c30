/*
 * Walks the boxes run by run, a run being neighbours with equal param, and stops at the first one
 * that breaks its bounds. groupDecides folds a run's bounds and counts its selected boxes; the
 * result stays passed unless a run fails.
 */
#include "pagerunner/CheckBoxCounts.h"

#include "core/Tools.h"

#include <QRegularExpression>

#include <limits>

namespace {

const QString boundPattern = QStringLiteral("([0-9.\\- ]+$)");

bool isBound(const QString& text) {
    return !text.isEmpty() && Tools::matchRex(boundPattern, text);
}

// The leading whole number of the text, as a bound like " 2.5" is read: 2; 0 without one.
int leadingInt(const QString& text) {
    static const QRegularExpression number(QStringLiteral("^\\s*([+-]?\\d+)"));
    const QRegularExpressionMatch match = number.match(text);
    // Digits too large for an int also give 0, toInt's failure value.
    return match.hasMatch() ? match.captured(1).toInt() : 0;
}

} // namespace

CheckBoxCounts::Result CheckBoxCounts::check(const QList<Box>& boxes) {
    Result result;
    int from = 0;
    while (from < boxes.size()) {
        int to = from + 1;
        while (to < boxes.size() && boxes[to].param == boxes[from].param)
            ++to;
        if (groupDecides(boxes, from, to, result))
            return result;
        from = to;
    }
    return result;
}

bool CheckBoxCounts::groupDecides(const QList<Box>& boxes, int from, int to, Result& result) {
    // Each starts at the far end, so the first bound read replaces it. The lowest min and the
    // highest max win: mins 2 and 3 give 2.
    int lower = std::numeric_limits<int>::max();
    int upper = std::numeric_limits<int>::min();
    int counted = 0;
    for (int i = from; i < to; ++i) {
        const Box& box = boxes[i];
        if (isBound(box.min))
            lower = std::min(lower, leadingInt(box.min));
        if (isBound(box.max))
            upper = std::max(upper, leadingInt(box.max));
        else if (box.selected)
            ++counted;
    }
    // A bound that no box supplied becomes 0, which the tests below take as no limit.
    if (lower == std::numeric_limits<int>::max())
        lower = 0;
    if (upper == std::numeric_limits<int>::min())
        upper = 0;
    if (lower == 0 && upper == 0)
        return false;
    if (lower != 0 && counted < lower)
        result.messageKey = QStringLiteral("checknum_not_enough");
    else if (upper != 0 && counted > upper)
        result.messageKey = QStringLiteral("checknum_too_much");
    else
        return false;
    result.passed = false;
    result.lastBoxOfGroup = to - 1;
    return true;
}
