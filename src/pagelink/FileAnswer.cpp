/*
 * Cuts trailing zeros by walking an end index down to a floor set by size and encryption.
 */
#include "pagelink/FileAnswer.h"

namespace {

constexpr qsizetype kShortFile = 257;
constexpr qsizetype kCipherBlock = 16;

} // namespace

QByteArray FileAnswer::withoutPadding(const QByteArray& answer, bool blockFilled) {
    // Unencrypted, 300 bytes keep the floor at 300 and lose nothing; with blockFilled it is 285.
    qsizetype floor = answer.size();
    if (answer.size() < kShortFile)
        floor = 0;
    else if (blockFilled)
        floor = answer.size() - (kCipherBlock - 1);
    qsizetype end = answer.size();
    while (end > floor && answer[end - 1] == '\0')
        --end;
    return end == 0 ? answer : answer.left(end);
}
