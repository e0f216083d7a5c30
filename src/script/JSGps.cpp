/*
 * Forwards each script call to the one GPSModel and holds no state of its own, so Gps objects made
 * by several scripts share the same readings and settings.
 */
#include "script/JSGps.h"

#include "devices/GPSModel.h"

JSGps::JSGps(const QJSValue&) {}

QString JSGps::getBearing() const {
    return GPSModel::getInstall()->jsGetGpsBearing();
}

QString JSGps::getLatiude() const {
    return GPSModel::getInstall()->jsGetGpsLatiude();
}

QString JSGps::getLongitude() const {
    return GPSModel::getInstall()->jsGetGpsLongitude();
}

float JSGps::getSpeed() const {
    return GPSModel::getInstall()->jsGetGpsSpeed();
}

bool JSGps::getStatus() const {
    return GPSModel::getInstall()->jsGetGpsStatus();
}

// toInt() gives 0 for undefined, so a call without an argument passes 0 on.
void JSGps::setAccuracy(const QJSValue& choice) {
    GPSModel::getInstall()->jsSetGpsAccuracy(choice.toInt());
}

void JSGps::setMinTime(const QJSValue& seconds) {
    GPSModel::getInstall()->jsSetGpsMinTime(seconds.toInt());
}

int JSGps::start() {
    return GPSModel::getInstall()->jsStartGps();
}

void JSGps::stop() {
    GPSModel::getInstall()->jsStopGps();
}
