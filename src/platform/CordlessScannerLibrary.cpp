/*
 * Carries the simulator's events and request answers to the owner's callbacks, and does so only
 * inside doScanApiReceive(). A posted request goes to the simulator at once, but its answer waits
 * in answers_ for the next receive, where answers go out ahead of events. Closing drops the
 * answers still waiting.
 */
#include "platform/CordlessScannerLibrary.h"

#include "platform/SimulatedCordlessScanners.h"

#include <utility>

CordlessScannerHelper::~CordlessScannerHelper() {
    close();
}

void CordlessScannerHelper::open() {
    if (open_)
        return;
    open_ = true;
    SimulatedCordlessScanners::getInstance()->opened(this);
}

void CordlessScannerHelper::close() {
    if (!open_)
        return;
    open_ = false;
    answers_.clear();
    SimulatedCordlessScanners::getInstance()->closed(this);
}

void CordlessScannerHelper::doScanApiReceive() {
    SimulatedCordlessScanners* scanners = SimulatedCordlessScanners::getInstance();
    // A helper that is open but not current keeps its answers until it is current again or closes.
    if (!open_ || !scanners->isCurrent(this))
        return;
    // The list is emptied before any target runs, so a target may post a new request; that answer
    // waits for the next receive.
    const QList<PendingAnswer> answers = std::exchange(answers_, {});
    for (const PendingAnswer& pending : answers)
        if (pending.target)
            pending.target(pending.answer);
    for (const SimulatedCordlessScanners::Event& event : scanners->takeEvents()) {
        // Tested for each event, since a handler may change the delegate; without one the event is
        // dropped.
        if (!delegate_)
            continue;
        if (const auto* arrival = std::get_if<SimulatedCordlessScanners::Arrival>(&event))
            delegate_->onDeviceArrival(0, arrival->device);
        else if (const auto* decode = std::get_if<SimulatedCordlessScanners::Decode>(&event))
            delegate_->onDecodedDataResult(0, decode->device, decode->data);
    }
}

void CordlessScannerHelper::postGetSymbologyInfo(const CordlessDevice& device, int symbologyId,
                                                 CordlessAnswerTarget target) {
    // No status marks a query; postSetSymbologyInfo() passes one to make a change.
    answers_.append(
        {SimulatedCordlessScanners::getInstance()->request(device.handle, symbologyId, std::nullopt),
         std::move(target)});
}

void CordlessScannerHelper::postSetSymbologyInfo(const CordlessDevice& device, int symbologyId, int status,
                                                 CordlessAnswerTarget target) {
    answers_.append({SimulatedCordlessScanners::getInstance()->request(device.handle, symbologyId, status),
                     std::move(target)});
}

std::optional<CordlessDevice>
CordlessScannerHelper::getDeviceInfoFromScanObject(const CordlessSymbologyAnswer& answer) const {
    return SimulatedCordlessScanners::getInstance()->device(answer.deviceHandle);
}
