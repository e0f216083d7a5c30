#pragma once

#include "core/ProcessInstance.h"
#include "platform/AsReaderGunLibrary.h"

#include <QPointer>
#include <QStringList>

#include <optional>

struct Notification;

// Receiver of the gun's reads; an operation left as it is here is one the receiver does not take.
class AsReaderToolServiceDelegate {
public:
    virtual ~AsReaderToolServiceDelegate() = default;
    // The tag text without its protocol-control word.
    virtual void RfidreadTag(const QString& /*tag*/, float /*rssi*/, float /*phase*/, float /*frequency*/) {}
    virtual void BarcodeDetectBarcode(quint32 /*type*/, const QString& /*codeId*/,
                                      const QString& /*barcode*/) {}
    // The gun has connected and taken its settings; it reads nothing until it is given a mode.
    virtual void asReaderGunConnected() {}
};

// What the RFID settings record asks of the gun; a field the record does not carry, or a session
// outside 0..3, changes nothing.
struct AsReaderGunSettings {
    std::optional<int> powerGain;
    std::optional<int> q;
    // On: keep a list of the tags reported; off: drop it.
    std::optional<bool> sameTagFilter;
    std::optional<int> session;

    static AsReaderGunSettings fromRecord(const QString& record);
};

// The AsReader barcode and RFID gun: waits for the gun, applies the RFID settings record when it
// connects, switches it between barcode and RFID reading for the focused input, reads while the
// trigger is held and hands every read to its delegate. Library reports are taken on the main
// thread, where everything else runs.
class AsReaderToolService : public AsReaderGunListener {
public:
    static AsReaderToolService* getInstance();
    ~AsReaderToolService() override;

    static constexpr int modeNone = 0;
    static constexpr int modeRfid = 1;
    static constexpr int modeBarcode = 2;

    void AsrederInstall();
    void setScanMode(int mode);
    void ASRRfidConfig();
    // Switches the symbologies of the mask before its first ":" on and the others off.
    void setBarcodeProperty(const QString& mask);
    void BarcodeParam();
    void showAlert(const Notification& notification);
    // Whether the gun is connected.
    bool mAsReaderGUN() const;

    // The delegate must be an AsReaderToolServiceDelegate; it is held weakly.
    void setDelegate(QObject* delegate) { delegate_ = delegate; }
    QObject* delegate() const { return delegate_.data(); }

    void gunConnected() override;
    void gunDisconnected() override;
    bool onAsReaderTriggerKeyEvent(bool pressed) override;
    void readTag(const QString& tag, float rssi, float phase, float frequency) override;
    void detectBarcode(quint32 type, const QString& codeId, const QString& barcode) override;

    int mode = modeNone;
    std::shared_ptr<AsReaderGunAccessory> gun;
    std::shared_ptr<AsReaderGunReader> mReader;
    // The tags already reported while the same-tag filter is on.
    std::optional<QStringList> rfidArray;

private:
    friend class ProcessInstance<AsReaderToolService>;
    AsReaderToolService() = default;
    void triggerKey(bool pressed);
    void logReaderSettings(const char* when) const;
    AsReaderToolServiceDelegate* receiver() const;

    QPointer<QObject> delegate_;
};
