#include "devices/SharedRfidSupervision.h"

#include "platform/SimulatedTecSuite.h"

#include <mutex>

SharedRfidSupervision* SharedRfidSupervision::instance() {
    static std::once_flag made;
    static SharedRfidSupervision* held = nullptr;
    std::call_once(made, [] { held = new SharedRfidSupervision(); });
    return held;
}

SharedRfidSupervision::SharedRfidSupervision() : suite_(SimulatedTecSuite::getInstance()) {}
