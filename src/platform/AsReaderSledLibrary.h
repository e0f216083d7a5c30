#pragma once

#include <QByteArray>
#include <QObject>

// The AsReader reader library's shared RFID device as the sled service and the page controllers
// use it: its RFID and device delegates, power per reader with buzzer, vibration, LED and
// illumination, the selected reader and what the sled can use, output power, anticollision,
// session, tag count, scan time and cycle, channel, and tag-memory read and write with a 32-bit
// access password. Reports come on a thread of the library's own.

// Receiver of the device's reports: attach, connection state, read start, scan data, tag memory,
// write status, errors and the trigger; held weakly.
class AsReaderSledListener : public QObject {
public:
    using QObject::QObject;

    virtual void plugged(bool /*attached*/) {}
    virtual void readerConnected(quint8 /*state*/) {}
    virtual void sessionReceived(quint8 /*session*/) {}
    virtual void startedReadScan(quint8 /*status*/) {}
    virtual void receivedScanData(const QByteArray& /*data*/) {}
    virtual void tagMemoryReceived(const QByteArray& /*data*/) {}
    virtual void writtenReceived(quint8 /*status*/) {}
    virtual void errorReceived(const QByteArray& /*report*/) {}
    virtual void pushedTriggerButton() {}
    virtual void releasedTriggerButton() {}
};

// The power call's flags besides the reader's own switch.
struct AsReaderPowerFlags {
    bool beep = true;
    bool vibration = true;
    bool led = true;
    bool illumination = true;
};

class AsReaderSledDevice {
public:
    static constexpr int barcodeReader = 0;
    static constexpr int rfidReader = 1;

    virtual ~AsReaderSledDevice() = default;
    // The shared device, made on first use with the tag count, scan time and cycle.
    static AsReaderSledDevice& shared(int tagCount, int scanTime, int cycle);
    static AsReaderSledDevice& shared();
    // The trigger mode the device class gives every device.
    static void setTriggerModeDefault(bool on);

    virtual void setRfidDelegate(AsReaderSledListener* delegate) = 0;
    virtual void setDeviceDelegate(AsReaderSledListener* delegate) = 0;

    // Answers whether the sled took the call.
    virtual bool setReaderPower(bool on, const AsReaderPowerFlags& flags, int reader) = 0;
    virtual int currentSelectedDevice() const = 0;
    virtual bool isCanUseBarcode() const = 0;
    virtual bool isCanUseRFID() const = 0;
    virtual bool isPowerOn() const = 0;

    virtual void setOutputPowerLevel(int level) = 0;
    virtual void setAnticollision(int q, int counter) = 0;
    virtual void setSession(int session) = 0;
    virtual void setTagCount(int count) = 0;
    virtual void setScanTime(int time) = 0;
    virtual void setCycle(int cycle) = 0;
    virtual void setChannel(int channel, int offset) = 0;

    // Each answers the library's result code; the outcome comes later as a report.
    virtual int readTagMemory(quint32 accessPassword, const QByteArray& epc, int bank, int address,
                              int length) = 0;
    virtual int writeTagMemory(quint32 accessPassword, const QByteArray& epc, int bank, int address,
                               const QByteArray& data) = 0;
};
