#pragma once

#include <QString>

#include <optional>

// The maximum length rule for one change an operator makes to an input's text, before it stands.
// Lengths count UTF-16 code units; a negative limit means no limit. A change that passes still has
// its typed characters checked against the input's character class, unless it only deletes or is
// the Return key.
class TypingLimits {
public:
    enum class Verdict {
        // The change stands as it is.
        Accept,
        // The length allows it; its characters decide.
        CheckCharacters,
        // Too long: refused with the length message.
        RefuseLength,
    };

    struct Outcome {
        Verdict verdict = Verdict::Accept;
        // The text the input shows instead of the refused change (a cut-to-fit paste or suggestion).
        std::optional<QString> cutText;
    };

    TypingLimits() = delete;

    // current: the text before the change; replaced: how many of its units the change replaces;
    // piece: what replaces them; pasted: the change is a paste.
    static Outcome check(const QString& current, qint32 limit, int replaced, const QString& piece,
                         bool pasted);

private:
    static bool isReturnOrDeletion(const QString& piece);
    static Outcome singleUnit(qsizetype n, qint32 limit, int replaced, const QString& piece);
    static Outcome paste(const QString& current, qint32 limit, const QString& piece);
    static Outcome suggestion(const QString& current, qint32 limit, const QString& piece);
    static Outcome passed(const QString& piece);
};
