#pragma once

#include <QStringList>

// The screen that lists and connects TEC readers. The service tells it on the main thread; an
// operation left as it is here is one the screen does not take.
class UFXXXXBlueToothServiceDataSource {
public:
    virtual ~UFXXXXBlueToothServiceDataSource() = default;
    // Result 0: listed; 1: the accessory picker failed and the list is empty.
    virtual void scanDeviceList(const QStringList& /*names*/, int /*result*/) {}
    // 0 connected, else the failing code.
    virtual void connectionDeviceOpenResult(int /*result*/) {}
    // The connected reader went away.
    virtual void equipmentShutDown() {}
};
