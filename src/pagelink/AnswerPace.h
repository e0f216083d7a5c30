#pragma once

#include <QtGlobal>

// Whether an answer still arriving is worth waiting for. The read time-out bounds each wait for
// data; an answer that trickles in a few bytes per wait would never meet it, so once it has taken
// longer than the time-out it must average slowestBytesPerSecond since its first byte, or it ends
// as a read time-out.
class AnswerPace {
public:
    static constexpr qint64 slowestBytesPerSecond = 256;

    explicit AnswerPace(int timeoutSeconds) : timeoutMs_(qint64(timeoutSeconds) * 1000) {}

    // A chunk of that many bytes arrived this many milliseconds after the answer's first byte;
    // true when the answer is too slow to wait for any longer.
    bool tooSlow(qint64 sinceFirstByteMs, qint64 bytes);

private:
    qint64 timeoutMs_;
    qint64 received_ = 0;
};
