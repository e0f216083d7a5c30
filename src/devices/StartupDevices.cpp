/*
 * Forwards start-up requests to the device services, choosing the thread where that matters:
 * opening the TEC library runs on the main thread while the caller waits, and connecting a TEC
 * reader runs away from it because it blocks.
 */
#include "devices/StartupDevices.h"

#include "core/Logging.h"
#include "core/MainThread.h"
#include "core/Seam.h"
#include "devices/BlueToothService.h"
#include "devices/DensoSP1ToolService.h"
#include "devices/FocusedInputReading.h"
#include "devices/GPSModel.h"
#include "devices/SharedRfidSupervision.h"
#include "devices/UFXXXXBlueToothService.h"
#include "platform/TecReaderSuite.h"

namespace StartupDevices {

void connectSP1Sled() {
    DensoSP1ToolService::getInstance()->ConnectionDevice();
}

void automaticBluetoothConnection() {
    BlueToothService::getInstance()->automaticBluetoothConnection();
}

void openTecReader(const QString& model) {
    // The reference capture holds because the caller waits until the work is done.
    runOnMainAndWait([&model] { UFXXXXBlueToothService::getInstance()->Open(model); });
}

QStringList tecBluetoothList() {
    QStringList paired;
    SharedRfidSupervision::instance()->getRfidSuite()->getBluetoothList(paired);
    return paired;
}

void connectTecReader(const QString& serialNumber) {
    UFXXXXBlueToothService* service = UFXXXXBlueToothService::getInstance();
    // connectionDeviceOpen can sleep and then wait for the claim, up to claimWait_. The serial
    // number is copied into both functions because they can outlive this call.
    runOffMain(
        service, [service, serialNumber] { return service->connectionDeviceOpen(serialNumber); },
        [serialNumber](int result) {
            qCInfo(lcDevices) << "TEC reader" << serialNumber << "reconnected:" << result;
            // The page's input usually takes the focus before the linked reader is claimed.
            if (FocusedInputReading* reading = Seam<FocusedInputReading>::get(); result == 0 && reading)
                reading->startReadingForFocusedInput();
        });
}

void clearTecDeviceInfo() {
    UFXXXXBlueToothService::getInstance()->clearDeviceInfo();
}

void startSendGpsTimer() {
    GPSModel::getInstall()->startSendGpsTimer();
}

} // namespace StartupDevices
