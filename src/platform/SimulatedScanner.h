#pragma once

#include <QString>

// A scanner that stands in for the Bluetooth LE and Socket Mobile scanners: each text delivered
// reaches the page controller in charge on the main thread as one complete scan, from whichever
// thread delivers it.
class SimulatedScanner {
public:
    static SimulatedScanner* getInstance();

    void deliver(const QString& text);

    // The sink's type for a scan of these scanners.
    static constexpr int scannerType = 1;

private:
    SimulatedScanner() = default;
};
