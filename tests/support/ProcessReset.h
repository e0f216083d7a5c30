#pragma once

#include <QString>
#include <QVariantMap>

#include <gtest/gtest.h>

#include <optional>

// Before each test: the process-wide instances, Globe and the user defaults as a new process has
// them, and a new, empty Documents folder under the root. After each test: the windows it left
// open closed and the work it left queued on the main thread run, so that none reaches the next.
class ProcessReset : public ::testing::EmptyTestEventListener {
public:
    explicit ProcessReset(const QString& root);

    // The user defaults go under the root; before the application object is made.
    static void useRoot(const QString& root);
    // The process-wide state as a new process has it, with the Documents folder as it is. Given the
    // configuration that config.plist holds, the new configuration store takes it instead of
    // reading the file again.
    static void restartInstances(std::optional<QVariantMap> configuration = std::nullopt);

    void OnTestStart(const ::testing::TestInfo& test) override;
    void OnTestEnd(const ::testing::TestInfo& test) override;

private:
    QString root_;
    int testNumber_ = 0;
};
