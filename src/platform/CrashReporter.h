#pragma once

#include <QString>

// Stand-in for a crash reporting service: started once at launch with the application's
// identifier; it only records that it started.
class CrashReporter {
public:
    static void start(const QString& identifier);
};
