#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariantMap>
#include <QtGlobal>

#include <functional>
#include <memory>
#include <optional>

// The TEC UF-2200/UF-3000 reader library as its callers use it: one suite object for the process
// that opens the library for a model, lists and claims readers, reads tags and barcodes, writes tag
// IDs and takes the reader's RFID settings, and the tag-search object that steps the read power by
// the signal it sees. Result codes are 32-bit, 0 meaning success. Handlers and search reports may
// come on a thread of the library's own.

using TecResult = qint32;

// The two reader models the library is opened for.
inline const QString tecModelUF2200 = QStringLiteral("UF-2200");
inline const QString tecModelUF3000 = QStringLiteral("UF-3000");

// Connection states the claim's handler reports.
inline constexpr int tecStateConnected = 1;
inline constexpr int tecStateLost = 2;

// A barcode record carries these two keys; a tag report's keys are the tag IDs.
inline const QString tecBarcodeTypeKey = QStringLiteral("Type");
inline const QString tecBarcodeDataKey = QStringLiteral("Barcode");

class TecReaderSuite;

// What the search object receives besides the power limits: fixed values and the page's
// "RFID.SEARCH_CONFIG".
struct TecSearchSettings {
    int logLevel = 1;
    bool consoleLogging = true;
    bool fileLogging = true;
    int frequency = -1;
    QList<int> automaticFrequencyList;
    int sessionId = 0;
    float volume = 1.0F;
    int readWriteTimeout = 10000;
    int q = 4;
    int continuitySuccessCount = 1;
    int continuityEndSuccessCount = 3;
    int continuityLostCount = 3;
    int limitRiseIncrement = 3;
    bool vibration = false;

    bool operator==(const TecSearchSettings&) const = default;
};

// Receiver of a search's reports; the search holds it until it is cleared.
class TecTagSearchDelegate {
public:
    virtual ~TecTagSearchDelegate() = default;
    virtual void rssiEvent(int rssi, float power, float directionDisplacement) = 0;
    virtual void findSignal() {}
    virtual void rssiRawEvent(int /*rssi*/, float /*power*/, float /*direction*/) {}
};

// The tag-search library's search object: finds one tag by its EPC with the suite's reader.
class TecTagSearch {
public:
    // Nothing when the step succeeded, else the error's description.
    using ErrorCompletion = std::function<void(const std::optional<QString>& error)>;
    using TriggerHandler = std::function<void()>;

    virtual ~TecTagSearch() = default;
    // Null clears it; once this returns, the old delegate hears nothing more.
    virtual void setDelegate(TecTagSearchDelegate* delegate) = 0;
    virtual void applySettings(const TecSearchSettings& settings) = 0;
    virtual TecResult startSearch(ErrorCompletion completion, TecReaderSuite* suite, int offset,
                                  const QString& epc, int startPower, int findPower, TriggerHandler triggerOn,
                                  TriggerHandler triggerOff) = 0;
    virtual void stopSearch(ErrorCompletion completion) = 0;
};

class TecReaderSuite {
public:
    using ResultHandler = std::function<void(TecResult result)>;
    using StateHandler = std::function<void(int state)>;
    // The tag IDs read since the last report, as the keys of the map.
    using TagHandler = std::function<void(const QVariantMap& tags)>;
    // A record, or an error code with an empty record.
    using BarcodeHandler = std::function<void(const QVariantMap& record, TecResult error)>;
    using Completion = std::function<void()>;

    virtual ~TecReaderSuite() = default;

    // Link.
    virtual TecResult open(const QString& model) = 0;
    virtual TecResult close() = 0;
    // A one-entry dictionary: "LogLevel" or "ZeroFire" and its value.
    virtual TecResult setOption(const QVariantMap& option) = 0;
    // Fills the list with the names of the readers that can be claimed.
    virtual void getBluetoothList(QStringList& list) = 0;
    virtual TecResult startBleDeviceScan() = 0;
    virtual TecResult stopBleDeviceScan() = 0;
    virtual bool isClaimed() = 0;
    virtual TecResult releaseDevice() = 0;
    // Non-zero: refused at once. Otherwise the handler later reports a connection state.
    virtual TecResult claimDevice(const QString& name, StateHandler onState) = 0;
    virtual TecResult setDeviceEnabled(bool enabled) = 0;
    virtual bool isScannerAvailable() = 0;
    virtual bool isTagReadModeAvailable() = 0;
    virtual TecResult checkModel(ResultHandler onResult) = 0;
    virtual TecResult setRfidTriggerSwitchMode(int mode, ResultHandler onResult) = 0;
    virtual TecResult setBarcodeTriggerSwitchMode(int mode, ResultHandler onResult) = 0;

    // Reading.
    virtual TecResult setDataEventEnabled(bool enabled) = 0;
    virtual TecResult startReadTags(const QByteArray& filter, int filterMask, qint32 timeout,
                                    TagHandler onTags, ResultHandler onError) = 0;
    virtual TecResult startReadBarcode(BarcodeHandler onRecord) = 0;
    virtual TecResult stopReadTags(Completion completion) = 0;
    virtual TecResult stopReadBarcode(Completion completion) = 0;

    // RFID settings of the claimed reader.
    virtual TecResult setFrequency(int number, const QList<int>& automaticList) = 0;
    virtual TecResult setPower(int power) = 0;
    virtual TecResult setQValue(int q) = 0;
    virtual TecResult setSessionID(int session) = 0;
    virtual TecResult setTagReadMode(int tagSpeed, int millerSubCarrier) = 0;
    virtual TecResult saveMemory() = 0;

    // Writes a new ID over the tag whose ID is given.
    virtual TecResult writeTagID(const QString& currentId, const QString& newId, int startWord,
                                 qint32 timeout, quint32 password, ResultHandler onResult) = 0;

    virtual std::shared_ptr<TecTagSearch> makeTagSearch() = 0;
};
