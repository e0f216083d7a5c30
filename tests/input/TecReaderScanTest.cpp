/*
 * Plays the reader's side of a page through the simulated library: a test claims the device,
 * arrives on a page of three inputs, moves the focus and calls settle(), then judges by the
 * controller's scanning state, the library's log of calls and what the scripts and recorder took
 * in. Starts and stops complete through handlers, so a state read before settle() may still be the
 * old one. The last tests leave the focus aside and check how the channel mask and the settings
 * record turn into reader settings.
 */
#include "InputSideFixture.h"

#include "core/Seam.h"
#include "devices/FocusedInputReading.h"
#include "input/TecReaderRecords.h"
#include "platform/SimulatedTecSuite.h"

#include <QRegularExpression>

#include <thread>

// The TEC UF reader on the page: the reading follows the focused input through "no reading", tag
// reports pass the same-tag list to the RFID input's listener, barcode records pass the reader scan
// acceptance, and the page's channel mask and settings record reach a claimed reader.

namespace {

// These three are compared with the controller's UF2200Sanning, so they must keep the numbers it
// uses.
constexpr int notReading = 0;
constexpr int readingTags = 1;
constexpr int readingBarcodes = 2;
// Goes into the first input's barcode field as text; with it the EAN-13 record is accepted and the
// "T" record is refused with a bad hint.
constexpr int eanOnly = 16;

class TecReaderScan : public InputSideTest {
protected:
    void SetUp() override {
        InputSideTest::SetUp();
        // claim() asks for this same name, so the pairing has to come first.
        library()->pair(QStringLiteral("UF2200-T1"));
        globe()->JSSetFocusBool = false;
        badHint = std::make_shared<HintEntity>();
    }

    static SimulatedTecSuite* library() { return SimulatedTecSuite::getInstance(); }

    // Not part of SetUp(), because some tests need no claimed reader, or one claimed only after
    // the focus.
    static void claim() {
        ASSERT_EQ(library()->claimDevice(QStringLiteral("UF2200-T1"), [](int) {}), 0);
    }

    // Runs the library's handlers and then what they handed to the main thread.
    static void settle() {
        // One round is not enough where a completion starts the next call: moving from barcodes to
        // tags, the stop's completion starts the tag reading, whose own handler then waits for a
        // later drain.
        for (int round = 0; round < 3; ++round) {
            library()->drain();
            QCoreApplication::processEvents();
        }
    }

    int scanning() const { return controller->UF2200Sanning; }

    // a: EAN-13 barcodes; b: RFID; c: typed only.
    void arriveReaderPage() {
        PageArray page = threeInputs();
        a->bar = 2;
        a->barcode = QString::number(eanOnly);
        b->bar = 4;
        c->bar = 0;
        arrive(page);
        // The three inputs share one hint object, so a refusal is recognised by counting this
        // pointer among the recorder's hints.
        for (const auto& entity : {a, b, c})
            entity->badHintEntity = badHint;
    }

    void focusAndSettle(int index) {
        focus(field(index));
        settle();
    }

    // Keeps the order of the log but drops other calls, such as setDataEventEnabled, so that tests
    // can compare the whole list of starts and stops.
    QStringList readingCalls() const {
        return library()->callNames().filter(QRegularExpression(QStringLiteral("^(start|stop)Read")));
    }

    std::shared_ptr<HintEntity> badHint;
};

TEST_F(TecReaderScan, TheReadingFollowsTheFocusThroughNoReading) {
    claim();
    arriveReaderPage();
    // The tags start only with this listener: the next test makes the same move from input 0 to
    // input 1 without it and ends at notReading.
    scripts.beforeValidateListener = true;
    focusAndSettle(0);
    EXPECT_EQ(scanning(), readingBarcodes);

    focusAndSettle(1);
    EXPECT_EQ(scanning(), readingTags) << "the barcode stop's completion started the tags";
    focusAndSettle(0);
    EXPECT_EQ(scanning(), readingBarcodes);
    // The order counts as much as the final state: each stop stands before the start of the other
    // kind of reading.
    EXPECT_EQ(readingCalls(), QStringList({"startReadBarcode", "stopReadBarcode", "startReadTags",
                                           "stopReadTags", "startReadBarcode"}));

    focusAndSettle(2);
    EXPECT_EQ(scanning(), notReading) << "a typed input stops the reading";
    EXPECT_EQ(readingCalls().last(), "stopReadBarcode");
}

TEST_F(TecReaderScan, AnRfidInputWithoutAListenerStopsAndStartsNothing) {
    claim();
    arriveReaderPage();
    focusAndSettle(0);
    ASSERT_EQ(scanning(), readingBarcodes);
    focusAndSettle(1);
    EXPECT_EQ(scanning(), notReading);
    EXPECT_FALSE(readingCalls().contains("startReadTags"));
}

TEST_F(TecReaderScan, NothingReadsWithoutAClaimedReader) {
    arriveReaderPage();
    focusAndSettle(0);
    EXPECT_EQ(scanning(), notReading);
    // The empty log shows that no start was even tried, which the state alone would not tell.
    EXPECT_TRUE(readingCalls().isEmpty());
}

TEST_F(TecReaderScan, AReaderClaimedAfterTheFocusReadsForTheFocusedInputAtOnce) {
    arriveReaderPage();
    focusAndSettle(0);
    claim();
    FocusedInputReading* reading = Seam<FocusedInputReading>::get();
    ASSERT_TRUE(reading);
    // The focus moved while no reader was claimed, so no focus change is left to start the
    // reading; this call starts it from the current input.
    reading->startReadingForFocusedInput();
    settle();
    EXPECT_EQ(scanning(), readingBarcodes);

    controller->UF2200StopOnLeaving();
    settle();
    ASSERT_EQ(scanning(), notReading);
    // The reader stays claimed and the reading is already stopped, so the cleared current input is
    // what keeps the second call from starting one.
    globe()->currentInput = QPointer<QWidget>();
    reading->startReadingForFocusedInput();
    settle();
    EXPECT_EQ(scanning(), notReading) << "without a focused input nothing starts";
}

TEST_F(TecReaderScan, TagsReachTheListenerOncePerReadingWithTheSameTagFilter) {
    claim();
    // The third field switches the same-tag filter: 1 gives UF2200ScanDataArray a value, and 0,
    // further down, takes it away.
    globe()->UF2200Config = QStringLiteral("27,4,1");
    controller->UF2200RfidConfig();
    ASSERT_TRUE(controller->UF2200ScanDataArray.has_value());
    arriveReaderPage();
    scripts.beforeValidateListener = true;
    focusAndSettle(1);
    ASSERT_EQ(scanning(), readingTags);

    // The first report passes 300a and 300b, in sorted order and lower case although sent as 300B,
    // 300A. The second adds only 300c, as 300A is already in the list, and the empty third adds
    // nothing.
    ASSERT_EQ(library()->sendTags({"300B", "300A"}), std::nullopt);
    ASSERT_EQ(library()->sendTags({"300A", "300C"}), std::nullopt);
    ASSERT_EQ(library()->sendTags({}), std::nullopt);
    settle();
    EXPECT_EQ(scripts.beforeValidate,
              (QList<QPair<QString, QString>>{{"300a", ""}, {"300b", ""}, {"300c", ""}}));
    EXPECT_TRUE(field(1)->text().isEmpty());
    // One call at the start and three for the reports makes 4, so the empty report has to enable
    // the events again too.
    EXPECT_EQ(library()->callNames().count("setDataEventEnabled"), 4)
        << "once to start, once after each report";

    controller->UF2200StartScan();
    ASSERT_EQ(library()->sendTags({"300A"}), std::nullopt);
    settle();
    EXPECT_EQ(scripts.beforeValidate.size(), 4) << "focusing again empties the list";

    globe()->UF2200Config = QStringLiteral("27,4,0");
    controller->UF2200RfidConfig();
    EXPECT_FALSE(controller->UF2200ScanDataArray.has_value());
    // The same tag again, with no restart in between: the filter would have held it back, so the
    // fifth entry comes from its absence.
    ASSERT_EQ(library()->sendTags({"300A"}), std::nullopt);
    settle();
    EXPECT_EQ(scripts.beforeValidate.size(), 5) << "without the filter every report is passed on";
}

TEST_F(TecReaderScan, BarcodeRecordsPassTheReaderScanAcceptance) {
    claim();
    arriveReaderPage();
    focusAndSettle(0);
    ASSERT_EQ(scanning(), readingBarcodes);

    struct Case {
        const char* what;
        QVariantMap record;
        QString text;
        int badHints;
    };
    // The accepted record comes last: the refused and empty ones before it must leave the input
    // empty, and its scan is then the first one the script gets. A record without data is dropped
    // quietly, with no bad hint.
    const Case cases[] = {
        {"an unknown letter", {{"Type", "Z"}, {"Barcode", "4901234567894"}}, "", 1},
        {"a symbology the input refuses", {{"Type", "T"}, {"Barcode", "LOT-1"}}, "", 1},
        {"no data", {{"Type", "B"}}, "", 0},
        {"an EAN-13 record", {{"Type", "B"}, {"Barcode", QByteArray("4901234567894")}}, "4901234567894", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The hints add up over the cases, while badHints is the count for one record.
        recorder->hints.clear();
        ASSERT_EQ(library()->sendBarcode(c.record), std::nullopt);
        settle();
        EXPECT_EQ(field(0)->text(), c.text);
        EXPECT_EQ(recorder->hints.count(badHint), c.badHints);
    }
    EXPECT_EQ(scripts.scans.value(0), qMakePair(QStringLiteral("4901234567894"), QStringLiteral("EAN-13")));
}

TEST_F(TecReaderScan, LeavingThePageStopsTheReadingWhateverHasTheFocus) {
    claim();
    arriveReaderPage();
    focusAndSettle(0);
    ASSERT_EQ(scanning(), readingBarcodes);
    // The test moves no focus here, so hide() itself has to bring the stop.
    controller->hide();
    settle();
    EXPECT_EQ(scanning(), notReading);
    EXPECT_EQ(readingCalls(), QStringList({"startReadBarcode", "stopReadBarcode"}));
}

TEST_F(TecReaderScan, TheChannelMaskSelectsTheFrequency) {
    struct Case {
        qint64 mask;
        int number;
        QList<int> automatic;
    };
    // 1040 is 1024 + 16 and gives 1, where 1024 alone gives 2. With 8388608 and 1024 both set,
    // 1024 decides and the result is 2. The masks 0 and 1 match no single channel and give 1001
    // with the automatic list, whose order is compared too.
    const Case cases[] = {
        {1040, 1, {}},           {1024, 2, {}},           {65536, 3, {}},
        {4194304, 4, {}},        {8388608, 5, {}},        {16777216, 6, {}},
        {0, 1001, {3, 2, 4, 1}}, {1, 1001, {3, 2, 4, 1}}, {8388608 | 1024, 2, {}},
    };
    for (const Case& c : cases) {
        const TecReaderRecords::Frequency frequency = TecReaderRecords::frequencyOf(c.mask);
        EXPECT_EQ(frequency.number, c.number) << c.mask;
        EXPECT_EQ(frequency.automaticList, c.automatic) << c.mask;
    }
}

TEST_F(TecReaderScan, TheTagReadModeTable) {
    const int speeds[] = {1, 1, 2, 1, 2, 1, 2, 1, 1};
    const int millers[] = {1, 1, 1, 2, 2, 3, 3, 2, 2};
    for (int mode = 0; mode <= 8; ++mode) {
        // Modes count from 1 and the table from 0, with mode 0 sharing the first entry: modes 0
        // and 1 both read entry 0, and mode 8 reads entry 7.
        const TecReaderRecords::TagReadMode got =
            TecReaderRecords::getTagReadModeInfo(mode <= 0 ? 0 : mode - 1);
        EXPECT_EQ(got.tagSpeed, speeds[mode]) << "mode " << mode;
        EXPECT_EQ(got.millerSubCarrier, millers[mode]) << "mode " << mode;
    }
}

TEST_F(TecReaderScan, TheSettingsRecordAndChannelReachAClaimedReaderAndAreSaved) {
    struct Case {
        const char* what;
        QString config;
        SimulatedTecReaderSettings expected;
    };
    // The record's fields are power, Q, filter, session and tag read mode. "27,4,1,2,3" gives
    // session 2, and mode 3 reads table entry 2: speed 1, Miller 2. With two fields the session
    // and mode stay at 0. Frequency 1 comes from channel 1040, and one save is expected for
    // channel and record together.
    const Case cases[] = {
        {"two fields", "27,4", {27, 4, 0, 0, 0, 1, {}, 1}},
        {"five fields", "27,4,1,2,3", {27, 4, 2, 1, 2, 1, {}, 1}},
        {"tag read mode 7", "20,3,0,1,7", {20, 3, 1, 1, 2, 1, {}, 1}},
        {"tag read mode 0", "20,3,0,1,0", {20, 3, 1, 1, 1, 1, {}, 1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case starts from a fresh library, so that settings and the save count do not carry
        // over; the device is then paired and claimed anew.
        library()->reset();
        library()->pair(QStringLiteral("UF2200-T1"));
        claim();
        globe()->UF2200channel = QStringLiteral("1040");
        globe()->UF2200Config = c.config;
        controller->UF2200RfidChannel();
        controller->UF2200RfidConfig();
        const SimulatedTecReaderSettings got = library()->readerSettings();
        EXPECT_EQ(got.power, c.expected.power);
        EXPECT_EQ(got.q, c.expected.q);
        EXPECT_EQ(got.session, c.expected.session);
        EXPECT_EQ(got.tagSpeed, c.expected.tagSpeed);
        EXPECT_EQ(got.millerSubCarrier, c.expected.millerSubCarrier);
        EXPECT_EQ(got.frequency, c.expected.frequency);
        EXPECT_EQ(got.saves, c.expected.saves);
    }
}

TEST_F(TecReaderScan, SettingsNeedAClaimedReaderAndFailuresKeepTheRestGoing) {
    globe()->UF2200channel = QStringLiteral("0");
    globe()->UF2200Config = QStringLiteral("27,4,1,2,3");
    controller->UF2200RfidChannel();
    controller->UF2200RfidConfig();
    EXPECT_TRUE(library()->calls().isEmpty()) << "no claimed reader";

    claim();
    // From here the settings calls report 3, a failure; the four setters and the save must still
    // all be made, in this order.
    library()->setSettingsResult(3);
    controller->UF2200RfidConfig();
    EXPECT_EQ(library()->callNames().filter(QRegularExpression("^(set|save)")),
              QStringList({"setPower", "setQValue", "setSessionID", "setTagReadMode", "saveMemory"}));
}

TEST_F(TecReaderScan, SettingsAskedFromAnotherThreadRunOnTheMainThread) {
    claim();
    globe()->UF2200Config = QStringLiteral("25");
    std::thread worker([this] { controller->UF2200RfidConfig(); });
    worker.join();
    // The worker has been joined, so its call has returned: power still 0 means that the work was
    // only queued. settle() then runs it on this thread.
    EXPECT_EQ(library()->readerSettings().power, 0) << "not on the asking thread";
    settle();
    EXPECT_EQ(library()->readerSettings().power, 25);
}

} // namespace
