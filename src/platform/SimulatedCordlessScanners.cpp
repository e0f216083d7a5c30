/*
 * Plays a set of cordless scanners in memory: one side adds scanners and decodes, the other
 * collects them as queued events and asks for or changes symbology values by handle. arrive and
 * scan append to events_, takeEvents empties it, and request works directly on the stored scanner.
 * mutex_ guards the scanners, the events and the handle counter. opened, closed and isCurrent work
 * on openHelpers_ without it and so belong on the main thread.
 */
#include "platform/SimulatedCordlessScanners.h"

#include "core/Logging.h"

namespace {

constexpr int unknownDevice = -1;

} // namespace

SimulatedCordlessScanners* SimulatedCordlessScanners::getInstance() {
    static SimulatedCordlessScanners scanners;
    return &scanners;
}

int SimulatedCordlessScanners::arrive(const QString& name, bool dpmOn) {
    const QMutexLocker lock(&mutex_);
    Scanner scanner{{nextHandle_++, name}, {{cordlessDpmSymbology, dpmOn ? 1 : 0}}};
    scanners_.append(scanner);
    events_.append(Arrival{scanner.device});
    return scanner.device.handle;
}

void SimulatedCordlessScanners::scan(const QString& text) {
    const QMutexLocker lock(&mutex_);
    const CordlessDevice device = scanners_.isEmpty() ? CordlessDevice{} : scanners_.last().device;
    events_.append(Decode{device, {text.toUtf8()}});
}

std::optional<int> SimulatedCordlessScanners::symbologyStatus(int handle, int symbologyId) const {
    const QMutexLocker lock(&mutex_);
    for (const Scanner& scanner : scanners_)
        if (scanner.device.handle == handle) {
            const auto found = scanner.symbologies.find(symbologyId);
            // A symbology never set on a known scanner counts as 0, so only an unknown handle
            // gives nothing.
            return found == scanner.symbologies.end() ? 0 : found->second;
        }
    return std::nullopt;
}

void SimulatedCordlessScanners::reset() {
    const QMutexLocker lock(&mutex_);
    scanners_.clear();
    events_.clear();
    nextHandle_ = 1;
    openHelpers_.clear();
}

void SimulatedCordlessScanners::opened(CordlessScannerHelper* helper) {
    // Removing first keeps a helper in the list once: after opening A, B and A again it holds B,
    // A, and closing A makes B current.
    openHelpers_.removeAll(helper);
    openHelpers_.append(helper);
}

void SimulatedCordlessScanners::closed(CordlessScannerHelper* helper) {
    openHelpers_.removeAll(helper);
}

bool SimulatedCordlessScanners::isCurrent(const CordlessScannerHelper* helper) const {
    return !openHelpers_.isEmpty() && openHelpers_.last() == helper;
}

QList<SimulatedCordlessScanners::Event> SimulatedCordlessScanners::takeEvents() {
    const QMutexLocker lock(&mutex_);
    // Emptied under the lock, so an event added while the caller works through these waits for the
    // next call.
    return std::exchange(events_, {});
}

std::optional<CordlessDevice> SimulatedCordlessScanners::device(int handle) const {
    const QMutexLocker lock(&mutex_);
    for (const Scanner& scanner : scanners_)
        if (scanner.device.handle == handle)
            return scanner.device;
    return std::nullopt;
}

CordlessSymbologyAnswer SimulatedCordlessScanners::request(int handle, int symbologyId,
                                                           std::optional<int> status) {
    const QMutexLocker lock(&mutex_);
    for (Scanner& scanner : scanners_) {
        if (scanner.device.handle != handle)
            continue;
        // The write comes before the lookup, so a set answers with the value just stored; a get
        // adds no entry.
        if (status)
            scanner.symbologies[symbologyId] = *status;
        const auto found = scanner.symbologies.find(symbologyId);
        return {0, handle, symbologyId, found == scanner.symbologies.end() ? 0 : found->second};
    }
    qCInfo(lcPlatform) << "cordless scanner" << handle << "is not connected";
    return {unknownDevice, handle, symbologyId, 0};
}
