#pragma once

#include "platform/CordlessScannerLibrary.h"

#include <QList>
#include <QMutex>
#include <QString>

#include <map>
#include <optional>
#include <variant>

// The cordless scanners around the terminal, as tests and the reader console drive them. Driving
// calls may come from any thread; their events wait for the next receive step of the helper opened
// last that is still open (on the main thread).
class SimulatedCordlessScanners {
public:
    static SimulatedCordlessScanners* getInstance();

    // A scanner connects, reporting the direct part marking symbology on or off; answers its handle.
    int arrive(const QString& name, bool dpmOn);
    // The scanner that arrived last decodes the text (an unnamed scanner when none arrived).
    void scan(const QString& text);
    // The symbology's status on the scanner; nothing for an unknown scanner.
    std::optional<int> symbologyStatus(int handle, int symbologyId) const;
    // No scanners, no events, no helper open.
    void reset();

    // The library's side, main thread only.
    void opened(CordlessScannerHelper* helper);
    void closed(CordlessScannerHelper* helper);
    bool isCurrent(const CordlessScannerHelper* helper) const;
    struct Arrival {
        CordlessDevice device;
    };
    struct Decode {
        CordlessDevice device;
        CordlessDecodedData data;
    };
    using Event = std::variant<Arrival, Decode>;
    QList<Event> takeEvents();
    std::optional<CordlessDevice> device(int handle) const;
    // The answer to a get or (with a status) a set of the symbology.
    CordlessSymbologyAnswer request(int handle, int symbologyId, std::optional<int> status);

private:
    SimulatedCordlessScanners() = default;

    struct Scanner {
        CordlessDevice device;
        std::map<int, int> symbologies;
    };

    mutable QMutex mutex_;
    QList<Scanner> scanners_;
    QList<Event> events_;
    int nextHandle_ = 1;
    QList<CordlessScannerHelper*> openHelpers_;
};
