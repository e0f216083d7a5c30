// ViewController: the page's RFID channel mask and settings record applied to a claimed TEC reader.
// Each result is only logged; a failing call does not keep the next ones from running.
#include "pagerunner/ViewController.h"

#include "core/Globe.h"
#include "core/Logging.h"
#include "core/MainThread.h"
#include "devices/SharedRfidSupervision.h"
#include "input/TecReaderRecords.h"
#include "platform/TecReaderSuite.h"

namespace {

TecReaderSuite* tecSuite() {
    return SharedRfidSupervision::instance()->getRfidSuite();
}

// A result of 0 counts as success. Nothing is returned, so a caller cannot stop at a failure.
void logResult(const char* what, TecResult result) {
    if (result == 0)
        qCInfo(lcInput) << "TEC" << what << "set";
    else
        qCWarning(lcInput) << "TEC" << what << "failed:" << result;
}

} // namespace

// Off the main thread (the pairing screens), the call moves there.
bool ViewController::runsOnMainThread(void (ViewController::*operation)()) {
    if (isMainThread())
        return true;
    // The whole operation is called again on the main thread, where the check above lets it
    // through. The false returned here makes the first call end without doing anything.
    runOnMain([self = QPointer<ViewController>(this), operation] {
        if (self)
            (self->*operation)();
    });
    return false;
}

void ViewController::UF2200RfidChannel() {
    if (!runsOnMainThread(&ViewController::UF2200RfidChannel))
        return;
    // Read after the thread check, so a call that was moved uses the channel and the claim of the
    // moment it runs.
    const QString channel = Globe::getInstall()->UF2200channel.get();
    if (channel.isEmpty() || !tecSuite()->isClaimed())
        return;
    const TecReaderRecords::Frequency frequency = TecReaderRecords::frequencyOf(channel.toLongLong());
    logResult("frequency", tecSuite()->setFrequency(frequency.number, frequency.automaticList));
}

void ViewController::UF2200RfidConfig() {
    if (!runsOnMainThread(&ViewController::UF2200RfidConfig))
        return;
    const QString config = Globe::getInstall()->UF2200Config.get();
    if (config.isEmpty() || !tecSuite()->isClaimed())
        return;
    // Fields count by position: "20,4,1" sets the power, the Q value and the tag list and leaves
    // the rest alone. Fields after the fifth are ignored.
    const QStringList fields = config.split(QLatin1Char(','));
    TecReaderSuite* tec = tecSuite();
    for (qsizetype index = 0; index < fields.size() && index < 5; ++index)
        applyTecSetting(*tec, int(index), fields.at(index).trimmed());
    logResult("settings save", tec->saveMemory());
}

void ViewController::applyTecSetting(TecReaderSuite& tec, int position, const QString& field) {
    // An empty field or one that is no number reads as 0 and is applied as 0.
    const int value = field.toInt();
    switch (position) {
    case 0:
        logResult("power", tec.setPower(value));
        break;
    case 1:
        logResult("Q", tec.setQValue(value));
        break;
    case 2:
        // Nothing is sent to the reader for this field: 1 creates the list by which
        // tecTagsReported drops repeated tags, any other value takes it away.
        if (value == 1)
            UF2200ScanDataArray = QStringList();
        else
            UF2200ScanDataArray.reset();
        break;
    case 3:
        logResult("session", tec.setSessionID(value));
        break;
    default: {
        // The field counts the modes from 1, the lookup from 0: 3 becomes 2, 1 becomes 0, and 0 or
        // less also becomes 0.
        const TecReaderRecords::TagReadMode mode =
            TecReaderRecords::getTagReadModeInfo(value <= 0 ? 0 : value - 1);
        logResult("tag read mode", tec.setTagReadMode(mode.tagSpeed, mode.millerSubCarrier));
        break;
    }
    }
}
