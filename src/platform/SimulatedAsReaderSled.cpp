/*
 * Simulates an RFID and barcode sled in memory. Calls from the library's user are recorded and
 * their settings kept in one shared state, while the driving side plugs the sled in and feeds
 * reads and answers as posted listener calls. Two delegates split the reports: plug and sendState
 * go to the device delegate, while scan data, tag memory, write status and errors go to the RFID
 * delegate. A read through barcode or tag needs the sled plugged in and the matching reader
 * powered. mutex_ guards state, calls and delegates and is not recursive, so state and set must be
 * called without holding it.
 */
#include "platform/SimulatedAsReaderSled.h"

namespace {

// Says only that a tag-memory request was taken; the outcome arrives later through a delegate.
constexpr int resultOk = 1;
const QString notPlugged = QStringLiteral("no sled plugged in");

// Gives two lowercase digits a byte, so the bytes 0A FF become "0aff".
QString hex(const QByteArray& bytes) {
    return QString::fromLatin1(bytes.toHex());
}

} // namespace

// Hands out the same sled each time but overwrites its three scan settings, so a later call with
// other numbers changes them for every holder. The form without arguments leaves them alone and
// records nothing.
AsReaderSledDevice& AsReaderSledDevice::shared(int tagCount, int scanTime, int cycle) {
    SimulatedAsReaderSled* sled = SimulatedAsReaderSled::getInstance();
    sled->set(QStringLiteral("shared %1 %2 %3").arg(tagCount).arg(scanTime).arg(cycle),
              [=](SimulatedSledDeviceState& s) {
                  s.tagCount = tagCount;
                  s.scanTime = scanTime;
                  s.cycle = cycle;
              });
    return *sled;
}

AsReaderSledDevice& AsReaderSledDevice::shared() {
    return *SimulatedAsReaderSled::getInstance();
}

void AsReaderSledDevice::setTriggerModeDefault(bool on) {
    SimulatedAsReaderSled* sled = SimulatedAsReaderSled::getInstance();
    sled->set(QStringLiteral("setTriggerModeDefault %1").arg(int(on)),
              [on](SimulatedSledDeviceState& s) { s.triggerModeDefault = on; });
}

// The field defaults of the state already describe a new, unplugged sled, so nothing has to be
// filled in.
SimulatedAsReaderSled::SimulatedAsReaderSled() = default;

SimulatedAsReaderSled* SimulatedAsReaderSled::getInstance() {
    // Never destroyed: its report thread may still deliver while the process ends.
    static auto* instance = new SimulatedAsReaderSled;
    return instance;
}

void SimulatedAsReaderSled::setRfidDelegate(AsReaderSledListener* delegate) {
    // Locks by hand instead of using set, because a change passed to set receives only the state
    // and the delegate lies outside it.
    QMutexLocker lock(&mutex_);
    calls_.append(QStringLiteral("setRfidDelegate"));
    rfidDelegate_ = delegate;
}

void SimulatedAsReaderSled::setDeviceDelegate(AsReaderSledListener* delegate) {
    QMutexLocker lock(&mutex_);
    calls_.append(QStringLiteral("setDeviceDelegate"));
    deviceDelegate_ = delegate;
}

// Records the four flags as adjoining digits, so beep and led alone give "1010". The change is
// made even when the sled is unplugged; only the answer tells the caller.
bool SimulatedAsReaderSled::setReaderPower(bool on, const AsReaderPowerFlags& flags, int reader) {
    set(QStringLiteral("setReaderPower %1 %2%3%4%5 %6")
            .arg(int(on))
            .arg(int(flags.beep))
            .arg(int(flags.vibration))
            .arg(int(flags.led))
            .arg(int(flags.illumination))
            .arg(reader),
        [=](SimulatedSledDeviceState& s) {
            if (on) {
                s.powerOn = true;
                // Powering one reader on takes the selection from the other, as there is a single
                // power flag for both.
                s.selectedDevice = reader;
            } else if (reader == s.selectedDevice) {
                // Switching off a reader that is not selected changes nothing: after barcode on,
                // RFID on, barcode off, the RFID reader is still powered.
                s.powerOn = false;
            }
        });
    return state().plugged;
}

void SimulatedAsReaderSled::setOutputPowerLevel(int level) {
    set(QStringLiteral("setOutputPowerLevel %1").arg(level),
        [level](SimulatedSledDeviceState& s) { s.outputPowerLevel = level; });
}

void SimulatedAsReaderSled::setAnticollision(int q, int counter) {
    set(QStringLiteral("setAnticollision %1 %2").arg(q).arg(counter), [=](SimulatedSledDeviceState& s) {
        s.q = q;
        s.counter = counter;
    });
}

void SimulatedAsReaderSled::setSession(int session) {
    set(QStringLiteral("setSession %1").arg(session),
        [session](SimulatedSledDeviceState& s) { s.session = session; });
}

void SimulatedAsReaderSled::setTagCount(int count) {
    set(QStringLiteral("setTagCount %1").arg(count),
        [count](SimulatedSledDeviceState& s) { s.tagCount = count; });
}

void SimulatedAsReaderSled::setScanTime(int time) {
    set(QStringLiteral("setScanTime %1").arg(time),
        [time](SimulatedSledDeviceState& s) { s.scanTime = time; });
}

void SimulatedAsReaderSled::setCycle(int cycle) {
    set(QStringLiteral("setCycle %1").arg(cycle), [cycle](SimulatedSledDeviceState& s) { s.cycle = cycle; });
}

void SimulatedAsReaderSled::setChannel(int channel, int offset) {
    set(QStringLiteral("setChannel %1 %2").arg(channel).arg(offset), [=](SimulatedSledDeviceState& s) {
        s.channel = channel;
        s.channelOffset = offset;
    });
}

// Queues the request in reads and answers at once. No memory is simulated, so the driving side
// inspects the request and supplies the bytes with sendMemory. The password is recorded as eight
// hex digits: 1F becomes "0000001f".
int SimulatedAsReaderSled::readTagMemory(quint32 accessPassword, const QByteArray& epc, int bank, int address,
                                         int length) {
    set(QStringLiteral("readTagMemory %1 %2 %3 %4 %5")
            .arg(accessPassword, 8, 16, QLatin1Char('0'))
            .arg(hex(epc))
            .arg(bank)
            .arg(address)
            .arg(length),
        [&](SimulatedSledDeviceState& s) {
            s.reads.append(SimulatedTagMemoryRequest{accessPassword, epc, bank, address, length, {}});
        });
    return resultOk;
}

int SimulatedAsReaderSled::writeTagMemory(quint32 accessPassword, const QByteArray& epc, int bank,
                                          int address, const QByteArray& data) {
    set(QStringLiteral("writeTagMemory %1 %2 %3 %4 %5")
            .arg(accessPassword, 8, 16, QLatin1Char('0'))
            .arg(hex(epc))
            .arg(bank)
            .arg(address)
            .arg(hex(data)),
        [&](SimulatedSledDeviceState& s) {
            // The length stays 0 for a write; the size of the data tells how much was to be
            // written.
            s.writes.append(SimulatedTagMemoryRequest{accessPassword, epc, bank, address, 0, data});
        });
    return resultOk;
}

// Picks the delegate when the report is posted, so changing it later does not redirect the report.
// With no delegate set the answer is still empty, and the report is dropped on delivery.
std::optional<QString> SimulatedAsReaderSled::report(bool toRfidDelegate,
                                                     std::function<void(AsReaderSledListener&)> call) {
    QMutexLocker lock(&mutex_);
    if (!state_.plugged)
        return notPlugged;
    reports_.post([delegate = toRfidDelegate ? rfidDelegate_ : deviceDelegate_, call = std::move(call)] {
        if (delegate)
            call(*delegate);
    });
    return std::nullopt;
}

// Posts directly instead of through report, which would refuse the unplugging once plugged is
// false and would also lock the mutex a second time.
void SimulatedAsReaderSled::plug(bool attached) {
    QMutexLocker lock(&mutex_);
    state_.plugged = attached;
    // Plugging in again does not restore power; setReaderPower has to be called before barcode or
    // tag gets through.
    if (!attached)
        state_.powerOn = false;
    reports_.post([delegate = deviceDelegate_, attached] {
        if (delegate)
            delegate->plugged(attached);
    });
}

std::optional<QString> SimulatedAsReaderSled::sendState(quint8 connectionState) {
    return report(false, [connectionState](AsReaderSledListener& d) { d.readerConnected(connectionState); });
}

std::optional<QString> SimulatedAsReaderSled::barcode(const QByteArray& bytes) {
    // One copy keeps the three fields consistent with each other, where separate getters could
    // straddle a change.
    const SimulatedSledDeviceState now = state();
    // An unplugged sled passes this test on purpose, so that sendScanData answers with the
    // unplugged reason instead of the power one.
    if (now.plugged && !(now.powerOn && now.selectedDevice == barcodeReader))
        return QStringLiteral("the barcode reader is not powered on");
    return sendScanData(bytes);
}

std::optional<QString> SimulatedAsReaderSled::tag(const QByteArray& bytes) {
    const SimulatedSledDeviceState now = state();
    if (now.plugged && !(now.powerOn && now.selectedDevice == rfidReader))
        return QStringLiteral("the RFID reader is not powered on");
    // The start of the read is posted ahead of its data, and a refusal here ends the call before
    // any data is sent.
    if (std::optional<QString> reason = report(true, [](AsReaderSledListener& d) { d.startedReadScan(0); }))
        return reason;
    return sendScanData(bytes);
}

// Barcodes and tags both arrive at the RFID delegate through this one callback, so the listener
// must know which reader is selected to tell them apart.
std::optional<QString> SimulatedAsReaderSled::sendScanData(const QByteArray& bytes) {
    return report(true, [bytes](AsReaderSledListener& d) { d.receivedScanData(bytes); });
}

// Not matched against the recorded reads; the driving side may send an answer without a request.
std::optional<QString> SimulatedAsReaderSled::sendMemory(const QByteArray& bytes) {
    return report(true, [bytes](AsReaderSledListener& d) { d.tagMemoryReceived(bytes); });
}

std::optional<QString> SimulatedAsReaderSled::sendWriteStatus(quint8 status) {
    return report(true, [status](AsReaderSledListener& d) { d.writtenReceived(status); });
}

std::optional<QString> SimulatedAsReaderSled::sendError(const QByteArray& errorReport) {
    return report(true, [errorReport](AsReaderSledListener& d) { d.errorReceived(errorReport); });
}

void SimulatedAsReaderSled::reset() {
    // Draining with the mutex held could deadlock with a report that calls into the sled, and
    // draining from the report thread would wait for itself.
    if (!reports_.isReportThread())
        reports_.drain();
    QMutexLocker lock(&mutex_);
    clearRecord();
    rfidDelegate_ = nullptr;
    deviceDelegate_ = nullptr;
}
