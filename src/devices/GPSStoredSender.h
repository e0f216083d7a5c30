#pragma once

#include <QTimer>

#include <functional>

// Sends the records of gps.data one at a time while sending is on, the terminal is online and no
// stored batch record waits; every 0.3 s it hands one send to sendOne when nothing else holds the
// link, and it ends by itself once the file is empty. Runs on the main thread and only reads Globe's
// flags and whether the batch file holds records besides its own.
class GPSStoredSender {
public:
    static constexpr int stepMilliseconds = 300;

    explicit GPSStoredSender(std::function<void()> sendOne);

    // Starts sending unless a sender runs (this one, or one Globe knows of) or sending is off.
    void start();
    bool isRunning() const;

private:
    void step();
    void end();

    std::function<void()> sendOne_;
    QTimer timer_;
    bool fileWasEmpty_ = true;
};
