/*
 * Doubles the stored pause per download answer: 1, 2, 4 up to 32 seconds, then 60.
 */
#include "pagerunner/DownloadPause.h"

#include <algorithm>

std::chrono::milliseconds DownloadPause::next(bool answersDownload) {
    if (!answersDownload)
        pause_ = std::chrono::milliseconds(0);
    else
        pause_ = pause_.count() == 0 ? first : std::min(pause_ * 2, longest);
    return pause_;
}
