#include "devices/GPSModel.h"

#include "core/Logging.h"

GPSModel* GPSModel::getInstall() {
    static GPSModel* model = new GPSModel(); // kept until the process ends
    return model;
}

void GPSModel::gpsDataOperation() {
    qCDebug(lcDevices) << "no GPS report pending";
}
