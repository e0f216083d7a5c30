#include "ProcessReset.h"
#include "XServer.h"
#include "app/Seams.h"
#include "core/EventDispatcher.h"

#include "script/JSExecute.h"

#include <QApplication>
#include <QSoundEffect>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <cstdio>

// The X client libraries keep a D-Bus connection, and the sound server's client library its
// context, that they never free; they are not ours.
extern "C" const char* __lsan_default_suppressions() {
    return "leak:libdbus-1.so\nleak:libpulse.so\n";
}

// Undefined behaviour fails the test that runs into it, rather than scrolling by in its output.
extern "C" const char* __ubsan_default_options() {
    return "halt_on_error=1:print_stacktrace=1:suppressions=" TARVO_UBSAN_SUPPRESSIONS;
}

// A sound still loading when the process ends leaves the objects of Qt's loader thread behind,
// and the leak checker fails the test that last played it: let the load end first.
static void awaitSoundsLoading(const QCoreApplication& app) {
    for (const QSoundEffect* sound : app.findChildren<QSoundEffect*>(Qt::FindDirectChildrenOnly))
        (void)QTest::qWaitFor([sound] { return sound->status() != QSoundEffect::Loading; }, 5000);
}

// Every test program runs with no display. With TARVO_TEST_XVFB set it runs on the xcb platform
// under an X server of its own instead, so that widgets paint as on a screen (CTest's xcb runs of
// the GUI suites). The tests of a program share one process, whether CTest runs them one at a time
// or they run directly all at once in any order: before each test ProcessReset brings the
// process-wide state back to that of a new process, with a fresh Documents folder and no user
// defaults.
int main(int argc, char* argv[]) {
    installSeams();
    XServer x;
    if (qEnvironmentVariableIsSet("TARVO_TEST_XVFB")) {
        if (!x.start(QSize(800, 1000))) {
            std::fprintf(stderr, "%s\n", qPrintable(x.errorText()));
            return 1;
        }
        qputenv("DISPLAY", x.display().toUtf8());
        qputenv("QT_QPA_PLATFORM", "xcb");
    } else if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    QTemporaryDir dataRoot;
    ProcessReset::useRoot(dataRoot.path());
    choosePlainEventDispatcher();
    QApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    ::testing::UnitTest::GetInstance()->listeners().Append(new ProcessReset(dataRoot.path()));
    const int result = RUN_ALL_TESTS();
    awaitSoundsLoading(app);
    // A script engine keeps its objects in memory the leak checker does not scan: it goes first.
    ProcessInstance<JSExecute>::restart();
    return result;
}
