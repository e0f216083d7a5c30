#include "XServer.h"

#include <QApplication>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cstdio>

// The X client libraries keep a D-Bus connection that they never free; it is not ours.
extern "C" const char* __lsan_default_suppressions() {
    return "leak:libdbus-1.so\n";
}

// Every test program runs with a fresh Documents folder and no display. With TARVO_TEST_XVFB set
// it runs on the xcb platform under an X server of its own instead, so that widgets paint as on a
// screen (CTest's xcb runs of the GUI suites). CTest starts each test in its own process, so the
// process-wide singletons start anew for every test.
int main(int argc, char* argv[]) {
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
    qputenv("TARVO_DOCUMENTS", (dataRoot.path() + QStringLiteral("/Documents")).toUtf8());
    QApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
