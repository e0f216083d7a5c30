#pragma once

#include "platform/TecReaderSuite.h"

#include <QList>
#include <QMap>
#include <QMutex>
#include <QObject>
#include <QThread>
#include <QVariantList>

#include <functional>
#include <memory>
#include <optional>

class SimulatedTecTagSearch;

// How a simulated reader answers a claim.
enum class TecClaimOutcome {
    Connect, // state 1 later
    Lose,    // state 2 later
    Silent,  // never answers
    Refuse,  // a code at once
};

// One call made on the simulator, with its arguments.
struct SimulatedTecCall {
    QString name;
    QVariantList arguments;
};

// What the claimed reader holds from the settings calls.
struct SimulatedTecReaderSettings {
    int power = 0;
    int q = 0;
    int session = 0;
    int tagSpeed = 0;
    int millerSubCarrier = 0;
    int frequency = 0;
    QList<int> automaticFrequencyList;
    int saves = 0;
};

// The one TEC reader library there is here. Readers are paired by name (UF-2200), seen by the BLE
// scan (UF-3000) or held waiting for the accessory picker; whoever drives it (tests, the reader
// console) sets each reader's claim outcome and the library's answers, and sends tag reports,
// barcode records and the search's trigger and RSSI reports. Driving and suite calls may come from
// any thread; handlers and reports are called on the simulator's own thread. Every suite call is
// recorded.
class SimulatedTecSuite : public QObject, public TecReaderSuite {
public:
    static SimulatedTecSuite* getInstance();
    ~SimulatedTecSuite() override;

    // The code of a claim of a reader the library does not know.
    static constexpr TecResult unknownReader = 9;
    // The code of a reading or settings call without a claimed reader.
    static constexpr TecResult notClaimed = 8;
    // A reader's name starts with its serial number.
    static constexpr qsizetype serialLength = 12;

    void pair(const QString& name);
    void addBleReader(const QString& name);
    void holdForPairing(const QString& name);
    void setClaimOutcome(const QString& name, TecClaimOutcome outcome, TecResult refusal = 0);
    void setCapabilities(bool scanner, bool tagReadMode);
    void setModelCheckResult(TecResult result);
    void setTriggerModeResult(TecResult result);
    void setSettingsResult(TecResult result);
    void setSearchStartResult(TecResult result, const std::optional<QString>& completionError = {});

    // Each answers the reason when nothing could be sent.
    std::optional<QString> loseReader();
    std::optional<QString> sendTags(const QStringList& ids);
    std::optional<QString> sendBarcode(const QVariantMap& record);
    std::optional<QString> sendTrigger(bool on);
    std::optional<QString> sendRssi(int rssi, float power, float direction);

    // The system accessory picker: completes on the main thread with the readers held for pairing
    // (now paired), or with an error when none is held.
    void showBluetoothAccessoryPicker(std::function<void(const std::optional<QString>& error)> completion);

    QList<SimulatedTecCall> calls() const;
    QStringList callNames() const;
    SimulatedTecReaderSettings readerSettings() const;
    QString claimedReader() const;
    QString openedModel() const;
    std::optional<TecSearchSettings> searchSettings() const;
    // Waits until the simulator's thread has run what was handed to it before.
    void drain();
    void reset();

    TecResult open(const QString& model) override;
    TecResult close() override;
    TecResult setOption(const QVariantMap& option) override;
    void getBluetoothList(QStringList& list) override;
    TecResult startBleDeviceScan() override;
    TecResult stopBleDeviceScan() override;
    bool isClaimed() override;
    TecResult releaseDevice() override;
    TecResult claimDevice(const QString& name, StateHandler onState) override;
    TecResult setDeviceEnabled(bool enabled) override;
    bool isScannerAvailable() override;
    bool isTagReadModeAvailable() override;
    TecResult checkModel(ResultHandler onResult) override;
    TecResult setRfidTriggerSwitchMode(int mode, ResultHandler onResult) override;
    TecResult setBarcodeTriggerSwitchMode(int mode, ResultHandler onResult) override;
    TecResult setDataEventEnabled(bool enabled) override;
    TecResult startReadTags(const QByteArray& filter, int filterMask, qint32 timeout, TagHandler onTags,
                            ResultHandler onError) override;
    TecResult startReadBarcode(BarcodeHandler onRecord) override;
    TecResult stopReadTags(Completion completion) override;
    TecResult stopReadBarcode(Completion completion) override;
    TecResult setFrequency(int number, const QList<int>& automaticList) override;
    TecResult setPower(int power) override;
    TecResult setQValue(int q) override;
    TecResult setSessionID(int session) override;
    TecResult setTagReadMode(int tagSpeed, int millerSubCarrier) override;
    TecResult saveMemory() override;
    TecResult writeTagID(const QString& currentId, const QString& newId, int startWord, qint32 timeout,
                         quint32 password, ResultHandler onResult) override;
    std::shared_ptr<TecTagSearch> makeTagSearch() override;

private:
    friend class SimulatedTecTagSearch;
    struct Reader {
        TecClaimOutcome outcome = TecClaimOutcome::Connect;
        TecResult refusal = 0;
    };
    struct Answers {
        bool scanner = false;
        bool tagReadMode = false;
        TecResult modelCheck = 0;
        TecResult triggerMode = 0;
        TecResult settings = 0;
        TecResult searchStart = 0;
        std::optional<QString> searchCompletionError;
    };
    struct Search {
        std::weak_ptr<SimulatedTecTagSearch> object;
        TecTagSearch::TriggerHandler triggerOn;
        TecTagSearch::TriggerHandler triggerOff;
    };

    SimulatedTecSuite();

    void record(const QString& name, const QVariantList& arguments = {});
    // Runs fn on the simulator's thread.
    void deliver(std::function<void()> fn);
    TecResult settingsCall(const QString& name, const QVariantList& arguments,
                           const std::function<void(SimulatedTecReaderSettings&)>& apply);
    std::optional<QString> readerNamed(const QString& name) const;

    mutable QMutex mutex_;
    QThread thread_;
    QObject* context_ = nullptr;
    QList<SimulatedTecCall> calls_;
    QStringList paired_;
    QStringList bleReaders_;
    QStringList waitingToPair_;
    QMap<QString, Reader> readers_;
    Answers answers_;
    QString opened_;
    QString claimed_;
    bool bleScanning_ = false;
    StateHandler stateHandler_;
    TagHandler tagHandler_;
    BarcodeHandler barcodeHandler_;
    SimulatedTecReaderSettings settings_;
    std::optional<TecSearchSettings> searchSettings_;
    Search search_;
};
