#pragma once

#include <QString>

#include <optional>

// One edit of a text as the change filter of the inputs sees it: length characters from start
// were replaced by replacement.
struct TextChange {
    int start = 0;
    int length = 0;
    QString replacement;

    // The change that turned before into after, where the cursor stood after the edit; an edit
    // leaves the cursor behind what it inserted, which settles where in a run of equal characters
    // the change was made. Nothing when the texts are equal.
    static std::optional<TextChange> between(const QString& before, const QString& after, int cursorAfter);

private:
    static qsizetype commonSuffix(const QString& before, const QString& after);
};
