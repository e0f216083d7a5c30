/*
 * Feeds scans to the controller's page readers, mostly by calling their entry points directly, and
 * checks what reaches the page, its scripts and the sled. A test usually sets up the entities a, b
 * and c, lets the page arrive, focuses an input and scans. Effects are then read from the input
 * itself, from the recorder (hints and toasts) and from the scripts object (listener calls and
 * finished edits). The sled service, the simulated libraries and the globe flags are shared state,
 * so the order of setting, scanning and lowering them matters throughout. The last test goes
 * another way and recognises the screen opened by its log message.
 */
#include "InputSideFixture.h"

#include "controls/AlertPanel.h"
#include "controls/ErrorDialog.h"
#include "controls/RichBox.h"
#include "controls/RichBoxTextView.h"
#include "core/Tools.h"
#include "devices/DensoSP1ToolService.h"
#include "input/PageReaders.h"
#include "platform/ReaderConsole.h"
#include "platform/SimulatedSledLibrary.h"
#include "platform/SimulatedTecSuite.h"

#include <QPushButton>
#include <QSettings>
#include <QTest>

// A reader's barcode or tag on the focused input: the symbology check, the before-validate
// listener, the value check, the text with its symbology record, the scan listener and the edit
// end 0.1 s later; a tag reaches only the before-validate listener of an RFID input. A barcode
// before that edit end, during the page's own request or that no input takes plays the cannot-scan
// notice. Also the SP1 sled following the focused input, and the symbology record.

namespace {

// The barcode setting given to input a as decimal text. With it EAN-13 is taken and CODE-128
// refused.
constexpr int eanOnly = 16;

// Keeps the shared sled objects from leaking between tests and offers a ready page plus counters
// for the two kinds of hint: the input's own bad hint and the cannot-scan notice.
class ReaderScan : public InputSideTest {
protected:
    // The library and the service are single instances that outlive a test, so a sled attached or
    // a mode opened earlier has to be cleared before the page is used.
    void SetUp() override {
        InputSideTest::SetUp();
        SimulatedSledLibrary::getInstance()->reset();
        DensoSP1ToolService::getInstance()->reset();
        // A raised JSSetFocusBool would drop the edit end after a scan, and most tests wait for
        // exactly that edit end.
        globe()->JSSetFocusBool = false;
        globe()->isUIToastShow = false;
        badHint = std::make_shared<HintEntity>();
        badHint->name = QStringLiteral("ng");
    }
    // Runs in the reverse order of SetUp: the service is reset before the library it was connected
    // through, and the base fixture goes last.
    void TearDown() override {
        DensoSP1ToolService::getInstance()->reset();
        SimulatedSledLibrary::getInstance()->reset();
        InputSideTest::TearDown();
    }

    // Inputs a (EAN-13 only, at most 13 characters) and b (any symbology), both with the bad hint.
    void arriveBarcodePage() {
        PageArray page = threeInputs();
        // In these tests bar is 2 for a barcode input, 3 for one that takes any symbology and 4
        // for an RFID input.
        a->bar = 2;
        a->barcode = QString::number(eanOnly);
        // Thirteen characters is exactly the length of an EAN-13 code, so one more digit is enough
        // to be refused.
        limitTo(*a, 13);
        b->bar = 3;
        b->barcode = QStringLiteral("");
        arrive(page);
        // Set after the page has arrived. It still works because a refusal looks the hint up on
        // the entity when it happens.
        for (const auto& entity : {a, b, c})
            entity->badHintEntity = badHint;
        focus(field(0));
        // Called directly so that the accepted symbologies are known before a scan that follows
        // without any wait. Tests that go on to scan into field(1) repeat the call for that input.
        InputControl::of(field(0))->getCurrentInputCanScanBarcodeTypes();
    }

    // Shared pointers compare by address, so this counts plays of this very object and not of
    // another hint that has the same name.
    int badHints() const { return int(recorder->hints.count(badHint)); }

    // A finger's tap on the alert's button, given to the window where the button shows.
    void tapAlertButton(const AlertPanel& alert, const QString& title) {
        QPushButton* button = nullptr;
        for (QPushButton* candidate : alert.findChildren<QPushButton*>())
            if (candidate->text() == title)
                button = candidate;
        // A failed ASSERT leaves only this helper, not the calling test. It does keep the null
        // button from being used below.
        ASSERT_TRUE(button) << title.toStdString();
        QWidget* window = button->window();
        // The position has to be in window coordinates, because the press is given to the native
        // window and not to the button.
        const QPoint at = button->mapTo(window, button->rect().center());
        // Going through the window handle lets Qt find the widget under the point, as for a real
        // tap: anything lying over the button would receive it instead.
        QTest::mousePress(window->windowHandle(), Qt::LeftButton, {}, at);
        QTest::mouseRelease(window->windowHandle(), Qt::LeftButton, {}, at);
    }

    // The notice is played a run-loop turn after the entry returns.
    int cantScanNotices() const {
        QCoreApplication::processEvents();
        // The notice's hint is not an object the test holds, so it is recognised by its four
        // values. The count runs from the last time the recorder's hints were cleared, not from
        // the last scan.
        return int(std::count_if(recorder->hints.cbegin(), recorder->hints.cend(), [](const auto& hint) {
            return std::make_tuple(hint->method, hint->time, hint->delay, hint->count) ==
                   std::make_tuple(15, 4, 2, 2);
        }));
    }

    std::shared_ptr<HintEntity> badHint;
    SimulatedSledLibrary* library = SimulatedSledLibrary::getInstance();
};

TEST_F(ReaderScan, AnAcceptedBarcodeIsWrittenRecordedAndEndsTheEditingLater) {
    // Only this test raises the flag, and only this test expects a scan to leave a symbology
    // record on the input.
    globe()->isGetCodeType = true;
    arriveBarcodePage();
    controller->readers().sp1().SP1BarcodeData(QStringLiteral("4901234567894"), QStringLiteral("EAN-13"));

    // These checks follow without running the event loop: the text, the record and the scan
    // listener are all done when SP1BarcodeData returns. Only the edit end comes later.
    EXPECT_EQ(field(0)->text(), "4901234567894");
    EXPECT_TRUE(InputControl::of(field(0))->isScanCode);
    EXPECT_EQ(InputControl::of(field(0))->scanBarcodeType, QStringList({"1", "4"}));
    ASSERT_EQ(scripts.scans.size(), 1);
    EXPECT_EQ(scripts.scans.first(), qMakePair(QStringLiteral("4901234567894"), QStringLiteral("EAN-13")));
    EXPECT_EQ(current(), field(0)) << "the editing ends only after the delay";
    EXPECT_TRUE(waitUntil([this] { return current() == field(1); }));
    EXPECT_EQ(scripts.finished, QList<QWidget*>({field(0)}));
    EXPECT_EQ(badHints(), 0);
}

// One page serves all the cases, so each pass first puts the input, the recorder and the toast
// flag back to a known state.
TEST_F(ReaderScan, RefusedBarcodesLeaveTheInputAsItWas) {
    struct Case {
        const char* what;
        std::optional<QString> text;
        QString type;
        bool toast;
    };
    // Each row fails a different check. The last value has 14 characters against the limit of 13,
    // and it alone also brings up a toast.
    const Case cases[] = {
        {"a symbology the input does not accept", QStringLiteral("LOT-42"), QStringLiteral("CODE-128"),
         false},
        {"a letter without a name", QStringLiteral("4901234567894"), QString(), false},
        {"bytes that are no text", std::nullopt, QStringLiteral("EAN-13"), false},
        {"a value over the input's length", QStringLiteral("49012345678941"), QStringLiteral("EAN-13"), true},
    };
    arriveBarcodePage();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A text that is already there shows that a refusal neither overwrites nor clears the
        // input.
        field(0)->setText(QStringLiteral("typed"));
        InputControl::of(field(0))->isScanCode = false;
        recorder->hints.clear();
        recorder->toasts.clear();
        globe()->isUIToastShow = false;

        controller->readers().sp1().SP1BarcodeData(c.text, c.type);

        EXPECT_EQ(field(0)->text(), "typed");
        EXPECT_FALSE(InputControl::of(field(0))->isScanCode);
        EXPECT_TRUE(InputControl::of(field(0))->scanBarcodeType.isEmpty());
        EXPECT_EQ(badHints(), 1);
        EXPECT_EQ(recorder->toasts.size(), c.toast ? 1 : 0);
        EXPECT_TRUE(scripts.scans.isEmpty());
    }
    // 300 ms is three times the 0.1 s delay, so an edit end started by any of the cases would have
    // shown by now.
    waitAndSeeNothing(300);
    EXPECT_TRUE(scripts.finished.isEmpty()) << "no editing ends after a refusal";
}

TEST_F(ReaderScan, TheBeforeValidateListenerMayReplaceTheValue) {
    arriveBarcodePage();
    // With the listener on and no replacement value set, the scanned text stays. The replacement
    // is set further down, for the second scan.
    scripts.beforeValidateListener = true;
    controller->readers().sp1().SP1BarcodeData(QStringLiteral("4901234567894"), QStringLiteral("EAN-13"));
    EXPECT_EQ(field(0)->text(), "4901234567894") << "a mirror value equal to the text keeps the scan";
    ASSERT_EQ(scripts.beforeValidate.size(), 1);
    EXPECT_EQ(scripts.beforeValidate.first(),
              qMakePair(QStringLiteral("4901234567894"), QStringLiteral("EAN-13")));

    // The second scan must wait for the first one's edit end, otherwise it would play the
    // cannot-scan notice and never reach the listener.
    ASSERT_TRUE(waitUntil([this] { return current() == field(1); }));
    InputControl::of(field(1))->getCurrentInputCanScanBarcodeTypes();
    scripts.mirrorValueAfterListener = QStringLiteral("from-script");
    controller->readers().sp1().SP1BarcodeData(QStringLiteral("LOT-42"), QStringLiteral("CODE-128"));
    EXPECT_EQ(field(1)->text(), "from-script");
    // The scan listener is given the replaced value together with the symbology that was really
    // read.
    EXPECT_EQ(scripts.scans.last(), qMakePair(QStringLiteral("from-script"), QStringLiteral("CODE-128")));
}

TEST_F(ReaderScan, TheEditEndIsDroppedByAScriptFocusOrANewPage) {
    arriveBarcodePage();
    // Two drops are tested under one wait. The first scan runs with the script-focus flag up. The
    // second runs with it down, but a new page arrives before its 0.1 s are over.
    globe()->JSSetFocusBool = true;
    controller->readers().sp1().SP1BarcodeData(QStringLiteral("4901234567894"), QStringLiteral("EAN-13"));
    globe()->JSSetFocusBool = false;
    controller->readers().sp1().SP1BarcodeData(QStringLiteral("4901234567894"), QStringLiteral("EAN-13"));
    arriveBarcodePage();
    waitAndSeeNothing(300);
    EXPECT_TRUE(scripts.finished.isEmpty());
    // field(0) now belongs to the second page, whose focus must not be moved on by the scan made
    // on the first.
    EXPECT_EQ(current(), field(0));
}

TEST_F(ReaderScan, ABarcodeBeforeTheLastOnesEditEndDuringARequestOrForNoInputPlaysTheNotice) {
    // Each reader's codes, all reaching the page in one turn of the main thread.
    struct Reader {
        const char* name;
        // Empty for the readers whose callbacks are called directly. The TEC suite needs a paired
        // and claimed device before it delivers anything.
        std::function<void()> connect;
        std::function<void(const QStringList&)> scan;
    };
    SimulatedTecSuite* tec = SimulatedTecSuite::getInstance();
    // Taken once and used for every page below, since the readers belong to the controller and
    // stay while pages change.
    PageReaders& readers = controller->readers();
    const Reader cases[] = {
        {"DENSO SP1", [] {},
         [&](const QStringList& codes) {
             // No events run between the codes, so the second one arrives while the first one's
             // edit end is still pending.
             for (const QString& code : codes)
                 readers.sp1().SP1BarcodeData(code, QStringLiteral("CODE-128"));
         }},
        {"AsReader gun", [] {},
         [&](const QStringList& codes) {
             for (const QString& code : codes)
                 readers.asReaderGun().BarcodeDetectBarcode(10, QString(), code);
         }},
        {"AsReader sled", [] {},
         [&](const QStringList& codes) {
             for (const QString& code : codes)
                 readers.asReaderSled().scanDataReceived(code.toLatin1(), 0);
         }},
        {"TEC UF",
         [tec] {
             // The device has to be paired before it can be claimed, and a claim result of 0 means
             // success.
             tec->pair(QStringLiteral("UF2200-T1"));
             ASSERT_EQ(tec->claimDevice(QStringLiteral("UF2200-T1"), [](int) {}), 0);
         },
         [tec](const QStringList& codes) {
             for (const QString& code : codes)
                 ASSERT_EQ(tec->sendBarcode({{"Type", "T"}, {"Barcode", code.toLatin1()}}), std::nullopt);
             // These codes travel through the suite instead of a direct call. It is drained and
             // the main thread's events are run here because the checks follow as soon as scan
             // returns.
             tec->drain();
             QCoreApplication::processEvents();
         }},
    };
    for (const Reader& reader : cases) {
        SCOPED_TRACE(reader.name);
        reader.connect();
        PageArray page = threeInputs();
        for (const auto& entity : {a, b}) {
            entity->bar = 3;
            entity->barcode = QStringLiteral("");
        }
        arrive(page);
        focus(field(0));
        // Lets whatever the focus change has queued run first, so that it cannot add hints after
        // the recorder is cleared.
        QCoreApplication::processEvents();
        InputControl::of(field(0))->getCurrentInputCanScanBarcodeTypes();
        recorder->hints.clear();

        // LOT-1 is written and LOT-2 is turned away with one notice. The notice counts further
        // down are totals for this reader: 1, 2, 2, then 3.
        reader.scan({QStringLiteral("LOT-1"), QStringLiteral("LOT-2")});
        EXPECT_EQ(field(0)->text(), "LOT-1") << "the second code would overwrite the first";
        EXPECT_EQ(cantScanNotices(), 1);
        ASSERT_TRUE(waitUntil([this] { return current() == field(1); }));
        EXPECT_TRUE(field(1)->text().isEmpty());

        InputControl::of(field(1))->getCurrentInputCanScanBarcodeTypes();
        // The flag stays up while a notice plays and silences further ones. It is lowered by hand
        // so that the next refusal can be counted without waiting.
        globe()->isRunCantScan = false;
        // Stands for the page's own request being under way.
        globe()->isCommit = true;
        reader.scan({QStringLiteral("LOT-3")});
        EXPECT_EQ(cantScanNotices(), 2);
        // isRunCantScan is still up from LOT-3, so this code is dropped without a new notice and
        // the total stays at 2.
        reader.scan({QStringLiteral("LOT-4")});
        EXPECT_EQ(cantScanNotices(), 2) << "the notice playing drops further codes";
        EXPECT_TRUE(field(1)->text().isEmpty()) << "the page being left would take the code";
        globe()->isCommit = false;
        globe()->isRunCantScan = false;

        globe()->currentInput = QPointer<QWidget>();
        reader.scan({QStringLiteral("LOT-X")});
        EXPECT_EQ(cantScanNotices(), 3) << "no input takes the code";
        globe()->isRunCantScan = false;
        globe()->currentInput = QPointer<QWidget>(field(1));

        // With every obstacle removed the same input takes a code again, which shows that none of
        // the refusals left it blocked.
        reader.scan({QStringLiteral("LOT-5")});
        EXPECT_EQ(field(1)->text(), "LOT-5");
        // Waiting for this edit end leaves nothing pending when the next reader's page arrives.
        ASSERT_TRUE(waitUntil([this] { return current() == field(2); }));
    }
}

// Stored records going out, or a GPS report, are not the page's own request: the page stays, and a
// barcode then is written into the focused input as typed keys are.
TEST_F(ReaderScan, ABarcodeWhileStoredRecordsOrAGpsReportGoOutIsWritten) {
    struct Case {
        const char* name;
        std::function<void(Globe&)> sending;
    };
    const Case cases[] = {
        {"a stored record",
         [](Globe& g) {
             // A stored record is marked by both flags together, while the other two cases need
             // one each.
             g.isSendingBatchData = true;
             g.isSendBatch = true;
         }},
        {"a stored record sent as it was saved", [](Globe& g) { g.isBatching = true; }},
        {"a GPS report", [](Globe& g) { g.isSendGPS = true; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PageArray page = threeInputs();
        a->bar = 3;
        a->barcode = QStringLiteral("");
        arrive(page);
        focus(field(0));
        QCoreApplication::processEvents();
        InputControl::of(field(0))->getCurrentInputCanScanBarcodeTypes();
        recorder->hints.clear();
        // The same flag that blocks LOT-3 in the test above. Here the flags raised by sending()
        // make the difference.
        globe()->isCommit = true;
        c.sending(*globe());

        controller->readers().sp1().SP1BarcodeData(QStringLiteral("SC603"), QStringLiteral("CODE-128"));
        EXPECT_EQ(field(0)->text(), "SC603");
        EXPECT_EQ(cantScanNotices(), 0);
        // All five are lowered whichever the case raised, so no case can pass because of flags
        // left by the one before.
        for (Globe::Flag* flag : {&globe()->isCommit, &globe()->isSendingBatchData, &globe()->isSendBatch,
                                  &globe()->isBatching, &globe()->isSendGPS})
            *flag = false;
    }
}

TEST_F(ReaderScan, TheSledWritesOnlyIntoSingleLineInputs) {
    PageArray page = threeInputs();
    // A height of more than one row turns the input into a RichBox, which is why it is fetched by
    // a cast and made current by hand.
    a->height = 3;
    a->bar = 3;
    a->barcode = QStringLiteral("");
    arrive(page);
    auto* box = qobject_cast<RichBox*>(controller->allInputs().value(0));
    ASSERT_TRUE(box);
    globe()->currentInput = QPointer<QWidget>(box);
    InputControl::of(box)->getCurrentInputCanScanBarcodeTypes();
    controller->readers().sp1().SP1BarcodeData(QStringLiteral("LOT-42"), QStringLiteral("CODE-128"));
    EXPECT_TRUE(box->text().isEmpty());
    EXPECT_EQ(cantScanNotices(), 1) << "no input takes the code";
}

TEST_F(ReaderScan, TagsReachOnlyTheBeforeValidateListenerOfAnRfidInput) {
    struct Case {
        const char* what;
        int bar;
        bool listener;
        bool reaches;
    };
    const Case cases[] = {
        {"barcode input", 2, true, false},
        {"RFID input without a listener", 4, false, false},
        {"RFID input with a listener", 4, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        PageArray page = threeInputs();
        a->bar = c.bar;
        arrive(page);
        focus(field(0));
        scripts.beforeValidate.clear();
        scripts.beforeValidateListener = c.listener;
        // Sent in upper case and expected in lower case below: the listener receives 300a3f.
        controller->readers().sp1().SP1RfidData(QStringLiteral("300A3F"));
        QCoreApplication::processEvents();
        ASSERT_EQ(scripts.beforeValidate.size(), c.reaches ? 1 : 0);
        // first() may only be called on a list that has an entry, so the value is checked only
        // where one is expected.
        if (c.reaches) {
            EXPECT_EQ(scripts.beforeValidate.first(), qMakePair(QStringLiteral("300a3f"), QString()));
        }
        EXPECT_TRUE(field(0)->text().isEmpty());
        EXPECT_EQ(current(), field(0));
    }
}

TEST_F(ReaderScan, TheSledOpensWhatTheFocusedInputReads) {
    library->attach(QStringLiteral("SP1-QUBi"));
    DensoSP1ToolService* sled = DensoSP1ToolService::getInstance();
    // The sled has to be attached to the library first, or there is nothing for the service to
    // connect to.
    sled->ConnectionDevice();
    ASSERT_TRUE(sled->scannerConnected);

    PageArray page = threeInputs();
    a->bar = 2;
    b->bar = 4;
    c->bar = 4;
    arrive(page);
    focus(field(0));
    // Focusing the input opens the barcode reader with some delay, hence the wait. The direct
    // SP1StartScan calls below are checked at once.
    EXPECT_TRUE(waitUntil([sled] { return sled->mode == DensoSP1ToolService::modeBarcode; }));
    EXPECT_TRUE(library->scannerInUse()->state.barcodeOpen);

    scripts.beforeValidateListener = true;
    controller->readers().SP1StartScan(field(1));
    EXPECT_EQ(sled->mode, DensoSP1ToolService::modeRfid) << "the barcode reader closes for the inventory";
    EXPECT_FALSE(library->scannerInUse()->state.barcodeOpen);
    // Arms a failure for the next opening of an inventory. The mode staying at modeRfid for
    // field(2) therefore shows that no second opening was tried.
    library->failAt(SledStep::OpenInventory);
    controller->readers().SP1StartScan(field(2));
    EXPECT_EQ(sled->mode, DensoSP1ToolService::modeRfid) << "an open inventory is not opened again";

    // Closed first, so that modeNone below tells that the call opened nothing.
    sled->closeScanMode();
    scripts.beforeValidateListener = false;
    controller->readers().SP1StartScan(field(1));
    EXPECT_EQ(sled->mode, DensoSP1ToolService::modeNone) << "an RFID input without a listener opens nothing";
}

TEST_F(ReaderScan, AMultiLineInputLeavesTheSP1SledClosed) {
    library->attach(QStringLiteral("SP1-QUBi"));
    DensoSP1ToolService* sled = DensoSP1ToolService::getInstance();
    sled->ConnectionDevice();
    ASSERT_TRUE(sled->scannerConnected);
    PageArray page = threeInputs();
    a->height = 3;
    a->bar = 2;
    b->bar = 2;
    arrive(page);
    auto* box = qobject_cast<RichBox*>(controller->allInputs().value(0));
    ASSERT_TRUE(box);
    // The focus goes to the text view inside the box, which is the part that takes the typing.
    box->textView->setFocus();
    ASSERT_TRUE(waitUntil([box] { return box->textView->hasFocus(); }));
    // Gives a wrongly opened reader time to show, as opening follows the focus with a delay.
    waitAndSeeNothing(100);
    EXPECT_EQ(sled->mode, DensoSP1ToolService::modeNone);
    EXPECT_FALSE(library->scannerInUse()->state.barcodeOpen);

    // The counter-check: the same sled does open for a single-line input, so the closed reader
    // above is due to the input's height.
    focus(field(1));
    EXPECT_TRUE(waitUntil([sled] { return sled->mode == DensoSP1ToolService::modeBarcode; }));
}

TEST_F(ReaderScan, EndingTheEditingClosesTheSledReader) {
    SimulatedSledLibrary::getInstance()->attach(QStringLiteral("SP1-QUBi"));
    DensoSP1ToolService* sled = DensoSP1ToolService::getInstance();
    sled->ConnectionDevice();
    PageArray page = threeInputs();
    a->bar = 2;
    arrive(page);
    focus(field(0));
    ASSERT_TRUE(waitUntil([sled] { return sled->mode == DensoSP1ToolService::modeBarcode; }));
    // Moving to b ends the edit of a. This test gives b no reader setting, and the sled is closed
    // by the time focus() returns.
    focus(field(1));
    EXPECT_EQ(sled->mode, DensoSP1ToolService::modeNone);
}

// An alert over the page that a tap closes leaves the edited input as it found it: the focus with
// its look and the sled's barcode reader, so that the next scan goes in.
TEST_F(ReaderScan, AnAlertClosedByATapLeavesTheInputItsFocusAndItsReader) {
    library->attach(QStringLiteral("SP1-QUBi"));
    DensoSP1ToolService* sled = DensoSP1ToolService::getInstance();
    sled->ConnectionDevice();
    PageArray page = threeInputs();
    a->bar = 3;
    a->barcode = QStringLiteral("");
    arrive(page);
    // The code comes from the sled itself in this test, so the page's SP1 reader must be the
    // service's delegate to receive it.
    sled->setDelegate(&controller->readers().sp1());
    ReaderConsole console{{sledConsoleFamily()}};
    // Returns a function instead of a dialog, so that each alert is created only when its case
    // runs, over the focused input.
    const auto errorDialog = [this](int kind) {
        return [this, kind] {
            return ErrorDialog::show(QStringLiteral("Error"), QStringLiteral("9"), kind, AlertCaller::none,
                                     controller);
        };
    };
    const struct {
        const char* what;
        std::function<AlertPanel*()> show;
        QString button;
    } cases[] = {
        {"an error dialog's OK", errorDialog(0), QStringLiteral("OK")},
        {"an error dialog's Close", errorDialog(2), Tools::getLocalizedString(QStringLiteral("close"))},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // The previous case left its code in the input and moved the focus on to field(1), so both
        // are put back.
        field(0)->clear();
        focus(field(0));
        ASSERT_TRUE(waitUntil([sled] { return sled->mode == DensoSP1ToolService::modeBarcode; }));
        // A guarded pointer, because the alert may be deleted once it is closed. The wait below
        // accepts either a deleted or a hidden one.
        const QPointer<AlertPanel> alert = c.show();
        ASSERT_TRUE(alert);
        tapAlertButton(*alert, c.button);
        ASSERT_TRUE(waitUntil([&alert] { return !alert || alert->isHidden(); }));
        QCoreApplication::processEvents();
        EXPECT_TRUE(field(0)->hasFocus());
        EXPECT_EQ(current(), field(0));
        EXPECT_TRUE(InputControl::of(field(0))->look().glow);
        EXPECT_EQ(console.execute(QStringLiteral("sp1 barcode K SCN00052")), "ok");
        EXPECT_TRUE(waitUntil([this] { return field(0)->text() == "SCN00052"; }));
        // The next case scans into field(0) again, which would be refused while this edit end was
        // pending.
        ASSERT_TRUE(waitUntil([this] { return current() == field(1); }));
    }
}

TEST_F(ReaderScan, TheSymbologyRecordNamesTheListAndThePosition) {
    struct Case {
        QString name;
        QStringList recorded;
    };
    // The first number is the list and the second the position in it, so EAN-13 gives 1 and 4.
    // Case does not matter, as code-128 shows, and an unknown or absent name records nothing.
    const Case cases[] = {
        {QStringLiteral("EAN-13"), {"1", "4"}},   {QStringLiteral("code-128"), {"1", "8"}},
        {QStringLiteral("QR-CODE"), {"2", "13"}}, {QStringLiteral("DATABAR"), {"1", "14"}},
        {QStringLiteral("barcode"), {}},          {QString(), {}},
    };
    arrive(threeInputs());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name.toStdString());
        // Records are appended, so the list is emptied before each name.
        InputControl::of(field(0))->scanBarcodeType.clear();
        controller->setInputscanBarcodeType(field(0), c.name);
        EXPECT_EQ(InputControl::of(field(0))->scanBarcodeType, c.recorded);
    }
    // The last case recorded nothing, so the list starts empty here. Two scans of EAN-8 leave two
    // pairs, even though they are equal.
    controller->setInputscanBarcodeType(field(0), QStringLiteral("EAN-8"));
    controller->setInputscanBarcodeType(field(0), QStringLiteral("EAN-8"));
    EXPECT_EQ(InputControl::of(field(0))->scanBarcodeType, QStringList({"1", "5", "1", "5"}));
}

} // namespace

namespace {

// Lives outside the test because a Qt message handler is a plain function and cannot capture
// anything.
QStringList loggedScreens;

// Notes a screen when its text appears in a log message. While installed it swallows all other
// messages, since nothing is passed on to the previous handler.
void recordScreens(QtMsgType, const QMessageLogContext&, const QString& message) {
    if (message.contains(QLatin1String("TEC tag finder")))
        loggedScreens << QStringLiteral("TEC");
    else if (message.contains(QLatin1String("SP1 tag-locating")))
        loggedScreens << QStringLiteral("SP1");
}

TEST_F(ReaderScan, TheTagFinderIsThatOfTheLinkedReader) {
    struct Case {
        const char* what;
        QVariant bluetoothSwitch;
        QString type;
        bool sled;
        QString screen;
    };
    // The first row has both readers, and the linked TEC one wins. The third keeps the TEC type
    // but switches the link off, so the sled's screen opens instead.
    const Case cases[] = {
        {"a linked UF-2200", true, QStringLiteral("UF-2200"), true, QStringLiteral("TEC")},
        {"a linked UF-3000", true, QStringLiteral("UF-3000"), false, QStringLiteral("TEC")},
        {"a switched-off TEC link with a sled", false, QStringLiteral("UF-2200"), true,
         QStringLiteral("SP1")},
        {"another scanner linked, no sled", true, QStringLiteral("BLE scanner"), false, QString()},
        {"nothing linked, no sled", QVariant(), QString(), false, QString()},
    };
    // The handler is global to the process and has to be put back. The loop uses EXPECT and not
    // ASSERT, so a failed check still reaches the line that restores it.
    const QtMessageHandler previous = qInstallMessageHandler(recordScreens);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        QSettings defaults;
        defaults.setValue(QStringLiteral("BluetoothSwitch"), c.bluetoothSwitch);
        defaults.setValue(QStringLiteral("BluetoothType"), c.type);
        // Removes the sled of the previous case. Otherwise the rows without a sled would still
        // find one connected.
        library->reset();
        DensoSP1ToolService::getInstance()->reset();
        if (c.sled) {
            library->attach(QStringLiteral("SP1-QUBi"));
            DensoSP1ToolService::getInstance()->ConnectionDevice();
        }
        loggedScreens.clear();
        controller->gotoExpSmpViewController(QStringLiteral("300A"));
        EXPECT_EQ(loggedScreens, c.screen.isEmpty() ? QStringList() : QStringList{c.screen});
    }
    qInstallMessageHandler(previous);
    // Settings are stored beyond the test's end, so a link left here could decide the tag finder
    // in a later run.
    QSettings().remove(QStringLiteral("BluetoothSwitch"));
    QSettings().remove(QStringLiteral("BluetoothType"));
}

} // namespace
