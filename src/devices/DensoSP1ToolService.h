#pragma once

#include "platform/SledLibrary.h"

#include <QPointer>
#include <QStringList>

// Receiver of the sled's reads, its loss and its failures; an operation left as it is here is one
// the receiver does not take.
class DensoSP1ToolServiceDelegate {
public:
    virtual ~DensoSP1ToolServiceDelegate() = default;
    // The text is missing when the bytes are no code page 932 text; the name is empty for a
    // symbology letter without one.
    virtual void SP1BarcodeData(const std::optional<QString>& /*text*/, const QString& /*type*/) {}
    // The tag's UII in lower-case hexadecimal.
    virtual void SP1RfidData(const QString& /*uii*/) {}
    virtual void DensoSP1DeviceDisconnect() {}
    virtual void DensoSP1ErrorType(int /*kind*/) {}
};

// The DENSO SP1 sled: claims the attached "SP1-QUBi", sets its trigger modes and RFID settings,
// opens the barcode reader or the RFID inventory on request and hands each read to its delegate.
// Everything runs on the main thread.
class DensoSP1ToolService : public SledListener {
public:
    static DensoSP1ToolService* getInstance();

    // Error kinds handed to the delegate.
    static constexpr int claimError = 1;
    static constexpr int settingsError = 2;
    static constexpr int barcodeReaderError = 3;
    static constexpr int rfidReaderError = 4;
    static int errorKindOf(SledStep step);

    static constexpr int modeNone = 0;
    static constexpr int modeRfid = 1;
    static constexpr int modeBarcode = 2;

    // The delegate must be a DensoSP1ToolServiceDelegate; it is held weakly.
    void setDelegate(QObject* delegate) { delegate_ = delegate; }

    void ConnectionDevice();
    void setTriggerMode();
    // Reads the RFID reader's settings first when none are given.
    void setSettingParameter(const std::optional<SledRfidSettings>& settings);
    void setScanMode(int scanMode);
    void closeScanMode();
    void openBarcodeReader();
    void closeBarcodeReader();
    void openRFIDReader();
    void closeRFIDReader();
    // One text per symbology position; an empty text switches the symbology off.
    void setBarcodeType(const QStringList& types);

    // The RFID settings with the channel text and the settings record applied.
    static SledRfidSettings withRfidRecords(SledRfidSettings settings, const QString& channel,
                                            const QString& config);
    // The barcode settings with each listed position switched on or off.
    static SledBarcodeSettings withSymbologies(SledBarcodeSettings settings, const QStringList& types);

    void OnScannerAppeared(SledScanner* scanner) override;
    void OnScannerStatusChanged(SledScanner* scanner, int status) override;
    void OnBarcodeDataReceived(SledScanner* scanner, const QList<SledBarcodeRecord>& records) override;
    void OnRFIDDataReceived(SledScanner* scanner, const QList<SledTagRecord>& records) override;

    // Back to the state before the first connect: no scanner, no delegate.
    void reset();

    bool scannerConnected = false;
    int mode = modeNone;
    std::shared_ptr<SledScanner> scanner;
    std::shared_ptr<SledBarcodeReader> barcodeReader;
    std::shared_ptr<SledRfidReader> rfidReader;

private:
    DensoSP1ToolService() = default;

    bool claimFirstSled();
    // Logs a failure and tells the delegate; answers whether the step failed.
    bool failed(const SledFailure& failure);
    DensoSP1ToolServiceDelegate* delegate() const;

    QPointer<QObject> delegate_;
};
