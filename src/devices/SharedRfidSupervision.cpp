/*
 * Creates one holder of the TEC suite on first use and sends tag-ID writes through it, logging the
 * outcome that arrives in the callback.
 */
#include "devices/SharedRfidSupervision.h"

#include "core/Logging.h"
#include "devices/RfidAccessPassword.h"
#include "platform/SimulatedTecSuite.h"

#include <mutex>

SharedRfidSupervision* SharedRfidSupervision::instance() {
    static std::once_flag made;
    static SharedRfidSupervision* held = nullptr;
    // call_once lets several threads ask first at the same time and still make one object, which
    // is not deleted and so stays valid for the rest of the process.
    std::call_once(made, [] { held = new SharedRfidSupervision(); });
    return held;
}

SharedRfidSupervision::SharedRfidSupervision() : suite_(SimulatedTecSuite::getInstance()) {}

int SharedRfidSupervision::rfidWriteUII(const QString& tagId, const QString& destinationId) const {
    constexpr int startWord = 4;
    constexpr qint32 noTimeout = -1;
    return suite_->writeTagID(tagId, destinationId, startWord, noTimeout, RfidAccessPassword::value(),
                              [](TecResult result) {
                                  if (result == 0)
                                      qCInfo(lcDevices) << "TEC tag ID written";
                                  else
                                      qCWarning(lcDevices) << "TEC tag ID write failed:" << result;
                              });
}
