// ViewController: the TEC UF reader reads tags or barcodes for the focused input. A switch between
// the two always goes through "no reading": the stop's completion starts the other mode. The
// library's handlers are moved to the main thread before they touch the page.
#include "pagerunner/ViewController.h"

#include "controls/Input.h"
#include "controls/InputControl.h"
#include "controls/RichBox.h"
#include "core/Globe.h"
#include "core/Logging.h"
#include "core/MainThread.h"
#include "core/Tools.h"
#include "devices/SharedRfidSupervision.h"
#include "input/PageReaders.h"
#include "input/TecReaderRecords.h"
#include "pagelink/InputEntity.h"
#include "pagerunner/ReaderBarcodeEntry.h"
#include "platform/TecReaderSuite.h"

namespace {

// UF2200Sanning holds one of these: an accepted start sets it and the stop's completion resets it,
// so it keeps the old mode while a stop is pending.
constexpr int notReading = 0;
constexpr int readingTags = 1;
constexpr int readingBarcodes = 2;

using ReaderScanModes::readsBarcodes;

TecReaderSuite* tecSuite() {
    return SharedRfidSupervision::instance()->getRfidSuite();
}

// The scan mode of the focused input; 0 without one.
int focusedScanMode() {
    const InputControl* control = InputControl::of(Globe::getInstall()->currentInput.get());
    return control ? control->inputEntity->bar : 0;
}

} // namespace

// An RFID input is read for tags only when its script has a scan-before-validate hook; starting,
// keeping on and switching all rely on this one test.
bool ViewController::tecTagInput(QWidget* input) {
    const InputControl* control = InputControl::of(input);
    return control && control->inputEntity->bar == ReaderScanModes::rfid &&
           scriptHooks->hasScanBeforeValidate(input);
}

void ViewController::UF2200StartScan() {
    QWidget* input = Globe::getInstall()->currentInput.get();
    const int scanMode = focusedScanMode();
    // An input that wants neither mode ends the running reading. Without an input control this
    // check is passed over, so a missing focus alone does not ask for a stop here.
    if (InputControl::of(input) && !readsBarcodes(scanMode) && !tecTagInput(input)) {
        UF2200StopScan();
        return;
    }
    if (!tecSuite()->isClaimed())
        return;
    const int wanted = readsBarcodes(scanMode) ? readingBarcodes : readingTags;
    // The wanted mode already runs and is not restarted. Forgetting the tags seen so far lets the
    // input now focused take a tag that was reported before.
    if (UF2200Sanning == wanted) {
        if (wanted == readingTags && UF2200ScanDataArray)
            UF2200ScanDataArray->clear();
        return;
    }
    // The other mode is running: only its stop is asked for here, and tecReadingStopped calls this
    // method again once UF2200Sanning is back at notReading.
    if (UF2200Sanning != notReading) {
        UF2200StopScan();
        return;
    }
    if (wanted == readingTags)
        startTecTagReading();
    else
        startTecBarcodeReading();
}

void ViewController::startTecTagReading() {
    TecReaderSuite* tec = tecSuite();
    tec->setDataEventEnabled(true);
    // The reader's callback can come after the controller is gone, so the pointer is tested inside
    // the call on the main thread, right before it is used.
    const QPointer<ViewController> self(this);
    const TecResult started = tec->startReadTags(
        QByteArray(), 0, -1,
        [self](const QVariantMap& report) {
            runOnMain([self, report] {
                if (self)
                    self->tecTagsReported(report);
            });
        },
        [](TecResult error) { qCWarning(lcInput) << "TEC tag reading error" << error; });
    if (started != 0) {
        qCWarning(lcInput) << "TEC tag reading did not start:" << started;
        return;
    }
    // Recorded only after an accepted start: a refused one leaves notReading, and the next
    // UF2200StartScan tries again.
    UF2200Sanning = readingTags;
}

void ViewController::startTecBarcodeReading() {
    const QPointer<ViewController> self(this);
    const TecResult started =
        tecSuite()->startReadBarcode([self](const QVariantMap& record, TecResult error) {
            if (error != 0) {
                qCWarning(lcInput) << "TEC barcode reading error" << error;
                return;
            }
            runOnMain([self, record] {
                if (self)
                    self->tecBarcodeReported(record);
            });
        });
    if (started != 0) {
        qCWarning(lcInput) << "TEC barcode reading did not start:" << started;
        return;
    }
    UF2200Sanning = readingBarcodes;
}

// The input goes on being edited for the running reading: it has the keyboard focus and the page
// focus is an input.
bool ViewController::tecReadingStillWanted(QWidget* input) {
    const InputControl* control = InputControl::of(input);
    if (!control || !const_cast<InputControl*>(control)->editor().hasFocus() || !InputControl::of(focusView))
        return false;
    // The input is held against the running mode, not the one to come: with barcodes running, an
    // input that now wants tags gives false and the stop goes ahead.
    if (UF2200Sanning == readingBarcodes)
        return readsBarcodes(control->inputEntity->bar);
    return tecTagInput(input);
}

void ViewController::UF2200StopScan() {
    if (UF2200Sanning == notReading || tecStopPending_)
        return;
    // While the focused input still wants the running mode, the reading goes on and only the list
    // of seen tags starts afresh.
    if (tecReadingStillWanted(Globe::getInstall()->currentInput.get())) {
        if (UF2200Sanning == readingTags && UF2200ScanDataArray)
            UF2200ScanDataArray->clear();
        return;
    }
    askTecStop(true);
}

// Does not ask whether the reading is still wanted, as UF2200StopScan does, and its completion
// starts no other mode.
void ViewController::UF2200StopOnLeaving() {
    if (UF2200Sanning != notReading && !tecStopPending_)
        askTecStop(false);
}

// One stop at a time: a second would complete into a reading that has started since.
void ViewController::askTecStop(bool thenSwitch) {
    // Raised before the library is called, so that a completion arriving at once can clear it for
    // good.
    tecStopPending_ = true;
    const QPointer<ViewController> self(this);
    // The mode is kept for the completion, which resets UF2200Sanning before it decides on a
    // switch.
    const bool tags = UF2200Sanning == readingTags;
    const auto stopped = [self, tags, thenSwitch] {
        runOnMain([self, tags, thenSwitch] {
            if (self)
                self->tecReadingStopped(tags, thenSwitch);
        });
    };
    const TecResult asked = tags ? tecSuite()->stopReadTags(stopped) : tecSuite()->stopReadBarcode(stopped);
    qCDebug(lcInput) << "TEC reading asked to stop:" << asked;
}

void ViewController::tecReadingStopped(bool tags, bool thenSwitch) {
    // Both are reset before the restart below: with the old mode still set, UF2200StartScan would
    // ask for another stop instead of starting.
    tecStopPending_ = false;
    UF2200Sanning = notReading;
    if (tags && UF2200ScanDataArray)
        UF2200ScanDataArray->clear();
    if (!thenSwitch)
        return;
    // The focus is read anew, as it may have moved since the stop was asked for.
    const bool otherModeWanted =
        tags ? readsBarcodes(focusedScanMode()) : tecTagInput(Globe::getInstall()->currentInput.get());
    if (otherModeWanted)
        UF2200StartScan();
}

void ViewController::tecTagsReported(const QVariantMap& report) {
    for (const QString& tag : TecReaderRecords::tagsOf(report)) {
        // With the list, a tag is passed on once until the list is cleared; without it, each
        // report of the tag is passed on.
        if (UF2200ScanDataArray) {
            if (UF2200ScanDataArray->contains(tag))
                continue;
            UF2200ScanDataArray->append(tag);
        }
        acceptReaderTag(tag);
    }
    // Enabled again once the whole report is taken, an empty one included; startTecTagReading does
    // it for the first report.
    tecSuite()->setDataEventEnabled(true);
}

void ViewController::tecBarcodeReported(const QVariantMap& record) {
    const std::optional<TecReaderRecords::Barcode> barcode = TecReaderRecords::barcodeOf(record);
    if (!barcode) {
        qCWarning(lcInput) << "TEC barcode record without its type or data" << record;
        return;
    }
    readers().take({ScanRead::Kind::Barcode, &ReaderBarcodeEntries::tecUF, barcode->text,
                    Tools::UF2200BarcodeType(barcode->letter)});
}
