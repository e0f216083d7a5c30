#include "input/TypingLimits.h"

#include <algorithm>

TypingLimits::Outcome TypingLimits::check(const QString& current, qint32 limit, int replaced,
                                          const QString& piece, bool pasted) {
    if (limit < 0)
        return passed(piece);
    if (piece.size() <= 1)
        return singleUnit(current.size(), limit, replaced, piece);
    return pasted ? paste(current, limit, piece) : suggestion(current, limit, piece);
}

bool TypingLimits::isReturnOrDeletion(const QString& piece) {
    return piece.isEmpty() || piece == QStringLiteral("\n");
}

// Typing over a selection may go one unit past the limit: the selection goes first. A text that
// stands past the limit (a refused value) is typed over when what the change leaves fits.
TypingLimits::Outcome TypingLimits::singleUnit(qsizetype n, qint32 limit, int replaced,
                                               const QString& piece) {
    const bool fits =
        replaced == 0 ? n < limit : n <= qsizetype(limit) + 1 || n - replaced + piece.size() <= limit;
    if (fits)
        return passed(piece);
    return {isReturnOrDeletion(piece) ? Verdict::Accept : Verdict::RefuseLength, std::nullopt};
}

// A paste that does not fit is cut to the room left and added at the end of the text.
TypingLimits::Outcome TypingLimits::paste(const QString& current, qint32 limit, const QString& piece) {
    const qsizetype n = current.size();
    if (n + piece.size() <= limit)
        return passed(piece);
    if (isReturnOrDeletion(piece))
        return {Verdict::Accept, std::nullopt};
    const qsizetype room = std::max<qsizetype>(0, limit - n);
    return {Verdict::RefuseLength, current + piece.left(room)};
}

// A suggestion or dictation over a full text takes the place of its last unit and is cut to fit.
TypingLimits::Outcome TypingLimits::suggestion(const QString& current, qint32 limit, const QString& piece) {
    if (current.size() <= limit)
        return passed(piece);
    if (isReturnOrDeletion(piece) || piece.size() == limit)
        return {Verdict::Accept, std::nullopt};
    return {Verdict::RefuseLength,
            (current.chopped(std::min<qsizetype>(1, current.size())) + piece).left(limit)};
}

TypingLimits::Outcome TypingLimits::passed(const QString& piece) {
    return {isReturnOrDeletion(piece) ? Verdict::Accept : Verdict::CheckCharacters, std::nullopt};
}
