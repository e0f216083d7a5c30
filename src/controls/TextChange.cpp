/*
 * Finds the single replacement between two texts by fixing the unchanged ending first, from the
 * cursor if possible, and then the unchanged beginning.
 */
#include "controls/TextChange.h"

#include <algorithm>

std::optional<TextChange> TextChange::between(const QString& before, const QString& after, int cursorAfter) {
    if (before == after)
        return std::nullopt;
    qsizetype suffix = after.size() - cursorAfter;
    const bool cursorFits = cursorAfter >= 0 && suffix >= 0 && suffix <= before.size() &&
                            QStringView(before).right(suffix) == QStringView(after).right(suffix);
    if (!cursorFits)
        suffix = commonSuffix(before, after);
    // The beginning may not overlap the ending already taken. From "aa" to "aaa" with the cursor
    // at 1, the ending is 2 and the limit 0, so "a" is inserted at 0; with the cursor at 3 it is
    // inserted at 2.
    const qsizetype limit = std::min(before.size(), after.size()) - suffix;
    qsizetype prefix = 0;
    while (prefix < limit && before[prefix] == after[prefix])
        ++prefix;
    return TextChange{static_cast<int>(prefix), static_cast<int>(before.size() - suffix - prefix),
                      after.mid(prefix, after.size() - suffix - prefix)};
}

qsizetype TextChange::commonSuffix(const QString& before, const QString& after) {
    const qsizetype limit = std::min(before.size(), after.size());
    qsizetype suffix = 0;
    while (suffix < limit && before[before.size() - 1 - suffix] == after[after.size() - 1 - suffix])
        ++suffix;
    return suffix;
}
