#pragma once

#include <QByteArray>

#include <functional>

// What the offline services plug into the server link: the network check loop and storing a failed
// request in the batch file. Each client holds its own, so that what
// one plugs in goes with it.
struct OfflineServices {
    OfflineServices();

    std::function<void()> networkCheck;
    std::function<bool(const QByteArray& request)> saveToBatchFile;
};
