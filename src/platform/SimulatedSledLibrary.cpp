/*
 * Simulates a sled scanner library whose scanners keep what is written to them and send reads on
 * request. A settings, open or claim call first asks takeFailure whether its step was set to fail,
 * and touches SimulatedSledState only when it was not. Attaching, detaching and the send calls run
 * through onMain, look up or create a scanner and pass callbacks to callLater. Scanners are held
 * by shared pointer, here and in queued callbacks, while listeners are held by QPointer and may go
 * at any time.
 */
#include "platform/SimulatedSledLibrary.h"

#include "core/Logging.h"
#include "core/MainThread.h"

namespace {

struct StepName {
    SledStep step;
    const char* name;
};

// Read in both directions, by sledStepName and sledStepNamed. A step without a row here has an
// empty name and cannot be asked for by name.
constexpr StepName stepNames[] = {
    {SledStep::Claim, "claim"},
    {SledStep::ReadBluetoothSettings, "read-bluetooth"},
    {SledStep::WriteBluetoothSettings, "write-bluetooth"},
    {SledStep::ReadParameters, "read-parameters"},
    {SledStep::WriteParameters, "write-parameters"},
    {SledStep::ReadBarcodeSettings, "read-barcode-settings"},
    {SledStep::WriteBarcodeSettings, "write-barcode-settings"},
    {SledStep::OpenBarcodeReader, "open-barcode"},
    {SledStep::CloseBarcodeReader, "close-barcode"},
    {SledStep::ReadRfidSettings, "read-rfid-settings"},
    {SledStep::WriteRfidSettings, "write-rfid-settings"},
    {SledStep::OpenInventory, "open-inventory"},
    {SledStep::OpenTagMemoryRead, "open-tag-read"},
    {SledStep::CloseRfidReader, "close-rfid"},
};

// Driving calls do their work on the main thread, where the service reads the same state.
template <typename Work> auto onMain(Work work) -> decltype(work()) {
    if (isMainThread())
        return work();
    // The answer is made before the work runs, so the work must return a default-constructible
    // value and not void; attach and reset return true for this reason alone. Waiting also keeps
    // the work's by-reference captures valid.
    decltype(work()) answer{};
    runOnMainAndWait([&] { answer = work(); });
    return answer;
}

template <typename Settings>
SledRead<Settings> readUnless(SimulatedSledLibrary& library, SledStep step, const Settings& settings) {
    // takeFailure uses the failure up, so the same read succeeds the next time. A failing read
    // hands back default settings, not the stored ones.
    if (SledFailure failure = library.takeFailure(step))
        return {Settings{}, failure};
    return {settings, std::nullopt};
}

template <typename Settings>
SledFailure writeUnless(SimulatedSledLibrary& library, SledStep step, Settings& into,
                        const Settings& settings) {
    // Checked before the assignment, so a failed write leaves the earlier settings in place.
    if (SledFailure failure = library.takeFailure(step))
        return failure;
    into = settings;
    return std::nullopt;
}

class BarcodeReader : public SledBarcodeReader {
public:
    // Keeps a plain reference, since the scanner owns this reader and a shared pointer back would
    // keep both alive for good. A reader must therefore not be used after its scanner is gone.
    explicit BarcodeReader(SimulatedSledScanner& scanner) : scanner_(scanner) {}

    SledRead<SledBarcodeSettings> getSettings() override {
        return readUnless(scanner_.library, SledStep::ReadBarcodeSettings, scanner_.state.barcode);
    }
    SledFailure setSettings(const SledBarcodeSettings& settings) override {
        return writeUnless(scanner_.library, SledStep::WriteBarcodeSettings, scanner_.state.barcode,
                           settings);
    }
    void setDataDelegate(SledListener* delegate) override { scanner_.barcodeDelegate = delegate; }
    SledFailure openReader() override { return switchTo(SledStep::OpenBarcodeReader, true); }
    SledFailure close() override { return switchTo(SledStep::CloseBarcodeReader, false); }

private:
    SledFailure switchTo(SledStep step, bool open) {
        if (SledFailure failure = scanner_.library.takeFailure(step))
            return failure;
        scanner_.state.barcodeOpen = open;
        // Counts successful opens and is not lowered by closing: open, close, open leaves 2, while
        // barcodeOpen is true.
        scanner_.state.barcodeOpens += open ? 1 : 0;
        return std::nullopt;
    }

    SimulatedSledScanner& scanner_;
};

class RfidReader : public SledRfidReader {
public:
    explicit RfidReader(SimulatedSledScanner& scanner) : scanner_(scanner) {}

    SledRead<SledRfidSettings> getSettings() override {
        return readUnless(scanner_.library, SledStep::ReadRfidSettings, scanner_.state.rfid);
    }
    SledFailure setSettings(const SledRfidSettings& settings) override {
        return writeUnless(scanner_.library, SledStep::WriteRfidSettings, scanner_.state.rfid, settings);
    }
    void setDataDelegate(SledListener* delegate) override { scanner_.rfidDelegate = delegate; }
    SledFailure openInventory() override {
        return switchTo(SledStep::OpenInventory, SimulatedSledState::RfidOpen::Inventory);
    }
    SledFailure openTagMemoryRead(const SledTagMemoryRead& read) override {
        // The requested read is kept only once the switch has succeeded; on failure both the open
        // mode and the last read stay as they were.
        if (SledFailure failure =
                switchTo(SledStep::OpenTagMemoryRead, SimulatedSledState::RfidOpen::TagMemoryRead))
            return failure;
        scanner_.state.lastTagMemoryRead = read;
        return std::nullopt;
    }
    SledFailure close() override {
        return switchTo(SledStep::CloseRfidReader, SimulatedSledState::RfidOpen::None);
    }

private:
    SledFailure switchTo(SledStep step, SimulatedSledState::RfidOpen open) {
        if (SledFailure failure = scanner_.library.takeFailure(step))
            return failure;
        scanner_.state.rfidOpen = open;
        return std::nullopt;
    }

    SimulatedSledScanner& scanner_;
};

// Queues a callback to a listener that may be gone by the time it runs.
template <typename Call> void callLater(const QPointer<SledListener>& listener, Call call) {
    // The QPointer is copied into the call and tested when it runs, so a listener destroyed in the
    // meantime is skipped. A null delegate is dropped the same way.
    runOnMain([listener, call] {
        if (listener)
            call(listener.data());
    });
}

} // namespace

QString sledStepName(SledStep step) {
    for (const StepName& entry : stepNames)
        if (entry.step == step)
            return QString::fromLatin1(entry.name);
    return QString();
}

std::optional<SledStep> sledStepNamed(const QString& name) {
    for (const StepName& entry : stepNames)
        if (name == QLatin1String(entry.name))
            return entry.step;
    return std::nullopt;
}

SledManager& SledManager::shared() {
    return *SimulatedSledLibrary::getInstance();
}

// The readers are given *this while the scanner is still being built, which works because their
// constructors only store the reference.
SimulatedSledScanner::SimulatedSledScanner(SimulatedSledLibrary& owner, const QString& model)
    : library(owner), model_(model), barcodeReader_(std::make_shared<BarcodeReader>(*this)),
      rfidReader_(std::make_shared<RfidReader>(*this)) {}

SledFailure SimulatedSledScanner::claim() {
    if (SledFailure failure = library.takeFailure(SledStep::Claim))
        return failure;
    state.claimed = true;
    return std::nullopt;
}

SledRead<SledBluetoothSettings> SimulatedSledScanner::getBluetoothSettings() {
    return readUnless(library, SledStep::ReadBluetoothSettings, state.bluetooth);
}

SledFailure SimulatedSledScanner::setBluetoothSettings(const SledBluetoothSettings& settings) {
    return writeUnless(library, SledStep::WriteBluetoothSettings, state.bluetooth, settings);
}

SledRead<SledParameters> SimulatedSledScanner::getParameters() {
    return readUnless(library, SledStep::ReadParameters, state.parameters);
}

SledFailure SimulatedSledScanner::setParameters(const SledParameters& parameters) {
    return writeUnless(library, SledStep::WriteParameters, state.parameters, parameters);
}

std::shared_ptr<SledBarcodeReader> SimulatedSledScanner::barcodeReader() {
    return barcodeReader_;
}

std::shared_ptr<SledRfidReader> SimulatedSledScanner::rfidReader() {
    return rfidReader_;
}

void SimulatedSledScanner::addStatusListener(SledListener* listener) {
    // A listener added twice would otherwise be called twice for one status.
    if (!statusListeners.contains(listener))
        statusListeners.append(listener);
}

void SimulatedSledScanner::removeStatusListener(SledListener* listener) {
    statusListeners.removeAll(listener);
}

SimulatedSledLibrary* SimulatedSledLibrary::getInstance() {
    static SimulatedSledLibrary instance;
    return &instance;
}

QList<std::shared_ptr<SledScanner>> SimulatedSledLibrary::attachedScanners() const {
    return {scanners_.cbegin(), scanners_.cend()};
}

void SimulatedSledLibrary::addAcceptListener(SledListener* listener) {
    if (!acceptListeners_.contains(listener))
        acceptListeners_.append(listener);
}

void SimulatedSledLibrary::removeAcceptListener(SledListener* listener) {
    acceptListeners_.removeAll(listener);
}

void SimulatedSledLibrary::attach(const QString& model) {
    onMain([&] {
        auto scanner = std::make_shared<SimulatedSledScanner>(*this, model);
        scanners_.append(scanner);
        // A scanner attached while not accepting is in the list but is not announced later, as
        // startAccept only sets the flag. The queued call holds the shared pointer, so the raw
        // pointer it passes is valid while the listener runs.
        if (accepting_)
            for (const QPointer<SledListener>& listener : std::as_const(acceptListeners_))
                callLater(listener, [scanner](SledListener* l) { l->OnScannerAppeared(scanner.get()); });
        return true;
    });
}

bool SimulatedSledLibrary::detach(int position) {
    return onMain([&] {
        const std::shared_ptr<SimulatedSledScanner> scanner = scannerAt(position);
        if (!scanner)
            return false;
        // Taken out before the callbacks are queued, so listeners no longer find it in
        // attachedScanners; the captured pointer keeps it alive for them. Later scanners move up:
        // after detaching position 1, the former position 2 is position 1.
        scanners_.removeOne(scanner);
        for (const QPointer<SledListener>& listener : std::as_const(scanner->statusListeners))
            callLater(listener, [scanner](SledListener* l) { l->OnScannerStatusChanged(scanner.get(), 2); });
        return true;
    });
}

std::optional<QString> SimulatedSledLibrary::sendStatus(int status) {
    return onMain([&]() -> std::optional<QString> {
        const std::shared_ptr<SimulatedSledScanner> scanner = scannerInUse();
        if (!scanner)
            return QStringLiteral("no scanner attached");
        // Only reports the number and changes no state: a status of 2 sent here leaves the scanner
        // attached, unlike detach.
        for (const QPointer<SledListener>& listener : std::as_const(scanner->statusListeners))
            callLater(listener, [scanner, status](SledListener* l) {
                l->OnScannerStatusChanged(scanner.get(), status);
            });
        return std::nullopt;
    });
}

std::optional<QString> SimulatedSledLibrary::sendBarcodes(const QList<SledBarcodeRecord>& records) {
    return onMain([&]() -> std::optional<QString> {
        const std::shared_ptr<SimulatedSledScanner> scanner = scannerInUse();
        // Openness alone decides the answer. With the reader open but no delegate set, the call
        // answers no error and callLater drops the records.
        if (!scanner || !scanner->state.barcodeOpen)
            return QStringLiteral("barcode reader not open");
        callLater(scanner->barcodeDelegate,
                  [scanner, records](SledListener* l) { l->OnBarcodeDataReceived(scanner.get(), records); });
        return std::nullopt;
    });
}

std::optional<QString> SimulatedSledLibrary::sendTags(const QList<SledTagRecord>& records) {
    return onMain([&]() -> std::optional<QString> {
        const std::shared_ptr<SimulatedSledScanner> scanner = scannerInUse();
        if (!scanner || scanner->state.rfidOpen == SimulatedSledState::RfidOpen::None)
            return QStringLiteral("RFID reader not open");
        callLater(scanner->rfidDelegate,
                  [scanner, records](SledListener* l) { l->OnRFIDDataReceived(scanner.get(), records); });
        return std::nullopt;
    });
}

void SimulatedSledLibrary::failAt(SledStep step) {
    onMain([&] { return failing_.insert(step).second; });
}

std::shared_ptr<SimulatedSledScanner> SimulatedSledLibrary::scannerInUse() const {
    // With several claimed, the one attached first wins. With none attached, value(0) gives a null
    // pointer, which the send calls test for.
    for (const auto& scanner : scanners_)
        if (scanner->state.claimed)
            return scanner;
    return scanners_.value(0);
}

std::shared_ptr<SimulatedSledScanner> SimulatedSledLibrary::scannerAt(int position) const {
    // Position 1 is index 0. Zero and negative positions are turned away here, and value() gives
    // null past the end: with two scanners, 3 gives null.
    return position >= 1 ? scanners_.value(position - 1) : nullptr;
}

void SimulatedSledLibrary::reset() {
    onMain([&] {
        scanners_.clear();
        acceptListeners_.clear();
        failing_.clear();
        accepting_ = false;
        return true;
    });
}

SledFailure SimulatedSledLibrary::takeFailure(SledStep step) {
    // erase tells whether the step was set and clears it in the same move, so one failAt causes
    // one failure.
    if (failing_.erase(step) == 0)
        return std::nullopt;
    qCInfo(lcPlatform) << "simulated sled: the step" << sledStepName(step) << "fails as asked";
    return SledError{step, QStringLiteral("simulated failure of ") + sledStepName(step)};
}
