#pragma once

#include <chrono>

// How long a page waits before it starts its own downloads. A page that came as the answer to a
// download would otherwise ask for its files again at once, and a server answering every download
// with that page would see the terminal loop: each repeat doubles the pause, up to a minute. A page
// from any other request starts at once and resets the pause.
class DownloadPause {
public:
    static constexpr std::chrono::milliseconds first{1000};
    static constexpr std::chrono::milliseconds longest{60000};

    // The pause for the page that just arrived.
    std::chrono::milliseconds next(bool answersDownload);

private:
    std::chrono::milliseconds pause_{0};
};
