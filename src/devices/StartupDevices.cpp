#include "devices/StartupDevices.h"

#include "core/Logging.h"
#include "devices/BlueToothService.h"
#include "devices/DensoSP1ToolService.h"
#include "devices/GPSModel.h"

namespace StartupDevices {

void connectSP1Sled() {
    DensoSP1ToolService::getInstance()->ConnectionDevice();
}

void automaticBluetoothConnection() {
    BlueToothService::getInstance()->automaticBluetoothConnection();
}

void openTecReader(const QString& model) {
    qCInfo(lcDevices) << "TEC reader library not available for" << model;
}

QStringList tecBluetoothList() {
    return {};
}

void connectTecReader(const QString& serialNumber) {
    qCInfo(lcDevices) << "TEC reader service not available to connect" << serialNumber;
}

void clearTecDeviceInfo() {
    qCInfo(lcDevices) << "TEC reader service not available to forget the linked reader";
}

void startSendGpsTimer() {
    GPSModel::getInstall()->startSendGpsTimer();
}

} // namespace StartupDevices
