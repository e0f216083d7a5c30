#pragma once

#include <QObject>
#include <QThread>

#include <functional>
#include <memory>

// The thread on which a simulated reader library delivers its reports, as a vendor library does
// on a thread of its own. Reports run one after another in the order they were posted.
class SimulatorReportThread {
public:
    SimulatorReportThread();
    SimulatorReportThread(const SimulatorReportThread&) = delete;
    SimulatorReportThread& operator=(const SimulatorReportThread&) = delete;
    ~SimulatorReportThread();

    void post(std::function<void()> report);
    // Returns once every report posted before has run; not from the report thread.
    void drain();
    bool isReportThread() const;

private:
    std::unique_ptr<QThread> thread_;
    std::unique_ptr<QObject> context_;
};
