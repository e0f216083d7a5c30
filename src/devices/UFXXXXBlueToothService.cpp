/*
 * Runs the link to a TEC reader from opening the library for a model to tearing the link down.
 * connectionDeviceOpen claims the device and waits, checkClaimedModel verifies it, and
 * modelCheckPassed has saveUF2200Data store the link and tell the data source; failures end in
 * deleteUF2200DataMessage instead. A lost link leads to equipmentShutDown. These end points are
 * reached through runOnMain, with a weak pointer in case the service is gone. open_ is the model
 * the library was opened for, openType_ the model of the stored link.
 */
#include "devices/UFXXXXBlueToothService.h"

#include "controls/AlertPanel.h"
#include "controls/BaseNavigationController.h"
#include "controls/ComboboxTableView.h"
#include "core/Globe.h"
#include "core/Logging.h"
#include "core/MainThread.h"
#include "core/Tools.h"
#include "devices/SharedRfidSupervision.h"
#include "devices/UFXXXXBlueToothServiceDataSource.h"
#include "platform/SimulatedTecSuite.h"
#include "platform/TecReaderSuite.h"

#include <QSemaphore>
#include <QSettings>
#include <QThread>

namespace {

const QString claimFailed = QStringLiteral("接続に失敗しました");
const QString modelCheckFailed = QStringLiteral("機種判定に失敗しました");
constexpr unsigned long releasePauseMs = 500;

// The claim's wait: the handler settles it once, from whatever thread the library calls it on.
struct ClaimWait {
    QSemaphore settled;
    // Atomic because the library's thread can write it while the claiming thread reads it.
    std::atomic<bool> lost{false};
};

} // namespace

UFXXXXBlueToothService* UFXXXXBlueToothService::getInstance() {
    return ProcessInstance<UFXXXXBlueToothService>::get();
}

TecReaderSuite* UFXXXXBlueToothService::suite() const {
    return SharedRfidSupervision::instance()->getRfidSuite();
}

UFXXXXBlueToothServiceDataSource* UFXXXXBlueToothService::source() const {
    return dynamic_cast<UFXXXXBlueToothServiceDataSource*>(dataSource_.data());
}

bool UFXXXXBlueToothService::Claimed() const {
    return suite()->isClaimed();
}

// Does nothing for the model already open or for a name that isTecModel rejects.
void UFXXXXBlueToothService::Open(const QString& model) {
    if (model == open_ || !isTecModel(model))
        return;
    if (const TecResult opened = suite()->open(model); opened != 0) {
        qCWarning(lcDevices) << "TEC library did not open for" << model << opened << "; opening again";
        suite()->close();
        suite()->open(model);
    }
    open_ = model;
    suite()->setOption({{QStringLiteral("LogLevel"), 1U}});
    suite()->setOption({{QStringLiteral("ZeroFire"), 1U}});
}

// For uf2200 a non-empty device list is handed over at once; otherwise the accessory picker is
// shown and the list taken again afterwards, or an empty list with status 1 reported on a picker
// error. For uf3000 the scan is started and the list known so far is handed over. While no model
// is open nothing happens.
void UFXXXXBlueToothService::scanDevice() {
    if (open_ == uf2200) {
        takeDeviceList();
        if (!dataArray_.isEmpty()) {
            if (auto* s = source())
                s->scanDeviceList(dataArray_, 0);
            return;
        }
        QPointer<UFXXXXBlueToothService> alive(this);
        SimulatedTecSuite::getInstance()->showBluetoothAccessoryPicker(
            [alive](const std::optional<QString>& error) {
                if (!alive)
                    return;
                if (error) {
                    qCInfo(lcDevices) << "TEC accessory picker:" << *error;
                    if (auto* s = alive->source())
                        s->scanDeviceList({}, 1);
                    return;
                }
                alive->takeDeviceList();
                if (auto* s = alive->source())
                    s->scanDeviceList(alive->dataArray_, 0);
            });
    } else if (open_ == uf3000) {
        suite()->startBleDeviceScan();
        if (auto* s = source()) {
            takeDeviceList();
            s->scanDeviceList(dataArray_, 0);
        }
    }
}

void UFXXXXBlueToothService::takeDeviceList() {
    dataArray_.clear();
    suite()->getBluetoothList(dataArray_);
    for (QString& name : dataArray_)
        name.truncate(nameLength);
}

void UFXXXXBlueToothService::stopScan() {
    if (openType_ == uf3000 || open_ == uf3000)
        suite()->stopBleDeviceScan();
}

// Blocks the calling thread for the release pause, if a device is held, and then up to claimWait_.
// Returns the library's code if the claim is refused, claimTimedOut if it does not succeed in time
// or the link is lost meanwhile, else the result of checkClaimedModel.
int UFXXXXBlueToothService::connectionDeviceOpen(const QString& name) {
    TecReaderSuite* tec = suite();
    if (tec->isClaimed()) {
        tec->releaseDevice();
        QThread::msleep(releasePauseMs);
    }
    QPointer<UFXXXXBlueToothService> alive(this);
    // Shared with the handler, because the library can call it after this method has returned, for
    // instance when the link drops.
    auto wait = std::make_shared<ClaimWait>();
    retVal = tec->claimDevice(name, [alive, wait](int state) {
        if (state == tecStateConnected) {
            wait->settled.release();
        } else if (state == tecStateLost) {
            // Set before the release, so that the woken thread finds the loss and does not take
            // the permit for a connection.
            wait->lost = true;
            wait->settled.release();
            runOnMain([alive] {
                if (alive)
                    alive->equipmentShutDown();
            });
        }
    });
    if (retVal != 0) {
        // Copied because retVal can change before the main thread runs the work.
        const int refused = retVal;
        runOnMain([alive, refused] {
            if (alive)
                alive->deleteUF2200DataMessage(claimFailed, refused);
        });
        return refused;
    }
    if (!wait->settled.tryAcquire(1, int(claimWait_.count())) || wait->lost) {
        qCWarning(lcDevices) << "TEC reader" << name << "was not claimed";
        retVal = claimTimedOut;
        runOnMain([alive] {
            if (alive)
                alive->deleteUF2200DataMessage(claimFailed, claimTimedOut);
        });
        return claimTimedOut;
    }
    return checkClaimedModel(name);
}

// A result of 0 has two meanings: the model passed at once, because scanner and tag reading are
// both available, or checkModel was started and its answer may still be to come. In the second
// case the data source learns the outcome through connectionDeviceOpenResult.
int UFXXXXBlueToothService::checkClaimedModel(const QString& name) {
    TecReaderSuite* tec = suite();
    tec->setDeviceEnabled(true);
    if (tec->isScannerAvailable() && tec->isTagReadModeAvailable()) {
        modelCheckPassed(name);
        return 0;
    }
    QPointer<UFXXXXBlueToothService> alive(this);
    retVal = tec->checkModel([alive, name](TecResult result) {
        if (!alive)
            return;
        if (result != 0) {
            runOnMain([alive, result] {
                if (alive)
                    alive->deleteUF2200DataMessage(modelCheckFailed, result);
            });
            return;
        }
        alive->modelCheckPassed(name);
    });
    if (retVal != 0) {
        const int refused = retVal;
        runOnMain([alive, refused] {
            if (alive)
                alive->deleteUF2200DataMessage(modelCheckFailed, refused);
        });
        return refused;
    }
    return 0;
}

// Any thread: the link is stored on the main thread, and the trigger switches read only while held.
void UFXXXXBlueToothService::modelCheckPassed(const QString& name) {
    QPointer<UFXXXXBlueToothService> alive(this);
    runOnMain([alive, name] {
        if (alive)
            alive->saveUF2200Data(name);
    });
    // The inner function keeps the bare pointer, so the argument has to be a string literal: the
    // answer may come after this method has returned.
    const auto logged = [](const char* what) {
        return [what](TecResult result) { qCInfo(lcDevices) << "TEC" << what << "trigger mode:" << result; };
    };
    retVal = suite()->setRfidTriggerSwitchMode(1, logged("RFID"));
    retVal = suite()->setBarcodeTriggerSwitchMode(1, logged("barcode"));
}

// The claimed name is stored as the serial number and BluetoothName is left empty; sync writes the
// settings out before the data source is told.
void UFXXXXBlueToothService::saveUF2200Data(const QString& name) {
    stopScan();
    Tools::showTextToast(open_ + QLatin1Char(' ') +
                         Tools::getLocalizedString(QStringLiteral("bluetooth_connected")));
    QSettings defaults;
    defaults.setValue(QStringLiteral("BluetoothSwitch"), true);
    defaults.setValue(QStringLiteral("BluetoothType"), open_);
    defaults.setValue(QStringLiteral("BluetoothName"), QString());
    defaults.setValue(QStringLiteral("BluetoothSerialNumber"), name);
    defaults.sync();
    openType_ = open_;
    if (auto* s = source())
        s->connectionDeviceOpenResult(0);
}

void UFXXXXBlueToothService::deleteUF2200DataMessage(const QString& message, int code) {
    qCWarning(lcDevices) << "TEC reader" << open_ << message << code;
    Tools::showTextToast(QStringLiteral("%1 %2 %3").arg(open_, message).arg(code));
    clearDeviceInfo();
    if (auto* s = source())
        s->connectionDeviceOpenResult(code);
}

// BluetoothType and BluetoothSerialNumber stay; equipmentShutDown still reads the type after this
// has run.
void UFXXXXBlueToothService::clearDeviceInfo() {
    QSettings defaults;
    defaults.setValue(QStringLiteral("BluetoothSwitch"), false);
    defaults.remove(QStringLiteral("BluetoothName"));
    defaults.sync();
}

// Stops at the first failing step and returns its code, with open_ and openType_ kept. After
// success both are empty, so Open accepts the same model again and scanDevice does nothing until
// then.
int UFXXXXBlueToothService::disconnectDevice() {
    clearDeviceInfo();
    if (suite()->isClaimed()) {
        ReleaseDeviceInt = suite()->releaseDevice();
        if (ReleaseDeviceInt != 0)
            return ReleaseDeviceInt;
    }
    CloseInt = suite()->close();
    if (CloseInt != 0)
        return CloseInt;
    openType_.clear();
    open_.clear();
    return 0;
}

void UFXXXXBlueToothService::equipmentShutDown() {
    qCWarning(lcDevices) << "TEC reader went away";
    disconnectDevice();
    if (auto* s = source())
        s->equipmentShutDown();
    QWidget* host = qobject_cast<QWidget*>(Globe::getInstall()->viewController.get().data());
    // hiddenBluetoothDevice is called by name, so it must stay a slot or invokable method of that
    // screen; the call is skipped when the screen is not found.
    if (BaseNavigationController* navigation = ComboboxTableView::navigationControllerOf(host))
        if (QWidget* info = navigation->viewControllerOfClass("BluetoothInfoViewController"))
            QMetaObject::invokeMethod(info, "hiddenBluetoothDevice");
    const QString type = QSettings().value(QStringLiteral("BluetoothType")).toString();
    auto* alert =
        new AlertPanel(Tools::getLocalizedString(QStringLiteral("UF2200_bluetooth_error")),
                       QStringLiteral("%1 %2").arg(
                           type, Tools::getLocalizedString(QStringLiteral("UF2200_bluetooth_Disconnect"))));
    alert->addAction(QStringLiteral("OK"), [] {});
    alert->present(Globe::getInstall()->window.get());
}
