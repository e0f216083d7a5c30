#pragma once

#include "controls/AccessibilityOnDemand.h"
#include "core/EventDispatcher.h"

#include <QApplication>

#include <benchmark/benchmark.h>

#include <functional>

// Runs the benchmarks of a program that needs widgets: the application is made before them and goes
// after beforeExit. The display is the caller's choice (QT_QPA_PLATFORM=xcb on an X server measures
// real painting); without one they run offscreen.
inline int runWidgetBenchmarks(int argc, char** argv, const std::function<void()>& beforeExit = {}) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    choosePlainEventDispatcher();
    QApplication application(argc, argv);
    // As the terminal does.
    AccessibilityOnDemand::install();
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    if (beforeExit)
        beforeExit();
    return 0;
}
