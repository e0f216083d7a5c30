#include "devices/GPSModel.h"

#include "core/Globe.h"
#include "core/Logging.h"

GPSModel* GPSModel::getInstall() {
    static GPSModel* model = new GPSModel(); // kept until the process ends
    return model;
}

void GPSModel::gpsDataOperation() {
    qCDebug(lcDevices) << "no GPS report pending";
}

void GPSModel::startUpdateGpsTimer() {
    qCInfo(lcDevices) << "GPS service not available to take positions";
}

void GPSModel::startSendGpsTimer() {
    qCInfo(lcDevices) << "GPS service not available to send positions";
}

void GPSModel::stopGPS() {
    qCInfo(lcDevices) << "GPS service not available to stop";
}

void GPSModel::sendGps() {
    qCInfo(lcDevices) << "GPS service not available to send a position now";
}

QTimer* GPSModel::updateTimer() const {
    QTimer* timer = Globe::getInstall()->gpsUpdateTimer.get();
    qCDebug(lcDevices) << "GPS update timer" << (timer ? "runs" : "absent");
    return timer;
}

void GPSModel::sendGPSDataFromFileUtilFileEmpty() {
    qCInfo(lcDevices) << "GPS service not available to send the stored positions";
}
