#pragma once

#include <QObject>
#include <QString>
#include <QStringList>

#include <memory>
#include <optional>

// The AsReader reader library as the gun service uses it: the gun accessory with its connected and
// disconnected notifications, and the reader object over it (versions, scan, barcode and continuous
// modes, inventory, decode, power gain, Q, session, barcode parameters by number) with its trigger
// key, tag and barcode reports. Reports come on a thread of the library's own.

// Receiver of the accessory's notifications and of the reader's reports; held weakly.
class AsReaderGunListener : public QObject {
public:
    using QObject::QObject;

    virtual void gunConnected() {}
    virtual void gunDisconnected() {}
    // Whether the library is to handle the key itself.
    virtual bool onAsReaderTriggerKeyEvent(bool /*pressed*/) { return false; }
    virtual void readTag(const QString& /*tag*/, float /*rssi*/, float /*phase*/, float /*frequency*/) {}
    virtual void detectBarcode(quint32 /*type*/, const QString& /*codeId*/, const QString& /*barcode*/) {}
};

struct AsReaderBarcodeParam {
    int number = 0;
    bool enabled = false;
};

class AsReaderGunReader {
public:
    virtual ~AsReaderGunReader() = default;

    virtual QString gunVersion() const = 0;
    virtual QString firmwareVersion() const = 0;
    virtual QStringList lbtChannels() const = 0;

    virtual int scanMode() const = 0;
    virtual void setScanMode(int mode) = 0;
    // Answers whether the gun took the mode.
    virtual bool setBarcodeMode(bool on, bool keyAction) = 0;
    virtual void setContinuousMode(bool on) = 0;
    virtual void startInventory() = 0;
    virtual void stopInventory() = 0;
    virtual void startDecode() = 0;
    // Returns once the decoding has stopped.
    virtual void stopDecodeAndWait() = 0;

    virtual int powerGain() const = 0;
    virtual void setPowerGain(int gain) = 0;
    virtual int qValue() const = 0;
    virtual void setQValue(int q) = 0;
    virtual int inventorySession() const = 0;
    virtual void setInventorySession(int session) = 0;

    // Nothing for a parameter number the gun does not have.
    virtual std::optional<AsReaderBarcodeParam> barcodeParam(int number) const = 0;
    // Answers whether the gun took it.
    virtual bool setBarcodeParam(const AsReaderBarcodeParam& param) = 0;
};

class AsReaderGunAccessory {
public:
    virtual ~AsReaderGunAccessory() = default;

    virtual void setDeviceModel(const QString& model) = 0;
    virtual bool isConnected() const = 0;
    // The reader object over the connected gun, reporting to the delegate; nothing without a gun.
    virtual std::shared_ptr<AsReaderGunReader> createReader(AsReaderGunListener* delegate) = 0;
};

class AsReaderGunLibrary {
public:
    virtual ~AsReaderGunLibrary() = default;
    static AsReaderGunLibrary& shared();

    // The accessory for the gun model, whose notifications go to the observer.
    virtual std::shared_ptr<AsReaderGunAccessory> makeAccessory(const QString& model,
                                                                AsReaderGunListener* observer) = 0;
};
