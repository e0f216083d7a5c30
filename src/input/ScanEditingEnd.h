#pragma once

#include <QObject>
#include <QTimer>

#include <chrono>
#include <functional>

// The editing end that a written barcode schedules a moment after it. Keys and scans reach the inputs
// in the order they came: a key typed before the end ran belongs to the input the end gives the
// focus to, not to the scanned one, so the end runs at once and the key goes on to the input that
// has the focus then.
class ScanEditingEnd : public QObject {
public:
    ScanEditingEnd();

    // The end runs after the delay, or at the first key typed before that, unless dropped first.
    void start(std::chrono::milliseconds delay, std::function<void()> end);
    void drop();
    bool pending() const { return timer_.isActive(); }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void run();

    QTimer timer_;
    std::function<void()> end_;
};
