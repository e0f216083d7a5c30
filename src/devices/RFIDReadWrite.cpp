/*
 * Drives an RFID sled through its library and passes the answers to two weakly held receivers, one
 * for scans and device states, one for script results. Requests go straight to the library object
 * that creatDevice binds. Answers come back through the listener methods, which move to the main
 * thread before they touch shared members. The EPC of the last read request and the tags already
 * passed on are kept between calls, so that an answer can be matched and a repeat dropped.
 */
#include "devices/RFIDReadWrite.h"

#include "core/Logging.h"
#include "core/RWFile.h"
#include "core/Tools.h"
#include "devices/ReportOnMain.h"
#include "devices/RfidAccessPassword.h"
#include "devices/RfidScriptReceiver.h"

#include <QDateTime>

namespace {

constexpr int tidBank = 2;
constexpr int epcBank = 1;
constexpr int epcFirstWord = 2;
constexpr int writeSucceeded = 0;
constexpr int barcodeEngine = 0;
constexpr int rfidEngine = 1;
constexpr int filterField = 2;
constexpr int recordFields = 4;

struct CodeText {
    int code;
    const char16_t* text;
};

constexpr CodeText errorCodes[] = {
    {9, u"Failure to read the tag memory"},
    {11, u"Read Type C Tag ID Multiple\u2019 in Operation"},
    {13, u"Not in mode \u2018Read Type C Tag ID Multiple\u2019"},
    {14, u"Invalid parameter"},
    {16, u"Failure to write data"},
    {18, u"Failure to kill a tag"},
    {19, u"Failure to lock a tag"},
    {21, u"Failure to read a tag"},
    {24, u"Not supported command"},
    {255, u"CRC Error"},
};

constexpr CodeText subErrors[] = {
    // Tag errors.
    {1, u" Not supported "},
    {2, u" Insufficient privileges"},
    {3, u" Memory overrun"},
    {4, u" Memory locked"},
    {5, u" Crypto suite error"},
    {6, u" Command not encapsulated"},
    {7, u" ResponseBuffer overflow"},
    {8, u" Security timeout"},
    {11, u" Insufficient power"},
    {15, u" Non- specific error"},
    {17, u" Sensor Scheduling configuration"},
    {18, u" Tag Busy"},
    {19, u" Measurement type not supported"},
    // Reader errors.
    {128, u" No tag detected"},
    {129, u" Handle acquisition failure"},
    {130, u" Access password failure"},
    {144, u" CRC error"},
    {145, u" Rx Timeout"},
    {160, u" Registry update failure"},
    {161, u" Registry erase failure"},
    {162, u" Registry write failure"},
    {163, u" Registry not exist"},
    {176, u" UART failure"},
    {177, u" SPI failure"},
    {178, u" I2C failure"},
    {179, u" GPIO failure"},
    // Command errors.
    {224, u" Not supported command"},
    {225, u" Undefined command"},
    {226, u" Invalid parameter"},
    {227, u" Too high parameter"},
    {228, u" Too low parameter"},
    {229, u" Failure automatic read operation"},
    {230, u" Not automatic read mode"},
    {231, u" Failure to get last response"},
    {232, u" Failure to control test"},
    {233, u" Failure to reset Reader"},
    {234, u" Rfidblock control failure"},
    {235, u" Automatic read in operation"},
    {240, u" Undefined other error"},
    {241, u" Failure to verify write operation"},
    {252, u" Abnormal antenna"},
    {255, u" None error"},
};

// Searches the table in order and falls back to the number in lower-case hexadecimal, so an
// unlisted code stays readable: 12 in errorCodes gives 0xc.
template <size_t N> QString textOf(const CodeText (&table)[N], int code) {
    for (const CodeText& entry : table)
        if (entry.code == code)
            return QString::fromUtf16(entry.text);
    return QStringLiteral("0x%1").arg(code, 0, 16);
}

QString configRecord() {
    return RWFile::getInstance()->readSiglePropertiesFromFile(QStringLiteral("RfidConfig")).toString();
}

qint64 systemClock() {
    return QDateTime::currentMSecsSinceEpoch();
}

} // namespace

std::optional<QString> asReaderErrorMessage(const QByteArray& report) {
    if (report.size() < 2)
        return std::nullopt;
    // The cast to quint8 matters where char is signed: byte 0xFF would otherwise arrive as -1 and
    // miss entry 255. Bytes 9 and 4 give the texts for a failed tag read and locked memory.
    return QStringLiteral("Error Code : %1 \n SubError: %2")
        .arg(textOf(errorCodes, quint8(report[0])), textOf(subErrors, quint8(report[1])));
}

// Spaces around the field are ignored and text that is no number counts as 0. Thus 5,0,1,0
// switches the filter on, while 5,0,1 has three fields and leaves it off, as does an empty record.
bool asReaderSameTagFilterOn(const QString& record) {
    const QStringList fields = record.split(QLatin1Char(','));
    return fields.size() >= recordFields && fields[filterField].trimmed().toInt() == 1;
}

RFIDReadWrite::RFIDReadWrite() : clock(systemClock) {}

RFIDReadWrite* RFIDReadWrite::getInstence() {
    return ProcessInstance<RFIDReadWrite>::get();
}

// Null when the object has been destroyed or does not implement the interface, so callers test the
// result before use.
RFIDReadWriteDelegate* RFIDReadWrite::receiver() const {
    return dynamic_cast<RFIDReadWriteDelegate*>(delegate_.data());
}

RfidScriptReceiver* RFIDReadWrite::script() const {
    return dynamic_cast<RfidScriptReceiver*>(jsRfid_.data());
}

// Sets rfidApi, which the settings and read methods test for null, and registers this object for
// both kinds of library report. Binding again also forgets the tags already passed on, so they can
// be reported once more.
void RFIDReadWrite::creatDevice() {
    rfidApi = &AsReaderSledDevice::shared();
    scanRfidArrauy.clear();
    rfidApi->setRfidDelegate(this);
    rfidApi->setDeviceDelegate(this);
}

// An empty text leaves that setting untouched; text that is no number is sent as 0. Tag count,
// scan time and cycle are set to 0 on each call, whatever repeatCycle holds.
void RFIDReadWrite::setASReaderLevel(const QString& power, const QString& anticollision,
                                     const QString& session, const QString& /*repeatCycle*/) {
    if (!rfidApi)
        return;
    if (!power.isEmpty())
        rfidApi->setOutputPowerLevel(power.trimmed().toInt());
    if (!anticollision.isEmpty())
        rfidApi->setAnticollision(anticollision.trimmed().toInt(), 0);
    if (!session.isEmpty())
        rfidApi->setSession(session.trimmed().toInt());
    rfidApi->setTagCount(0);
    rfidApi->setScanTime(0);
    rfidApi->setCycle(0);
}

void RFIDReadWrite::setRFIDChannel(const QString& channel) {
    if (rfidApi && !channel.isEmpty())
        rfidApi->setChannel(channel.trimmed().toInt(), 0);
}

int RFIDReadWrite::readMemoryWithData(const QString& epc, int bank) {
    // Kept because the library's answer brings no EPC; tagMemoryReceived and errorReceived hand
    // this lower-case form to the script.
    rfidData = epc.toLower();
    const QByteArray epcBytes = Tools::hexStringToBytes(rfidData);
    if (epcBytes.isEmpty() || !rfidApi)
        return 0;
    if (bank != tidBank)
        qCInfo(lcDevices) << "AsReader sled: memory bank" << bank << "asked for, the TID bank read";
    return rfidApi->readTagMemory(RfidAccessPassword::value(), epcBytes, tidBank, 0, 0);
}

int RFIDReadWrite::rfidWriteData(const QString& epc, const QString& value) {
    const QByteArray data = Tools::hexStringToBytes(value.toUpper());
    const QByteArray epcBytes = Tools::hexStringToBytes(epc.toLower());
    if (epcBytes.isEmpty())
        return 0;
    // Binding here makes the pointer valid even if creatDevice was not called before, so no null
    // test is needed.
    creatDevice();
    return rfidApi->writeTagMemory(RfidAccessPassword::value(), epcBytes, epcBank, epcFirstWord, data);
}

void RFIDReadWrite::plugged(bool attached) {
    // The receiver is looked up inside the main-thread work, so a delegate replaced or destroyed
    // in the meantime is not called.
    reportOnMain(this, [attached](RFIDReadWrite& self) {
        if (RFIDReadWriteDelegate* target = self.receiver())
            target->asReaderPlugged(attached);
    });
}

void RFIDReadWrite::readerConnected(quint8 state) {
    reportOnMain(this, [state](RFIDReadWrite& self) {
        if (state == 0 || state == 255)
            qCInfo(lcDevices) << "AsReader sled state" << state;
        if (RFIDReadWriteDelegate* target = self.receiver())
            target->readerConnectStateChanged(state);
    });
}

void RFIDReadWrite::sessionReceived(quint8 session) {
    qCInfo(lcDevices) << "AsReader sled session" << session;
}

// Decides when remembered tags expire, by the gap between two scan starts. With the last start at
// 1000 and this one at 2000, the gap of 1000 is within sameTagWindowMs and the list stays; a next
// start at 3300 is 1300 later and empties it. A gap of exactly 1200 still keeps the list.
void RFIDReadWrite::startedReadScan(quint8 /*status*/) {
    reportOnMain(this, [](RFIDReadWrite& self) {
        if (!asReaderSameTagFilterOn(configRecord()))
            return;
        const qint64 now = self.clock();
        if (self.lastTimeString.isEmpty())
            self.lastTimeString = QString::number(now);
        if (now - self.lastTimeString.toLongLong() > sameTagWindowMs)
            self.scanRfidArrauy.clear();
        self.lastTimeString = QString::number(now);
    });
}

void RFIDReadWrite::receivedScanData(const QByteArray& data) {
    reportOnMain(this, [data](RFIDReadWrite& self) { self.passScanData(data); });
}

// Runs on the main thread, called from receivedScanData. Without a receiver it returns before the
// tag is remembered, so that tag can still be passed on once a receiver is set.
void RFIDReadWrite::passScanData(const QByteArray& data) {
    RFIDReadWriteDelegate* target = receiver();
    if (!target || !rfidApi)
        return;
    const int engine = rfidApi->currentSelectedDevice();
    if (engine == barcodeEngine) {
        target->scanDataReceived(data, barcodeEngine);
    } else if (engine == rfidEngine) {
        if (asReaderSameTagFilterOn(configRecord())) {
            // Compared byte for byte with the tags passed on since the list was last emptied;
            // barcodes skip this test.
            if (scanRfidArrauy.contains(data))
                return;
            scanRfidArrauy.append(data);
        }
        target->scanDataReceived(data, rfidEngine);
    } else {
        qCInfo(lcDevices) << "AsReader sled: scan data from unknown engine" << engine;
    }
}

// Joins the bytes to the EPC of the last readMemoryWithData call, a pairing that relies on one
// read being outstanding at a time.
void RFIDReadWrite::tagMemoryReceived(const QByteArray& data) {
    reportOnMain(this, [data](RFIDReadWrite& self) {
        if (RfidScriptReceiver* target = self.script())
            target->jsReadTidCallBack(self.rfidData, Tools::bytesToHexString(data));
    });
}

void RFIDReadWrite::writtenReceived(quint8 status) {
    reportOnMain(this, [status](RFIDReadWrite& self) {
        RfidScriptReceiver* target = self.script();
        if (status == writeSucceeded && target)
            target->jsWriteEpcCallBack(QStringLiteral("Write Success"));
    });
}

void RFIDReadWrite::errorReceived(const QByteArray& report) {
    reportOnMain(this, [report](RFIDReadWrite& self) {
        const std::optional<QString> message = asReaderErrorMessage(report);
        if (!message) {
            qCWarning(lcDevices) << "AsReader sled: error report of" << report.size() << "bytes dropped";
            return;
        }
        if (RfidScriptReceiver* target = self.script())
            target->jsErrorCallBack(self.rfidData, *message);
    });
}
