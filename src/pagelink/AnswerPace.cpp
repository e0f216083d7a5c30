/*
 * Sums an answer's bytes, early chunks included, to judge its average rate past the time-out.
 */
#include "pagelink/AnswerPace.h"

bool AnswerPace::tooSlow(qint64 sinceFirstByteMs, qint64 bytes) {
    received_ += bytes;
    if (timeoutMs_ <= 0 || sinceFirstByteMs <= timeoutMs_)
        return false;
    return received_ * 1000 < slowestBytesPerSecond * sinceFirstByteMs;
}
