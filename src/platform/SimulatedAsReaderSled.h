#pragma once

#include "platform/AsReaderSledLibrary.h"
#include "platform/SimulatedCallRecord.h"
#include "platform/SimulatorReportThread.h"

#include <QPointer>
#include <QStringList>

#include <optional>

// A tag-memory request as the simulated sled received it.
struct SimulatedTagMemoryRequest {
    quint32 accessPassword = 0;
    QByteArray epc;
    int bank = 0;
    int address = 0;
    int length = 0;
    QByteArray data;
};

// What the simulated sled holds: the settings last written to it and which reader is powered.
struct SimulatedSledDeviceState {
    bool plugged = false;
    bool canUseBarcode = true;
    bool canUseRfid = true;
    bool powerOn = false;
    int selectedDevice = AsReaderSledDevice::barcodeReader;
    bool triggerModeDefault = false;
    int tagCount = 0;
    int scanTime = 0;
    int cycle = 0;
    int outputPowerLevel = 0;
    int q = 0;
    int counter = 0;
    int session = 0;
    int channel = 0;
    int channelOffset = 0;
    QList<SimulatedTagMemoryRequest> reads;
    QList<SimulatedTagMemoryRequest> writes;
};

// The one AsReader RFID sled there is here. Tests and the reader console plug it in, report
// connection states and feed reads and tag-memory answers; every library call is recorded, and the
// reports come on the simulator's own thread. Driving calls may come from any thread.
class SimulatedAsReaderSled : public AsReaderSledDevice,
                              public SimulatedCallRecord<SimulatedSledDeviceState> {
public:
    static SimulatedAsReaderSled* getInstance();

    void setRfidDelegate(AsReaderSledListener* delegate) override;
    void setDeviceDelegate(AsReaderSledListener* delegate) override;
    bool setReaderPower(bool on, const AsReaderPowerFlags& flags, int reader) override;
    int currentSelectedDevice() const override { return state().selectedDevice; }
    bool isCanUseBarcode() const override { return state().canUseBarcode; }
    bool isCanUseRFID() const override { return state().canUseRfid; }
    bool isPowerOn() const override { return state().powerOn; }
    void setOutputPowerLevel(int level) override;
    void setAnticollision(int q, int counter) override;
    void setSession(int session) override;
    void setTagCount(int count) override;
    void setScanTime(int time) override;
    void setCycle(int cycle) override;
    void setChannel(int channel, int offset) override;
    int readTagMemory(quint32 accessPassword, const QByteArray& epc, int bank, int address,
                      int length) override;
    int writeTagMemory(quint32 accessPassword, const QByteArray& epc, int bank, int address,
                       const QByteArray& data) override;

    // Driving side; the reports that need a plugged sled answer the reason when there is none.
    void plug(bool attached);
    std::optional<QString> sendState(quint8 state);
    // The powered barcode or RFID reader reads; a tag read starts a read first.
    std::optional<QString> barcode(const QByteArray& bytes);
    std::optional<QString> tag(const QByteArray& bytes);
    // Scan data whatever reader is selected.
    std::optional<QString> sendScanData(const QByteArray& bytes);
    std::optional<QString> sendMemory(const QByteArray& bytes);
    std::optional<QString> sendWriteStatus(quint8 status);
    std::optional<QString> sendError(const QByteArray& report);
    void drain() { reports_.drain(); }

    // Unplugged, no delegates, no calls.
    void reset();

private:
    SimulatedAsReaderSled();
    std::optional<QString> report(bool toRfidDelegate, std::function<void(AsReaderSledListener&)> call);
    QPointer<AsReaderSledListener> rfidDelegate_;
    QPointer<AsReaderSledListener> deviceDelegate_;
    SimulatorReportThread reports_;
};
