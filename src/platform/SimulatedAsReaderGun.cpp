/*
 * Simulates a barcode and RFID gun in memory: the accessory and reader objects are thin handles
 * that write into one shared SimulatedGunState. The library's user calls makeAccessory, then
 * createReader once the gun is connected, and its settings reach the state through set. The
 * driving side calls connectGun, trigger, barcode or tag, which post listener calls to the report
 * thread. A barcode gets through only after startDecode, and a tag only after startInventory.
 * mutex_ guards the state, the call list and both listener pointers; it is not recursive, so code
 * that holds it must not call state, record, change or set.
 */
#include "platform/SimulatedAsReaderGun.h"

#include "core/Logging.h"

namespace {

// The barcode parameters the simulated gun has, each switched on at first.
constexpr int gunBarcodeParams[] = {102, 109, 115, 119, 124, 129, 135, 139, 143,
                                    147, 152, 159, 163, 168, 175, 176, 226};

// Also the answer for a connected gun on which no reader has been created, since there is no
// delegate to report to.
const QString noGun = QStringLiteral("no gun connected");

// Keeps no settings of its own: getters read the gun's state afresh, so two readers of the same
// gun see each other's changes.
class SimulatedGunReader : public AsReaderGunReader {
public:
    explicit SimulatedGunReader(SimulatedAsReaderGun& gun) : gun_(gun) {}

    QString gunVersion() const override { return QStringLiteral("ASR-030D 1.0"); }
    QString firmwareVersion() const override { return QStringLiteral("FW 2.1"); }
    QStringList lbtChannels() const override { return {QStringLiteral("916.8"), QStringLiteral("918.0")}; }

    int scanMode() const override { return gun_.state().scanMode; }
    void setScanMode(int mode) override {
        set(QStringLiteral("setScanMode %1").arg(mode), [mode](SimulatedGunState& s) { s.scanMode = mode; });
    }
    bool setBarcodeMode(bool on, bool keyAction) override {
        set(QStringLiteral("setBarcodeMode %1 %2").arg(int(on)).arg(int(keyAction)),
            [=](SimulatedGunState& s) {
                s.barcodeMode = on;
                s.keyAction = keyAction;
            });
        return true;
    }
    void setContinuousMode(bool on) override {
        set(QStringLiteral("setContinuousMode %1").arg(int(on)),
            [on](SimulatedGunState& s) { s.continuousMode = on; });
    }
    void startInventory() override {
        set(QStringLiteral("startInventory"), [](SimulatedGunState& s) { s.inventoryRunning = true; });
    }
    void stopInventory() override {
        set(QStringLiteral("stopInventory"), [](SimulatedGunState& s) { s.inventoryRunning = false; });
    }
    void startDecode() override {
        set(QStringLiteral("startDecode"), [](SimulatedGunState& s) { s.decoding = true; });
    }
    // Once the flag is cleared, barcode refuses further reads until startDecode sets it again.
    void stopDecodeAndWait() override {
        set(QStringLiteral("stopDecodeAndWait"), [](SimulatedGunState& s) { s.decoding = false; });
    }

    int powerGain() const override { return gun_.state().powerGain; }
    void setPowerGain(int gain) override {
        set(QStringLiteral("setPowerGain %1").arg(gain),
            [gain](SimulatedGunState& s) { s.powerGain = gain; });
    }
    int qValue() const override { return gun_.state().qValue; }
    void setQValue(int q) override {
        set(QStringLiteral("setQValue %1").arg(q), [q](SimulatedGunState& s) { s.qValue = q; });
    }
    int inventorySession() const override { return gun_.state().inventorySession; }
    void setInventorySession(int session) override {
        set(QStringLiteral("setInventorySession %1").arg(session),
            [session](SimulatedGunState& s) { s.inventorySession = session; });
    }

    std::optional<AsReaderBarcodeParam> barcodeParam(int number) const override {
        // One copy serves both find and end; two calls to state() would give iterators of two
        // different maps.
        const SimulatedGunState state = gun_.state();
        const auto found = state.barcodeParams.find(number);
        if (found == state.barcodeParams.end())
            return std::nullopt;
        return AsReaderBarcodeParam{number, found->second};
    }
    // Only a number already in the map can be switched: 102 is stored and answers true, while 100
    // changes nothing and answers false. Both calls are recorded.
    bool setBarcodeParam(const AsReaderBarcodeParam& param) override {
        bool known = false;
        gun_.set(QStringLiteral("setBarcodeParam %1 %2").arg(param.number).arg(int(param.enabled)),
                 [&](SimulatedGunState& s) {
                     // The change runs before set returns, so writing to the local known by
                     // reference works.
                     known = s.barcodeParams.count(param.number) > 0;
                     if (known)
                         s.barcodeParams[param.number] = param.enabled;
                 });
        return known;
    }

private:
    // The change runs with the gun's mutex held, so it may touch only the state it is given;
    // calling back into the gun from it would deadlock.
    template <typename Change> void set(const QString& call, Change change) { gun_.set(call, change); }

    // The gun is a singleton that is not destroyed, so a reader may outlive the accessory that
    // made it.
    SimulatedAsReaderGun& gun_;
};

class SimulatedGunAccessory : public AsReaderGunAccessory {
public:
    explicit SimulatedGunAccessory(SimulatedAsReaderGun& gun) : gun_(gun) {}

    void setDeviceModel(const QString& model) override {
        gun_.set(QStringLiteral("setDeviceModel ") + model,
                 [&model](SimulatedGunState& s) { s.deviceModel = model; });
    }
    bool isConnected() const override { return gun_.state().connected; }
    // The delegate given here replaces the one before it and receives the trigger, barcode and tag
    // reports. Without a connected gun the call is still recorded, but the answer is null and the
    // delegate stays as it was.
    std::shared_ptr<AsReaderGunReader> createReader(AsReaderGunListener* delegate) override {
        gun_.record(QStringLiteral("createReader"));
        if (!isConnected())
            return nullptr;
        gun_.setDelegate(delegate);
        return std::make_shared<SimulatedGunReader>(gun_);
    }

private:
    SimulatedAsReaderGun& gun_;
};

} // namespace

AsReaderGunLibrary& AsReaderGunLibrary::shared() {
    return *SimulatedAsReaderGun::getInstance();
}

// A new state has an empty parameter map, so reset is needed here to fill in the numbers a gun
// knows.
SimulatedAsReaderGun::SimulatedAsReaderGun() {
    reset();
}

SimulatedAsReaderGun* SimulatedAsReaderGun::getInstance() {
    // Never destroyed: its report thread may still deliver while the process ends.
    static auto* instance = new SimulatedAsReaderGun;
    return instance;
}

std::shared_ptr<AsReaderGunAccessory> SimulatedAsReaderGun::makeAccessory(const QString& model,
                                                                          AsReaderGunListener* observer) {
    // record takes the mutex itself, so it has to come before the lock below.
    record(QStringLiteral("makeAccessory ") + model);
    QMutexLocker lock(&mutex_);
    observer_ = observer;
    // A gun that was connected before is reported as it connects.
    if (state_.connected)
        reports_.post([observer = observer_] {
            // The captured QPointer turns null when the listener is destroyed, and the report is
            // then dropped.
            if (observer)
                observer->gunConnected();
        });
    return std::make_shared<SimulatedGunAccessory>(*this);
}

// With no observer yet, the gun still counts as connected, and makeAccessory reports it later. No
// delegate is set here; that takes createReader.
void SimulatedAsReaderGun::connectGun() {
    // change locks the mutex itself and must finish before the lock below is taken.
    change([](SimulatedGunState& s) { s.connected = true; });
    QMutexLocker lock(&mutex_);
    const QPointer<AsReaderGunListener> observer = observer_;
    reports_.post([observer] {
        if (observer)
            observer->gunConnected();
    });
}

// Ends decoding and inventory with the connection but keeps the settings: a power gain of 250 is
// still 250 after reconnecting.
void SimulatedAsReaderGun::disconnectGun() {
    QMutexLocker lock(&mutex_);
    state_.connected = false;
    state_.inventoryRunning = false;
    state_.decoding = false;
    const QPointer<AsReaderGunListener> observer = observer_;
    // After a reconnect, reports answer noGun until createReader sets a delegate again. Reports
    // already posted hold their own copy of the pointer.
    delegate_ = nullptr;
    reports_.post([observer] {
        if (observer)
            observer->gunDisconnected();
    });
}

// Posts a call for the delegate that is set now, not the one set when it is delivered. An empty
// answer means the report was queued; drain waits for its delivery.
std::optional<QString> SimulatedAsReaderGun::report(std::function<void(AsReaderGunListener&)> call) {
    QMutexLocker lock(&mutex_);
    if (!state_.connected || !delegate_)
        return noGun;
    reports_.post([delegate = delegate_, call = std::move(call)] {
        if (delegate)
            call(*delegate);
    });
    return std::nullopt;
}

std::optional<QString> SimulatedAsReaderGun::trigger(bool pressed) {
    return report([pressed](AsReaderGunListener& delegate) {
        // The delegate's answer is only logged; it does not change what trigger returns.
        if (delegate.onAsReaderTriggerKeyEvent(pressed))
            qCInfo(lcPlatform) << "simulated gun: the trigger key left to the library";
    });
}

std::optional<QString> SimulatedAsReaderGun::barcode(quint32 type, const QString& text) {
    {
        // The lock ends with this block because report takes the same mutex. After disconnectGun
        // has cleared decoding, this reason is given before noGun can be.
        QMutexLocker lock(&mutex_);
        if (!state_.decoding)
            return QStringLiteral("the gun is not decoding");
    }
    return report(
        [type, text](AsReaderGunListener& delegate) { delegate.detectBarcode(type, QString(), text); });
}

std::optional<QString> SimulatedAsReaderGun::tag(const QString& hex, float rssi) {
    {
        QMutexLocker lock(&mutex_);
        // Inventory and decoding are separate flags, so a running decode does not let a tag
        // through.
        if (!state_.inventoryRunning)
            return QStringLiteral("the gun's inventory is not running");
    }
    return report([hex, rssi](AsReaderGunListener& delegate) { delegate.readTag(hex, rssi, 0, 0); });
}

void SimulatedAsReaderGun::setDelegate(AsReaderGunListener* delegate) {
    QMutexLocker lock(&mutex_);
    delegate_ = delegate;
}

void SimulatedAsReaderGun::reset() {
    // Draining comes before the lock because a report being delivered may call into the gun and
    // need the mutex. On the report thread itself, draining would wait for the very report that is
    // running.
    if (!reports_.isReportThread())
        reports_.drain();
    QMutexLocker lock(&mutex_);
    // Empties the parameter map along with the rest of the state, so the numbers must be filled in
    // afterwards.
    clearRecord();
    for (int number : gunBarcodeParams)
        state_.barcodeParams[number] = true;
    observer_ = nullptr;
    delegate_ = nullptr;
}
