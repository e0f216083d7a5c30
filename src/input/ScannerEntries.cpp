// The Bluetooth LE and cordless scanner entries: their texts pass the scan guard before the scan
// sink; the cordless scanner is polled, and its direct part marking symbology is switched on when
// a scanner arrives.
#include "input/PageReaders.h"

namespace {

constexpr int pollMs = 200;

} // namespace

void CordlessScannerEntry::open(QObject* timerOwner) {
    socketScanner = std::make_unique<CordlessScannerHelper>();
    socketScanner->setDelegate(this);
    socketScanner->open();
    auto* timer = new QTimer(timerOwner);
    timer->setInterval(pollMs);
    QObject::connect(timer, &QTimer::timeout, timerOwner, [this, timer] { onTimer(timer); });
    timer->start();
    socketScannerPollTimer = timer;
}

void CordlessScannerEntry::close() {
    socketScanner.reset();
}

void CordlessScannerEntry::onTimer(QTimer* timer) {
    if (timer == socketScannerPollTimer && socketScanner)
        socketScanner->doScanApiReceive();
}

void BleScannerEntry::showBlueToothData(const QString& text) {
    readers_.takeScannerText(text);
}

void CordlessScannerEntry::onDecodedDataResult(int result, const CordlessDevice&,
                                               const CordlessDecodedData& data) {
    if (result < 0)
        return;
    const qsizetype end = data.data.indexOf('\0');
    readers_.takeScannerText(QString::fromUtf8(end < 0 ? data.data : data.data.left(end)));
}

void CordlessScannerEntry::onDeviceArrival(int, const CordlessDevice& device) {
    if (!socketScanner)
        return;
    socketScanner->postGetSymbologyInfo(
        device, cordlessDpmSymbology,
        [this](const CordlessSymbologyAnswer& answer) { onGetSymbologyDpm(answer); });
}

void CordlessScannerEntry::onGetSymbologyDpm(const CordlessSymbologyAnswer& answer) {
    if (answer.result < 0 || !socketScanner)
        return;
    const std::optional<CordlessDevice> device = socketScanner->getDeviceInfoFromScanObject(answer);
    if (device && answer.status == 0)
        socketScanner->postSetSymbologyInfo(*device, cordlessDpmSymbology, 1, {});
}
