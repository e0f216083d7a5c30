#include <QApplication>
#include <QTemporaryDir>

#include <gtest/gtest.h>

// Every test program runs with a fresh Documents folder, and with no display unless the run names
// a platform itself (CTest's xcb runs under Xvfb do). CTest starts each test in its own process, so
// the process-wide singletons start anew for every test.
int main(int argc, char* argv[]) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QTemporaryDir dataRoot;
    qputenv("TARVO_DOCUMENTS", (dataRoot.path() + QStringLiteral("/Documents")).toUtf8());
    QApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
