#pragma once

#include "platform/AsReaderGunLibrary.h"
#include "platform/SimulatedCallRecord.h"
#include "platform/SimulatorReportThread.h"

#include <QPointer>

#include <map>

// What the simulated gun holds: the settings last written to it and what runs.
struct SimulatedGunState {
    bool connected = false;
    QString deviceModel;
    int scanMode = -1;
    bool barcodeMode = false;
    bool keyAction = false;
    bool continuousMode = false;
    bool inventoryRunning = false;
    bool decoding = false;
    int powerGain = 300;
    int qValue = 4;
    int inventorySession = 0;
    std::map<int, bool> barcodeParams;
};

// The one gun library there is here. Tests and the reader console connect and disconnect the gun,
// press its trigger and feed reads; every library call is recorded, and the reports come on the
// simulator's own thread. Driving calls may come from any thread.
class SimulatedAsReaderGun : public AsReaderGunLibrary, public SimulatedCallRecord<SimulatedGunState> {
public:
    static SimulatedAsReaderGun* getInstance();

    std::shared_ptr<AsReaderGunAccessory> makeAccessory(const QString& model,
                                                        AsReaderGunListener* observer) override;

    void connectGun();
    void disconnectGun();
    // Answers the reason when there is no gun to send it.
    std::optional<QString> trigger(bool pressed);
    std::optional<QString> barcode(quint32 type, const QString& text);
    std::optional<QString> tag(const QString& hex, float rssi);
    // Waits until every report sent so far has been delivered.
    void drain() { reports_.drain(); }

    // No gun, no observer, no calls; the barcode parameters a gun has.
    void reset();

    // The library's side.
    void setDelegate(AsReaderGunListener* delegate);

private:
    SimulatedAsReaderGun();
    std::optional<QString> report(std::function<void(AsReaderGunListener&)> call);

    QPointer<AsReaderGunListener> observer_;
    QPointer<AsReaderGunListener> delegate_;
    SimulatorReportThread reports_;
};
