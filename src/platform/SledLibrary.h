#pragma once

#include <QByteArray>
#include <QList>
#include <QObject>
#include <QString>

#include <array>
#include <memory>
#include <optional>

// The DENSO SP1 sled's client library as the sled service and the tag-locating screen use it:
// attached scanners with their model names, claim, Bluetooth settings, scanner parameters, the
// barcode and RFID readers with their settings, data delegates, open and close, inventory and
// tag-memory read. Every step that can fail answers an error value; callbacks come on the main
// thread.

// Each library step that can fail.
enum class SledStep {
    Claim,
    ReadBluetoothSettings,
    WriteBluetoothSettings,
    ReadParameters,
    WriteParameters,
    ReadBarcodeSettings,
    WriteBarcodeSettings,
    OpenBarcodeReader,
    CloseBarcodeReader,
    ReadRfidSettings,
    WriteRfidSettings,
    OpenInventory,
    OpenTagMemoryRead,
    CloseRfidReader,
};

// The step's name as logs and the reader console write it ("claim", "open-inventory", ...).
QString sledStepName(SledStep step);
std::optional<SledStep> sledStepNamed(const QString& name);

struct SledError {
    SledStep step = SledStep::Claim;
    QString description;
};

// Nothing on success.
using SledFailure = std::optional<SledError>;

// What a settings read answers: the settings, or the error that kept them.
template <typename Settings> struct SledRead {
    Settings value{};
    SledFailure error;
};

struct SledBluetoothSettings {
    int mode = 0;
};

// The symbologies the barcode reader can switch on and off.
enum class SledSymbology {
    Codabar,
    Code39,
    Ean13UpcA,
    UpcE,
    Ean8,
    Itf,
    Stf,
    Code128,
    Code93,
    DataMatrix,
    MaxiCode,
    Pdf417,
    QrCode,
    Gs1Composite,
    Gs1DataBar,
};
inline constexpr int sledSymbologyCount = int(SledSymbology::Gs1DataBar) + 1;

struct SledBarcodeSettings {
    int triggerMode = 1;
    std::array<bool, sledSymbologyCount> enabled = [] {
        std::array<bool, sledSymbologyCount> all{};
        all.fill(true);
        return all;
    }();
};

struct SledRfidSettings {
    int triggerMode = 0;
    int powerLevelRead = 30;
    int q = 4;
    bool doubleReading = false;
    int sessionFlag = 0;
    int channel = 0x3f;
    int polarization = 0;
};

struct SledParameters {
    int buzzer = 1;
};

struct SledBarcodeRecord {
    QByteArray data;
    QString symbologyLetter;
};

struct SledTagRecord {
    QByteArray uii;
    // Tenths of dBm as a 16-bit two's-complement value, carried as 0 to 65535.
    int rssi = 0;
};

// A tag-memory read of the one tag whose UII is given.
struct SledTagMemoryRead {
    int bank = 1;
    int address = 0;
    qint16 size = 0;
    QByteArray password;
    QByteArray uii;
};

class SledScanner;

// Receiver of the library's callbacks: accept listener, status listener and data delegate. The
// library holds it weakly.
class SledListener : public QObject {
public:
    using QObject::QObject;

    virtual void OnScannerAppeared(SledScanner* /*scanner*/) {}
    // Status 0 connected, 1 closing, 2 closed.
    virtual void OnScannerStatusChanged(SledScanner* /*scanner*/, int /*status*/) {}
    virtual void OnBarcodeDataReceived(SledScanner* /*scanner*/,
                                       const QList<SledBarcodeRecord>& /*records*/) {}
    virtual void OnRFIDDataReceived(SledScanner* /*scanner*/, const QList<SledTagRecord>& /*records*/) {}
};

class SledBarcodeReader {
public:
    virtual ~SledBarcodeReader() = default;
    virtual SledRead<SledBarcodeSettings> getSettings() = 0;
    virtual SledFailure setSettings(const SledBarcodeSettings& settings) = 0;
    // Nothing removes the delegate.
    virtual void setDataDelegate(SledListener* delegate) = 0;
    virtual SledFailure openReader() = 0;
    virtual SledFailure close() = 0;
};

class SledRfidReader {
public:
    virtual ~SledRfidReader() = default;
    virtual SledRead<SledRfidSettings> getSettings() = 0;
    virtual SledFailure setSettings(const SledRfidSettings& settings) = 0;
    virtual void setDataDelegate(SledListener* delegate) = 0;
    virtual SledFailure openInventory() = 0;
    virtual SledFailure openTagMemoryRead(const SledTagMemoryRead& read) = 0;
    virtual SledFailure close() = 0;
};

class SledScanner {
public:
    virtual ~SledScanner() = default;
    virtual QString modelName() const = 0;
    virtual SledFailure claim() = 0;
    virtual SledRead<SledBluetoothSettings> getBluetoothSettings() = 0;
    virtual SledFailure setBluetoothSettings(const SledBluetoothSettings& settings) = 0;
    virtual SledRead<SledParameters> getParameters() = 0;
    virtual SledFailure setParameters(const SledParameters& parameters) = 0;
    virtual std::shared_ptr<SledBarcodeReader> barcodeReader() = 0;
    virtual std::shared_ptr<SledRfidReader> rfidReader() = 0;
    virtual void addStatusListener(SledListener* listener) = 0;
    virtual void removeStatusListener(SledListener* listener) = 0;
};

// The library's shared manager: the attached scanners and the accepting of newly attached ones.
class SledManager {
public:
    virtual ~SledManager() = default;
    static SledManager& shared();

    virtual QList<std::shared_ptr<SledScanner>> attachedScanners() const = 0;
    virtual void startAccept() = 0;
    virtual void endAccept() = 0;
    virtual void addAcceptListener(SledListener* listener) = 0;
    virtual void removeAcceptListener(SledListener* listener) = 0;
};
