#pragma once

#include "colorcode/ColorCodeViewControllerDelegate.h"
#include "devices/AsReaderToolService.h"
#include "devices/BlueToothService.h"
#include "devices/DensoSP1ToolService.h"
#include "devices/RFIDReadWrite.h"
#include "input/AsReaderSledPower.h"
#include "input/ReaderBarcodeGuard.h"
#include "input/ScannerScanGuard.h"
#include "pagerunner/ScanRead.h"
#include "platform/CordlessScannerLibrary.h"
#include "platform/ZbarReaderView.h"

#include <QObject>
#include <QPointer>
#include <QTimer>

#include <memory>

class AsReaderSledDevice;
class InputScriptHooks;
class PageReaders;
class ScanSink;
class ViewController;
class QWidget;

// The DENSO SP1 sled's barcodes and tags.
class Sp1ReaderEntry final : public QObject, public DensoSP1ToolServiceDelegate {
public:
    explicit Sp1ReaderEntry(PageReaders& readers) : readers_(readers) {}
    void SP1BarcodeData(const std::optional<QString>& text, const QString& type) override;
    void SP1RfidData(const QString& uii) override;

private:
    PageReaders& readers_;
};

// The AsReader gun's barcodes and tags; a tag already reported in this reading is dropped.
class AsReaderGunEntry final : public QObject, public AsReaderToolServiceDelegate {
public:
    explicit AsReaderGunEntry(PageReaders& readers) : readers_(readers) {}
    void BarcodeDetectBarcode(quint32 type, const QString& codeId, const QString& barcode) override;
    void RfidreadTag(const QString& tag, float rssi, float phase, float frequency) override;
    void asReaderGunConnected() override;

private:
    PageReaders& readers_;
};

// The AsReader sled: it powers the reader that the focused input wants, applies the RFID settings
// when its RFID reader comes up, and hands its barcodes and tags on.
class AsReaderSledEntry final : public QObject, public RFIDReadWriteDelegate {
public:
    explicit AsReaderSledEntry(PageReaders& readers) : readers_(readers) {}
    void asReaderPlugged(bool attached) override;
    void readerConnectStateChanged(quint8 state) override;
    void scanDataReceived(const QByteArray& data, int deviceType) override;
    void checkTriggerStatusChanged() override {}

    // Opens the sled and takes its reports.
    void open();
    // The sled switches to the reader the input wants, on the main thread's next turn.
    void switchTo(QWidget* input);
    void applyRfidConfig();
    bool plugged = false;
    AsReaderSledDevice* commonDevice = nullptr;

private:
    SledReaders sledReaders() const;
    void power(const SledPowerCall& call);
    PageReaders& readers_;
};

// The Bluetooth LE scanner's texts.
class BleScannerEntry final : public QObject, public BlueToothDataDelegate {
public:
    explicit BleScannerEntry(PageReaders& readers) : readers_(readers) {}
    void showBlueToothData(const QString& text) override;

private:
    PageReaders& readers_;
};

// The cordless scanner: its helper with the 0.2 s poll, its texts, and the direct part marking
// symbology switched on when a scanner arrives.
class CordlessScannerEntry final : public CordlessScannerDelegate {
public:
    explicit CordlessScannerEntry(PageReaders& readers) : readers_(readers) {}
    void onDeviceArrival(int result, const CordlessDevice& device) override;
    void onDecodedDataResult(int result, const CordlessDevice& device,
                             const CordlessDecodedData& data) override;
    void onGetSymbologyDpm(const CordlessSymbologyAnswer& answer);

    void open(QObject* timerOwner);
    void close();
    void onTimer(QTimer* timer);
    std::unique_ptr<CordlessScannerHelper> socketScanner;
    QPointer<QTimer> socketScannerPollTimer;

private:
    PageReaders& readers_;
};

// The camera reader strip's symbols.
class CameraReaderEntry final : public ZbarReaderViewDelegate {
public:
    explicit CameraReaderEntry(ViewController& page) : page_(page) {}
    void readerView(ZbarReaderView* view, const QList<ZbarSymbol>& symbols, const QImage& image) override;

private:
    ViewController& page_;
};

// The colour code screen's confirmed value.
class ColorCodeEntry final : public QObject, public ColorCodeViewControllerDelegate {
public:
    explicit ColorCodeEntry(ViewController& page) : page_(page) {}
    void sendValueAndPlayZbarNoticeVoice(const std::shared_ptr<HintEntity>& hint) override;

private:
    ViewController& page_;
};

// The readers of one page controller: one entry per reader family, each turning what its device
// reports into one read for the page, which reaches it through its scan sink. Scanner texts pass
// the scan guard first; reader barcodes pass the reader barcode guard, then barcodes and tags go to
// the scan sink's reader scan acceptance. The page controller tells it when a page arrives, when its
// script has started, when an input begins editing and when a dialog page hands back.
class PageReaders : public QObject {
public:
    explicit PageReaders(ViewController& page);
    ~PageReaders() override;

    // Start: the scanner entries open and the sled reports here; on the main page the gun, set up,
    // and the SP1 sled too.
    void controllerLoaded(bool mainPage);
    // Opens the cordless scanner helper with its 0.2 s poll, and takes the BLE scanner's texts.
    void openScannerEntries();
    void closeScannerEntries();
    void addAsReaderScan();
    // A page arrives: the main page controller takes the gun and the sled back, every controller the
    // Bluetooth LE scanner.
    void pageArrived(bool mainPage);
    // The page's script has started: an RFID input that had the focus before its listener was set
    // is read for now, by the gun and, where this controller drives it, the SP1 sled.
    void pageScriptStarted(bool drivesSP1Sled);
    // A dialog page hands back: the sled and the Bluetooth LE scanner report here again.
    void takeBackFromDialog();
    // An input begins editing: the gun, and the SP1 sled where this controller drives it, start the
    // reading the input wants once the editing call has returned.
    void editingBegan(QWidget* input, bool drivesSP1Sled);
    // An input takes the focus: the sled switches to the reader it wants.
    void focusMoved(QWidget* input);
    void SP1StartScan(QWidget* input);
    void AsReaderStartScan(QWidget* input);

    // A reader's barcode or tag for the focused input; a barcode passes the reader barcode guard.
    void take(const ScanRead& read);
    // A reader barcode that no input takes, answered as a refused one.
    void barcodeUntaken();
    // The editing end of a reader barcode just written; no barcode is taken until it has run.
    void endEditingAfter(std::chrono::milliseconds delay, std::function<void()> end);
    // Whether the input's script takes a scan before its validation.
    bool hasScanBeforeValidate(QWidget* input) const;
    // A scanner's text, through the scan guard.
    void takeScannerText(const QString& text);

    Sp1ReaderEntry& sp1() { return sp1_; }
    AsReaderGunEntry& asReaderGun() { return gun_; }
    AsReaderSledEntry& asReaderSled() { return sled_; }
    BleScannerEntry& bleScanner() { return ble_; }
    CordlessScannerEntry& cordlessScanner() { return cordless_; }
    CameraReaderEntry& camera() { return camera_; }
    ColorCodeEntry& colorCode() { return colorCode_; }

    // Holds previousScanTime.
    ScannerScanGuard scannerScanGuard;

private:
    // The scan guards' answer: the notice is played once the entry has returned.
    void answer(ScannerScanGuard::Outcome outcome, const std::function<void()>& accept);

    ScanSink& sink_;
    // The page's script listeners, which the page may replace.
    InputScriptHooks* const& hooks_;
    Sp1ReaderEntry sp1_{*this};
    AsReaderGunEntry gun_{*this};
    AsReaderSledEntry sled_{*this};
    BleScannerEntry ble_{*this};
    CordlessScannerEntry cordless_{*this};
    CameraReaderEntry camera_;
    ColorCodeEntry colorCode_;
    ReaderBarcodeGuard readerBarcodeGuard_;
};
