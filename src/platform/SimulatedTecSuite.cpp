/*
 * Simulates a tag reader library: its user's calls are answered from values set by the driving
 * side, and its handlers run on the suite's own thread. A recorded call goes into calls_ first,
 * and any change of state follows under mutex_; record locks mutex_ itself, so it runs before the
 * caller's own lock. Claiming a reader comes before reading tags or barcodes and before settings,
 * and the handlers stored on the way are what loseReader, sendTags and sendBarcode queue with
 * deliver. A search lives in its own object, which the suite knows only by a weak pointer.
 */
#include "platform/SimulatedTecSuite.h"

#include "core/FatalErrorHandler.h"
#include "core/Logging.h"
#include "core/MainThread.h"

#include <QCoreApplication>
#include <QMutexLocker>
#include <QSemaphore>

// The search object: its delegate is guarded, so that clearing it ends every report to it.
class SimulatedTecTagSearch : public TecTagSearch,
                              public std::enable_shared_from_this<SimulatedTecTagSearch> {
public:
    explicit SimulatedTecTagSearch(SimulatedTecSuite& suite) : suite_(suite) {}

    void setDelegate(TecTagSearchDelegate* delegate) override {
        suite_.record(QStringLiteral("search.setDelegate"), {delegate != nullptr});
        // reportRssi holds this mutex while it calls the delegate, so this waits for a running
        // report, and no report reaches the old delegate afterwards. The mutex is not recursive: a
        // delegate must not call setDelegate from inside rssiEvent.
        QMutexLocker lock(&delegateMutex_);
        delegate_ = delegate;
    }

    void applySettings(const TecSearchSettings& settings) override {
        suite_.record(QStringLiteral("search.applySettings"),
                      {settings.q, settings.continuitySuccessCount, settings.continuityEndSuccessCount,
                       settings.continuityLostCount, settings.limitRiseIncrement, settings.vibration});
        QMutexLocker lock(&suite_.mutex_);
        suite_.searchSettings_ = settings;
    }

    TecResult startSearch(ErrorCompletion completion, TecReaderSuite* suite, int offset, const QString& epc,
                          int startPower, int findPower, TriggerHandler triggerOn,
                          TriggerHandler triggerOff) override {
        suite_.record(QStringLiteral("search.start"), {suite == &suite_, offset, epc, startPower, findPower});
        QMutexLocker lock(&suite_.mutex_);
        // A refused start arms nothing and never calls the completion; the result is the only
        // answer. With a start result of 0 the search is armed even when a completion error is
        // set, and the error arrives through the completion.
        if (suite_.answers_.searchStart != 0)
            return suite_.answers_.searchStart;
        suite_.search_ = {weak_from_this(), std::move(triggerOn), std::move(triggerOff)};
        const std::optional<QString> error = suite_.answers_.searchCompletionError;
        suite_.deliver([completion = std::move(completion), error] { completion(error); });
        return 0;
    }

    void stopSearch(ErrorCompletion completion) override {
        suite_.record(QStringLiteral("search.stop"));
        QMutexLocker lock(&suite_.mutex_);
        // Only the armed search disarms itself: stopping an older one leaves a newer search
        // running. The completion is queued either way.
        if (suite_.search_.object.lock().get() == this)
            suite_.search_ = {};
        suite_.deliver([completion = std::move(completion)] { completion(std::nullopt); });
    }

    void reportRssi(int rssi, float power, float direction) {
        QMutexLocker lock(&delegateMutex_);
        if (delegate_)
            delegate_->rssiEvent(rssi, power, direction);
    }

private:
    SimulatedTecSuite& suite_;
    QMutex delegateMutex_;
    TecTagSearchDelegate* delegate_ = nullptr;
};

SimulatedTecSuite* SimulatedTecSuite::getInstance() {
    // Never deleted, so its destructor does not run during static destruction; the thread is ended
    // by the aboutToQuit connection instead.
    static SimulatedTecSuite* instance = new SimulatedTecSuite();
    return instance;
}

SimulatedTecSuite::SimulatedTecSuite() : context_(new QObject) {
    thread_.setObjectName(QStringLiteral("tec-library"));
    context_->moveToThread(&thread_);
    connect(&thread_, &QThread::finished, context_, &QObject::deleteLater);
    FatalErrorHandler::coverWhenStarted(thread_);
    thread_.start();
    if (QCoreApplication* app = QCoreApplication::instance())
        connect(app, &QCoreApplication::aboutToQuit, this, [this] {
            thread_.quit();
            thread_.wait();
        });
}

SimulatedTecSuite::~SimulatedTecSuite() {
    thread_.quit();
    thread_.wait();
}

void SimulatedTecSuite::record(const QString& name, const QVariantList& arguments) {
    qCDebug(lcDevices) << "TEC library:" << name << arguments;
    QMutexLocker lock(&mutex_);
    calls_.append({name, arguments});
}

void SimulatedTecSuite::deliver(std::function<void()> fn) {
    // Once the thread has finished, context_ is deleted and must not be used as a target.
    if (!thread_.isRunning()) {
        qCWarning(lcDevices) << "TEC library thread has ended; a handler is dropped";
        return;
    }
    // Queued even when called on the library thread, so a handler does not run inside the call
    // that caused it, or under the mutex_ held there. Handlers run one at a time in the order
    // queued.
    QMetaObject::invokeMethod(context_, std::move(fn), Qt::QueuedConnection);
}

void SimulatedTecSuite::drain() {
    if (!thread_.isRunning())
        return;
    // The queue keeps its order, so the release runs after the handlers queued before it. Do not
    // call this on the library thread or while holding mutex_: the release, or a handler in front
    // of it that needs mutex_, could then never run.
    QSemaphore done;
    QMetaObject::invokeMethod(
        context_, [&done] { done.release(); }, Qt::QueuedConnection);
    done.acquire();
}

void SimulatedTecSuite::reset() {
    // Runs before the lock, since a pending handler may itself call the suite and need mutex_.
    // Handlers already queued thus finish before the state is cleared.
    drain();
    QMutexLocker lock(&mutex_);
    calls_.clear();
    paired_.clear();
    bleReaders_.clear();
    waitingToPair_.clear();
    readers_.clear();
    answers_ = {};
    opened_.clear();
    claimed_.clear();
    bleScanning_ = false;
    stateHandler_ = {};
    tagHandler_ = {};
    barcodeHandler_ = {};
    settings_ = {};
    searchSettings_.reset();
    search_ = {};
}

// Driving.

void SimulatedTecSuite::pair(const QString& name) {
    QMutexLocker lock(&mutex_);
    if (!paired_.contains(name))
        paired_.append(name);
}

void SimulatedTecSuite::addBleReader(const QString& name) {
    QMutexLocker lock(&mutex_);
    if (!bleReaders_.contains(name))
        bleReaders_.append(name);
}

void SimulatedTecSuite::holdForPairing(const QString& name) {
    QMutexLocker lock(&mutex_);
    if (!waitingToPair_.contains(name))
        waitingToPair_.append(name);
}

void SimulatedTecSuite::setClaimOutcome(const QString& name, TecClaimOutcome outcome, TecResult refusal) {
    QMutexLocker lock(&mutex_);
    // Stored under the full reader name, because claimDevice looks it up by the name readerNamed
    // found; an outcome set under the serial number is not found for a longer name. The refusal
    // counts only with TecClaimOutcome::Refuse.
    readers_[name] = {outcome, refusal};
}

void SimulatedTecSuite::setCapabilities(bool scanner, bool tagReadMode) {
    QMutexLocker lock(&mutex_);
    answers_.scanner = scanner;
    answers_.tagReadMode = tagReadMode;
}

void SimulatedTecSuite::setModelCheckResult(TecResult result) {
    QMutexLocker lock(&mutex_);
    answers_.modelCheck = result;
}

void SimulatedTecSuite::setTriggerModeResult(TecResult result) {
    QMutexLocker lock(&mutex_);
    answers_.triggerMode = result;
}

void SimulatedTecSuite::setSettingsResult(TecResult result) {
    QMutexLocker lock(&mutex_);
    answers_.settings = result;
}

void SimulatedTecSuite::setSearchStartResult(TecResult result,
                                             const std::optional<QString>& completionError) {
    QMutexLocker lock(&mutex_);
    answers_.searchStart = result;
    answers_.searchCompletionError = completionError;
}

std::optional<QString> SimulatedTecSuite::loseReader() {
    QMutexLocker lock(&mutex_);
    // claimed_ is cleared below but stateHandler_ is kept, so a second call is turned away here by
    // the empty name.
    if (claimed_.isEmpty() || !stateHandler_)
        return QStringLiteral("no reader is claimed");
    claimed_.clear();
    tagHandler_ = {};
    barcodeHandler_ = {};
    deliver([handler = stateHandler_] { handler(tecStateLost); });
    return std::nullopt;
}

std::optional<QString> SimulatedTecSuite::sendTags(const QStringList& ids) {
    QMutexLocker lock(&mutex_);
    if (!tagHandler_)
        return QStringLiteral("no tag reading runs");
    // A map keyed by id, so duplicates merge and the order is by key: B, A, B is reported as A, B.
    // The values are invalid variants; only the keys carry information.
    QVariantMap report;
    for (const QString& id : ids)
        report.insert(id, QVariant());
    deliver([handler = tagHandler_, report] { handler(report); });
    return std::nullopt;
}

std::optional<QString> SimulatedTecSuite::sendBarcode(const QVariantMap& record) {
    QMutexLocker lock(&mutex_);
    if (!barcodeHandler_)
        return QStringLiteral("no barcode reading runs");
    deliver([handler = barcodeHandler_, record] { handler(record, 0); });
    return std::nullopt;
}

std::optional<QString> SimulatedTecSuite::sendTrigger(bool on) {
    QMutexLocker lock(&mutex_);
    const TecTagSearch::TriggerHandler& handler = on ? search_.triggerOn : search_.triggerOff;
    // A search dropped without stopSearch leaves its handlers in search_, so the weak pointer is
    // tested as well as the handler.
    if (search_.object.expired() || !handler)
        return QStringLiteral("no search is armed");
    deliver(handler);
    return std::nullopt;
}

std::optional<QString> SimulatedTecSuite::sendRssi(int rssi, float power, float direction) {
    QMutexLocker lock(&mutex_);
    std::shared_ptr<SimulatedTecTagSearch> search = search_.object.lock();
    if (!search)
        return QStringLiteral("no search is armed");
    // The captured pointer keeps the search alive until the report has run; whether a delegate is
    // still set is decided then.
    deliver([search, rssi, power, direction] { search->reportRssi(rssi, power, direction); });
    return std::nullopt;
}

void SimulatedTecSuite::showBluetoothAccessoryPicker(
    std::function<void(const std::optional<QString>& error)> completion) {
    record(QStringLiteral("showBluetoothAccessoryPicker"));
    std::optional<QString> error;
    {
        // This block frees mutex_ before the completion is handed over, so the completion can call
        // the suite again. Unlike the library's handlers, it goes to the main thread.
        QMutexLocker lock(&mutex_);
        if (waitingToPair_.isEmpty())
            error = QStringLiteral("the accessory picker was cancelled");
        for (const QString& name : std::as_const(waitingToPair_))
            if (!paired_.contains(name))
                paired_.append(name);
        waitingToPair_.clear();
    }
    runOnMain([completion = std::move(completion), error] { completion(error); });
}

QList<SimulatedTecCall> SimulatedTecSuite::calls() const {
    QMutexLocker lock(&mutex_);
    return calls_;
}

QStringList SimulatedTecSuite::callNames() const {
    QStringList names;
    for (const SimulatedTecCall& call : calls())
        names.append(call.name);
    return names;
}

SimulatedTecReaderSettings SimulatedTecSuite::readerSettings() const {
    QMutexLocker lock(&mutex_);
    return settings_;
}

QString SimulatedTecSuite::claimedReader() const {
    QMutexLocker lock(&mutex_);
    return claimed_;
}

QString SimulatedTecSuite::openedModel() const {
    QMutexLocker lock(&mutex_);
    return opened_;
}

std::optional<TecSearchSettings> SimulatedTecSuite::searchSettings() const {
    QMutexLocker lock(&mutex_);
    return searchSettings_;
}

// The suite.

TecResult SimulatedTecSuite::open(const QString& model) {
    record(QStringLiteral("open"), {model});
    QMutexLocker lock(&mutex_);
    opened_ = model;
    return 0;
}

TecResult SimulatedTecSuite::close() {
    record(QStringLiteral("close"));
    QMutexLocker lock(&mutex_);
    opened_.clear();
    claimed_.clear();
    bleScanning_ = false;
    return 0;
}

TecResult SimulatedTecSuite::setOption(const QVariantMap& option) {
    record(QStringLiteral("setOption"), {option});
    return 0;
}

// The library lists the readers of the model it is open for: for the UF-2200 those paired with the
// system, for the UF-3000 those its BLE scan has seen.
void SimulatedTecSuite::getBluetoothList(QStringList& list) {
    record(QStringLiteral("getBluetoothList"));
    QMutexLocker lock(&mutex_);
    // Appends, so entries already in the list stay; with any other model open, or none, it is left
    // as it came.
    if (opened_ == tecModelUF2200)
        list.append(paired_);
    else if (opened_ == tecModelUF3000)
        list.append(bleReaders_);
}

TecResult SimulatedTecSuite::startBleDeviceScan() {
    record(QStringLiteral("startBleDeviceScan"));
    QMutexLocker lock(&mutex_);
    bleScanning_ = true;
    return 0;
}

TecResult SimulatedTecSuite::stopBleDeviceScan() {
    record(QStringLiteral("stopBleDeviceScan"));
    QMutexLocker lock(&mutex_);
    bleScanning_ = false;
    return 0;
}

bool SimulatedTecSuite::isClaimed() {
    QMutexLocker lock(&mutex_);
    return !claimed_.isEmpty();
}

TecResult SimulatedTecSuite::releaseDevice() {
    record(QStringLiteral("releaseDevice"));
    QMutexLocker lock(&mutex_);
    claimed_.clear();
    stateHandler_ = {};
    tagHandler_ = {};
    barcodeHandler_ = {};
    return 0;
}

// A reader answers to its name and to the serial number its name starts with.
std::optional<QString> SimulatedTecSuite::readerNamed(const QString& name) const {
    // Paired readers are searched first and the first match wins. left() gives the whole name when
    // it is shorter than serialLength. The caller holds mutex_, as claimDevice does.
    for (const QString& reader : paired_ + bleReaders_)
        if (reader == name || reader.left(serialLength) == name)
            return reader;
    return std::nullopt;
}

TecResult SimulatedTecSuite::claimDevice(const QString& name, StateHandler onState) {
    record(QStringLiteral("claimDevice"), {name});
    QMutexLocker lock(&mutex_);
    const std::optional<QString> known = readerNamed(name);
    if (!known)
        return unknownReader;
    const Reader reader = readers_.value(*known);
    switch (reader.outcome) {
    case TecClaimOutcome::Refuse:
        return reader.refusal;
    case TecClaimOutcome::Silent:
        // The call succeeds but the handler is never called, as with a reader that does not
        // respond; nothing is claimed.
        return 0;
    case TecClaimOutcome::Lose:
        deliver([onState] { onState(tecStateLost); });
        return 0;
    case TecClaimOutcome::Connect:
        // The full name is kept even when the claim gave only the serial number. The handler is
        // stored as well as queued, so that loseReader can call it later.
        claimed_ = *known;
        stateHandler_ = onState;
        deliver([onState] { onState(tecStateConnected); });
        return 0;
    }
    return 0;
}

TecResult SimulatedTecSuite::setDeviceEnabled(bool enabled) {
    record(QStringLiteral("setDeviceEnabled"), {enabled});
    return 0;
}

bool SimulatedTecSuite::isScannerAvailable() {
    QMutexLocker lock(&mutex_);
    return answers_.scanner;
}

bool SimulatedTecSuite::isTagReadModeAvailable() {
    QMutexLocker lock(&mutex_);
    return answers_.tagReadMode;
}

TecResult SimulatedTecSuite::checkModel(ResultHandler onResult) {
    record(QStringLiteral("checkModel"));
    QMutexLocker lock(&mutex_);
    // The check's verdict comes only through the handler; the return value is 0 even when the
    // check fails.
    deliver([onResult, result = answers_.modelCheck] { onResult(result); });
    return 0;
}

TecResult SimulatedTecSuite::setRfidTriggerSwitchMode(int mode, ResultHandler onResult) {
    record(QStringLiteral("setRfidTriggerSwitchMode"), {mode});
    QMutexLocker lock(&mutex_);
    // The same result goes to the handler and to the caller, so a refused mode is reported twice.
    deliver([onResult, result = answers_.triggerMode] { onResult(result); });
    return answers_.triggerMode;
}

TecResult SimulatedTecSuite::setBarcodeTriggerSwitchMode(int mode, ResultHandler onResult) {
    record(QStringLiteral("setBarcodeTriggerSwitchMode"), {mode});
    QMutexLocker lock(&mutex_);
    deliver([onResult, result = answers_.triggerMode] { onResult(result); });
    return answers_.triggerMode;
}

TecResult SimulatedTecSuite::setDataEventEnabled(bool enabled) {
    record(QStringLiteral("setDataEventEnabled"), {enabled});
    return 0;
}

TecResult SimulatedTecSuite::startReadTags(const QByteArray& filter, int filterMask, qint32 timeout,
                                           TagHandler onTags, ResultHandler /*onError*/) {
    record(QStringLiteral("startReadTags"), {filter, filterMask, timeout});
    QMutexLocker lock(&mutex_);
    if (claimed_.isEmpty())
        return notClaimed;
    // Replaces the handler of an earlier start. Nothing is read by itself: the handler runs when
    // sendTags queues a report, until stopReadTags, releaseDevice, loseReader or reset clears it.
    tagHandler_ = std::move(onTags);
    return 0;
}

TecResult SimulatedTecSuite::startReadBarcode(BarcodeHandler onRecord) {
    record(QStringLiteral("startReadBarcode"));
    QMutexLocker lock(&mutex_);
    if (claimed_.isEmpty())
        return notClaimed;
    barcodeHandler_ = std::move(onRecord);
    return 0;
}

TecResult SimulatedTecSuite::stopReadTags(Completion completion) {
    record(QStringLiteral("stopReadTags"));
    QMutexLocker lock(&mutex_);
    // Cleared first, so sendTags is refused from now on. Reports already queued hold their own
    // copy of the handler and still run, ahead of the completion.
    tagHandler_ = {};
    deliver(std::move(completion));
    return 0;
}

TecResult SimulatedTecSuite::stopReadBarcode(Completion completion) {
    record(QStringLiteral("stopReadBarcode"));
    QMutexLocker lock(&mutex_);
    barcodeHandler_ = {};
    deliver(std::move(completion));
    return 0;
}

TecResult SimulatedTecSuite::settingsCall(const QString& name, const QVariantList& arguments,
                                          const std::function<void(SimulatedTecReaderSettings&)>& apply) {
    record(name, arguments);
    QMutexLocker lock(&mutex_);
    // A missing claim is tested before the set answer, so it wins when both apply. Either refusal
    // leaves settings_ unchanged, though the call is already recorded.
    if (claimed_.isEmpty())
        return notClaimed;
    if (answers_.settings != 0)
        return answers_.settings;
    // Runs at once, under mutex_, which is why the callers can capture their parameters by
    // reference.
    apply(settings_);
    return 0;
}

TecResult SimulatedTecSuite::setFrequency(int number, const QList<int>& automaticList) {
    QVariantList list;
    for (int channel : automaticList)
        list.append(channel);
    return settingsCall(QStringLiteral("setFrequency"), {number, list}, [&](SimulatedTecReaderSettings& s) {
        s.frequency = number;
        s.automaticFrequencyList = automaticList;
    });
}

TecResult SimulatedTecSuite::setPower(int power) {
    return settingsCall(QStringLiteral("setPower"), {power},
                        [&](SimulatedTecReaderSettings& s) { s.power = power; });
}

TecResult SimulatedTecSuite::setQValue(int q) {
    return settingsCall(QStringLiteral("setQValue"), {q}, [&](SimulatedTecReaderSettings& s) { s.q = q; });
}

TecResult SimulatedTecSuite::setSessionID(int session) {
    return settingsCall(QStringLiteral("setSessionID"), {session},
                        [&](SimulatedTecReaderSettings& s) { s.session = session; });
}

TecResult SimulatedTecSuite::setTagReadMode(int tagSpeed, int millerSubCarrier) {
    return settingsCall(QStringLiteral("setTagReadMode"), {tagSpeed, millerSubCarrier},
                        [&](SimulatedTecReaderSettings& s) {
                            s.tagSpeed = tagSpeed;
                            s.millerSubCarrier = millerSubCarrier;
                        });
}

TecResult SimulatedTecSuite::saveMemory() {
    return settingsCall(QStringLiteral("saveMemory"), {}, [](SimulatedTecReaderSettings& s) { ++s.saves; });
}

TecResult SimulatedTecSuite::writeTagID(const QString& currentId, const QString& newId, int startWord,
                                        qint32 timeout, quint32 password, ResultHandler onResult) {
    record(QStringLiteral("writeTagID"), {currentId, newId, startWord, timeout, password});
    QMutexLocker lock(&mutex_);
    // Does not use settingsCall, because the result has to reach the handler as well, refusals
    // included. With no reader claimed it is notClaimed, whatever the settings answer. No tag id
    // is stored.
    const TecResult result = claimed_.isEmpty() ? notClaimed : answers_.settings;
    deliver([onResult, result] { onResult(result); });
    return result;
}

std::shared_ptr<TecTagSearch> SimulatedTecSuite::makeTagSearch() {
    record(QStringLiteral("makeTagSearch"));
    // startSearch calls weak_from_this, which needs an object owned by a shared pointer; one built
    // otherwise would arm an expired pointer and count as no search.
    return std::make_shared<SimulatedTecTagSearch>(*this);
}
