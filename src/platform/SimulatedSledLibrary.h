#pragma once

#include "platform/SledLibrary.h"

#include <QPointer>

#include <set>

class SimulatedSledLibrary;

// What a simulated scanner holds: the settings last written to it and what is open.
struct SimulatedSledState {
    enum class RfidOpen { None, Inventory, TagMemoryRead };

    bool claimed = false;
    SledBluetoothSettings bluetooth;
    SledParameters parameters;
    SledBarcodeSettings barcode;
    SledRfidSettings rfid;
    bool barcodeOpen = false;
    int barcodeOpens = 0;
    RfidOpen rfidOpen = RfidOpen::None;
    SledTagMemoryRead lastTagMemoryRead;
};

// One attached scanner; its readers share its state.
class SimulatedSledScanner : public SledScanner, public std::enable_shared_from_this<SimulatedSledScanner> {
public:
    SimulatedSledScanner(SimulatedSledLibrary& library, const QString& model);

    QString modelName() const override { return model_; }
    SledFailure claim() override;
    SledRead<SledBluetoothSettings> getBluetoothSettings() override;
    SledFailure setBluetoothSettings(const SledBluetoothSettings& settings) override;
    SledRead<SledParameters> getParameters() override;
    SledFailure setParameters(const SledParameters& parameters) override;
    std::shared_ptr<SledBarcodeReader> barcodeReader() override;
    std::shared_ptr<SledRfidReader> rfidReader() override;
    void addStatusListener(SledListener* listener) override;
    void removeStatusListener(SledListener* listener) override;

    SimulatedSledState state;
    QList<QPointer<SledListener>> statusListeners;
    QPointer<SledListener> barcodeDelegate;
    QPointer<SledListener> rfidDelegate;
    SimulatedSledLibrary& library;

private:
    QString model_;
    std::shared_ptr<SledBarcodeReader> barcodeReader_;
    std::shared_ptr<SledRfidReader> rfidReader_;
};

// The one sled library there is here: scanners are attached, detached and fed reads by whoever
// drives it (tests, the reader console). Driving calls may come from any thread; the library's
// callbacks are always queued to the main thread.
class SimulatedSledLibrary : public SledManager {
public:
    static SimulatedSledLibrary* getInstance();

    QList<std::shared_ptr<SledScanner>> attachedScanners() const override;
    void startAccept() override { accepting_ = true; }
    void endAccept() override { accepting_ = false; }
    void addAcceptListener(SledListener* listener) override;
    void removeAcceptListener(SledListener* listener) override;

    // A scanner of the model appears; accept listeners hear of it while accepting.
    void attach(const QString& model);
    // The scanner at the 1-based position reports status 2 (closed) and leaves the list; false when
    // there is none there.
    bool detach(int position);
    // Each answers the reason when nothing could be sent.
    std::optional<QString> sendStatus(int status);
    std::optional<QString> sendBarcodes(const QList<SledBarcodeRecord>& records);
    std::optional<QString> sendTags(const QList<SledTagRecord>& records);
    // The next call of the step fails.
    void failAt(SledStep step);

    // The claimed scanner, else the first attached one.
    std::shared_ptr<SimulatedSledScanner> scannerInUse() const;
    std::shared_ptr<SimulatedSledScanner> scannerAt(int position) const;
    bool isAccepting() const { return accepting_; }
    // Nothing attached, nothing failing, not accepting.
    void reset();

    // The error for the step when it was set to fail, which it then no longer is.
    SledFailure takeFailure(SledStep step);

private:
    SimulatedSledLibrary() = default;

    QList<std::shared_ptr<SimulatedSledScanner>> scanners_;
    QList<QPointer<SledListener>> acceptListeners_;
    std::set<SledStep> failing_;
    bool accepting_ = false;
};
