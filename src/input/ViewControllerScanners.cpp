// ViewController: the Bluetooth LE and cordless scanner entries: their guards before the scan
// sink, the cordless scanner's poll, and the direct part marking symbology switched on when a
// cordless scanner arrives.
#include "pagerunner/ViewController.h"

#include "core/Globe.h"
#include "core/Logging.h"

#include <QTimer>

namespace {

constexpr int pollMs = 200;
// barcodeData passes this on to the page submit. It is not the type that keeps the focus there, so
// a sent page can clear the current input.
constexpr int scannerScanType = 1;

} // namespace

void ViewController::openScannerEntries() {
    socketScanner = std::make_unique<CordlessScannerHelper>();
    // The delegate is set before opening, so that a device reported during open() already finds
    // this page.
    socketScanner->setDelegate(this);
    socketScanner->open();
    auto* timer = new QTimer(this);
    timer->setInterval(pollMs);
    connect(timer, &QTimer::timeout, this, [this, timer] { onTimer(timer); });
    timer->start();
    socketScannerPollTimer = timer;
    BlueToothService::getInstance()->setBlueToothDataDelegate(this);
}

void ViewController::onTimer(QTimer* timer) {
    // Only the timer recorded last may poll, and only while the helper exists.
    if (timer == socketScannerPollTimer && socketScanner)
        socketScanner->doScanApiReceive();
}

void ViewController::showBlueToothData(const QString& text) {
    takeScannerText(text);
}

void ViewController::onDecodedDataResult(int result, const CordlessDevice&, const CordlessDecodedData& data) {
    if (result < 0)
        return;
    // The text ends at the first zero byte: "4901" followed by padding zeros gives "4901". Without
    // a zero byte the whole buffer is taken.
    const qsizetype end = data.data.indexOf('\0');
    takeScannerText(QString::fromUtf8(end < 0 ? data.data : data.data.left(end)));
}

void ViewController::takeScannerText(const QString& text) {
    const Globe* globe = Globe::getInstall();
    // Both scanner kinds pass this guard, so commit, can't-scan and hint states are weighed before
    // the scan sink sees the text.
    switch (scannerScanGuard.admit({globe->isCommit, globe->isRunCantScan, globe->isHint})) {
    case ScannerScanGuard::Outcome::Accept:
        barcodeData(text, scannerScanType);
        return;
    case ScannerScanGuard::Outcome::CantScanNotice:
        // The notice waits for the event loop, which lets the scanner's callback return first.
        QTimer::singleShot(0, this, &ViewController::playZbarCantScanNoticeVoice);
        return;
    case ScannerScanGuard::Outcome::Drop:
        return;
    }
}

void ViewController::onDeviceArrival(int, const CordlessDevice& device) {
    if (!socketScanner)
        return;
    // The symbology is only queried here; the answer arrives in onGetSymbologyDpm, which decides
    // whether to write it.
    socketScanner->postGetSymbologyInfo(
        device, cordlessDpmSymbology,
        [this](const CordlessSymbologyAnswer& answer) { onGetSymbologyDpm(answer); });
}

void ViewController::onGetSymbologyDpm(const CordlessSymbologyAnswer& answer) {
    if (answer.result < 0 || !socketScanner)
        return;
    const std::optional<CordlessDevice> device = socketScanner->getDeviceInfoFromScanObject(answer);
    // A status of 0 is changed to 1; with another status nothing is sent to the scanner.
    if (device && answer.status == 0)
        socketScanner->postSetSymbologyInfo(*device, cordlessDpmSymbology, 1, {});
}
