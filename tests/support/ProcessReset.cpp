/*
 * Gives each test a fresh process state without starting a new process. Before a test the
 * documents folder is pointed at one of its own and the shared instances, settings and simulators
 * are restarted. After it, queued work is run, the windows are deleted and the folder is removed.
 * The test number links the two halves, as both derive the folder from it.
 */
#include "ProcessReset.h"

#include "core/Globe.h"
#include "core/MessageFile.h"
#include "core/RWFile.h"
#include "devices/AsReaderToolService.h"
#include "devices/BlueToothService.h"
#include "devices/GPSModel.h"
#include "devices/RFIDReadWrite.h"
#include "devices/UFXXXXBlueToothService.h"
#include "pagelink/BatchRstService.h"
#include "pagelink/DBHelper.h"
#include "pagelink/SendReceiveTime.h"
#include "pagelink/TCPSocketClient.h"
#include "platform/MapServers.h"
#include "platform/SimulatedAsReaderGun.h"
#include "platform/SimulatedAsReaderSled.h"
#include "platform/SimulatedBleCentral.h"
#include "platform/SimulatedCordlessScanners.h"
#include "platform/SimulatedTecSuite.h"
#include "script/JSExecute.h"

#include <QApplication>
#include <QDir>
#include <QPointer>
#include <QSettings>
#include <QWidget>

namespace {

QString testFolder(const QString& root, int number) {
    return root + QStringLiteral("/test-") + QString::number(number);
}

// Deferred deletions are sent explicitly because processEvents() alone does not run them outside
// an event loop. Handling one event may post others, so three rounds are made; work queued by the
// last round stays queued.
void runQueuedWork() {
    for (int round = 0; round < 3; ++round) {
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QCoreApplication::processEvents();
    }
}

// A window's destructor may delete another one.
void closeWindows() {
    // QPointer turns null when its window is destroyed, so a window already deleted by another one
    // is not deleted twice.
    QList<QPointer<QWidget>> windows;
    for (QWidget* window : QApplication::topLevelWidgets())
        windows.append(window);
    for (const QPointer<QWidget>& window : windows)
        delete window.data();
}

} // namespace

ProcessReset::ProcessReset(const QString& root) : root_(root) {}

void ProcessReset::useRoot(const QString& root) {
    // On Unix systems QSettings keeps its files under this folder, so the tests leave the user's
    // own settings alone.
    qputenv("XDG_CONFIG_HOME", (root + QStringLiteral("/config")).toUtf8());
    qputenv("TARVO_DOCUMENTS", (root + QStringLiteral("/Documents")).toUtf8());
}

void ProcessReset::restartInstances(std::optional<QVariantMap> configuration) {
    ProcessInstance<TCPSocketClient>::restart();
    ProcessInstance<BatchRstService>::restart();
    ProcessInstance<DBHelper>::restart();
    ProcessInstance<SendReceiveTime>::restart();
    ProcessInstance<MessageFile>::restart();
    if (configuration)
        ProcessInstance<RWFile>::restartWith(std::move(*configuration));
    else
        ProcessInstance<RWFile>::restart();
    ProcessInstance<JSExecute>::restart();
    ProcessInstance<GPSModel>::restart();
    Globe::restart();
    // The configuration folder is not changed from test to test, so stored values would otherwise
    // carry over.
    QSettings().clear();
    ProcessInstance<BlueToothService>::restart();
    SimulatedBleRadio::getInstance()->reset();
    SimulatedCordlessScanners::getInstance()->reset();
    // The library's thread first runs what it holds for the service.
    SimulatedTecSuite::getInstance()->reset();
    ProcessInstance<UFXXXXBlueToothService>::restart();
    // The simulators deliver nothing more before the services they report to go.
    SimulatedAsReaderGun::getInstance()->reset();
    SimulatedAsReaderSled::getInstance()->reset();
    ProcessInstance<AsReaderToolService>::restart();
    ProcessInstance<RFIDReadWrite>::restart();
    MapServers::use({});
}

void ProcessReset::OnTestStart(const ::testing::TestInfo&) {
    ++testNumber_;
    // Set before the restart, so that an instance reading the variable while restarting finds this
    // test's folder.
    qputenv("TARVO_DOCUMENTS", (testFolder(root_, testNumber_) + QStringLiteral("/Documents")).toUtf8());
    restartInstances();
}

void ProcessReset::OnTestEnd(const ::testing::TestInfo&) {
    // Pending work runs while the windows still exist; the second run handles what their deletion
    // queued, before the folder goes.
    runQueuedWork();
    closeWindows();
    runQueuedWork();
    QDir(testFolder(root_, testNumber_)).removeRecursively();
}
