#include "core/Tools.h"

#include <QSysInfo>

float Tools::getBattery() {
    return -1.0f;
}

QString Tools::getBatteryState() {
    return QStringLiteral("0");
}

QString Tools::getCurrentDeviceName() {
    return QSysInfo::currentCpuArchitecture();
}

QString Tools::deviceVersion() {
    return QSysInfo::productVersion();
}
