/*
 * Looks up the install's current view controller as a scan sink, null when it is not one.
 */
#include "input/ScanSink.h"

#include "core/Globe.h"

ScanSink* ScanSink::inCharge() {
    const QPointer<QObject> controller = Globe::getInstall()->viewController.get();
    return dynamic_cast<ScanSink*>(controller.data());
}
