/*
 * The guard is first tested alone, with a table of scan times and flags, and then in place, behind
 * the Bluetooth LE and cordless entries of the controller's readers. In both parts time is a plain
 * variable that the guard reads through a function, so it passes only when a test changes it. A
 * scan the guard admits reaches the sink and shows up in the focused field; a refused one shows up
 * as a notice in the recorder. The last tests feed answers straight into the cordless entry's
 * handlers.
 */
#include "InputSideFixture.h"

#include "input/PageReaders.h"
#include "input/ScannerScanGuard.h"
#include "platform/SimulatedCordlessScanners.h"

// The Bluetooth LE and cordless scanner entries: the guards in front of the scan sink, with the
// 100 ms window on the controller's clock, and the cordless scanner's arrival switching the direct
// part marking symbology on.

namespace {

using Outcome = ScannerScanGuard::Outcome;

// A row is one guard's life: the scans go through the same guard in order, and outcomes holds the
// expected answer at the same index.
struct GuardCase {
    const char* name;
    // Milliseconds of each scan, and the flags it meets.
    QList<std::pair<qint64, ScannerScanGuard::Flags>> scans;
    QList<Outcome> outcomes;
};

TEST(ScannerScanGuard, RefusesScansDuringARequestAHintOrWithin100Ms) {
    const ScannerScanGuard::Flags clear;
    // The flags stand in the order request under way, notice playing, hint playing.
    const ScannerScanGuard::Flags request{true, false, false};
    const ScannerScanGuard::Flags requestDuringNotice{true, true, true};
    const ScannerScanGuard::Flags hint{false, false, true};
    // The window is counted from the last accepted scan. After one at 0, a scan at 50 is refused
    // and one at 120 accepted; with a refusal at 90, the scan at 180 is still accepted, though
    // only 90 ms after it. A gap of exactly 100 passes, and a first scan at time 0 is not mistaken
    // for a repeat.
    const QList<GuardCase> cases = {
        {"the first scan ever", {{0, clear}}, {Outcome::Accept}},
        {"0, 50 and 120 ms",
         {{0, clear}, {50, clear}, {120, clear}},
         {Outcome::Accept, Outcome::CantScanNotice, Outcome::Accept}},
        {"exactly 100 ms", {{1000, clear}, {1100, clear}}, {Outcome::Accept, Outcome::Accept}},
        {"during a request, then while its notice plays",
         {{0, request}, {500, requestDuringNotice}},
         {Outcome::CantScanNotice, Outcome::Drop}},
        {"a hint drops silently and moves no window",
         {{0, clear}, {150, hint}, {200, clear}},
         {Outcome::Accept, Outcome::Drop, Outcome::Accept}},
        {"a refused scan moves no window",
         {{0, clear}, {90, clear}, {180, clear}},
         {Outcome::Accept, Outcome::CantScanNotice, Outcome::Accept}},
    };
    for (const GuardCase& c : cases) {
        qint64 now = 0;
        // A new guard for each row, so no accepted scan carries over. It reads now by reference,
        // which is why the time is set before admit() is called.
        ScannerScanGuard guard([&now] { return now; });
        QList<Outcome> outcomes;
        for (const auto& [at, flags] : c.scans) {
            now = at;
            outcomes << guard.admit(flags);
        }
        EXPECT_EQ(outcomes, c.outcomes) << c.name;
    }
}

class ScannerEntriesTest : public InputSideTest {
protected:
    void SetUp() override {
        InputSideTest::SetUp();
        // The guard is replaced after the base SetUp(), which the controller comes from, and
        // before any scan. From then on the member now is its clock.
        controller->readers().scannerScanGuard = ScannerScanGuard([this] { return now; });
        controller->readers().openScannerEntries();
        arrive(threeInputs());
        focus(field(0));
    }

    // The notice is played a run-loop turn after the entry returns.
    static bool isCantScanNotice(const HintEntity& hint) {
        // The sink's own refusal has the same method, time and count but a delay of 1, so the
        // delay of 2 is what tells the two notices apart.
        return std::make_tuple(hint.method, hint.time, hint.delay, hint.count) ==
               std::make_tuple(15, 4, 2, 2);
    }
    int notices() {
        // Events are processed first, or a notice just asked for would be missed. The result
        // counts all notices since the test began, not just new ones.
        QCoreApplication::processEvents();
        return int(std::count_if(recorder->hints.cbegin(), recorder->hints.cend(),
                                 [](const auto& hint) { return isCantScanNotice(*hint); }));
    }

    qint64 now = 1000;
};

TEST_F(ScannerEntriesTest, ABleTextWithin100MsPlaysTheNoticeAndIsNotWritten) {
    controller->readers().bleScanner().showBlueToothData(QStringLiteral("A1"));
    EXPECT_EQ(field(0)->text(), QStringLiteral("A1"));
    now += 50;
    controller->readers().bleScanner().showBlueToothData(QStringLiteral("B2"));
    EXPECT_EQ(notices(), 1);
    EXPECT_TRUE(globe()->isRunCantScan);
    EXPECT_TRUE(field(1)->text().isEmpty());
    // The time is now 1120, which is 120 ms after the accepted "A1" and 70 ms after the refused
    // "B2".
    now += 70;
    // The notice raised this flag. It is lowered by hand so that the third scan meets the window
    // alone.
    globe()->isRunCantScan = false;
    controller->readers().bleScanner().showBlueToothData(QStringLiteral("C3"));
    EXPECT_EQ(field(1)->text(), QStringLiteral("C3"));
}

TEST_F(ScannerEntriesTest, AScanDuringARequestPlaysTheNoticeOnce) {
    globe()->isCommit = true;
    controller->readers().bleScanner().showBlueToothData(QStringLiteral("A1"));
    EXPECT_EQ(notices(), 1);
    // Half a second takes the 100 ms window out of play, so the second scan is dropped for its
    // flags and not for its timing.
    now += 500;
    globe()->isHint = true;
    controller->readers().bleScanner().showBlueToothData(QStringLiteral("A2"));
    EXPECT_EQ(notices(), 1) << "the notice playing drops further scans";
    EXPECT_TRUE(field(0)->text().isEmpty());
}

// A GPS report in flight is no request of the page's: the scan goes into the last input, and the
// submit it makes waits for the report's answer.
TEST_F(ScannerEntriesTest, AScanDuringAGpsReportIsTakenAndItsSubmitWaits) {
    field(0)->setText(QStringLiteral("1"));
    field(1)->setText(QStringLiteral("2"));
    focus(field(2));
    // A raised isCommit alone would get the scan refused; isSendGPS beside it marks the link as
    // busy with the report only.
    globe()->isCommit = true;
    globe()->isSendGPS = true;
    controller->readers().bleScanner().showBlueToothData(QStringLiteral("C3"));
    EXPECT_EQ(notices(), 0);
    EXPECT_EQ(field(2)->text(), QStringLiteral("C3"));
    const QString parked = globe()->delayRequestUrl;
    EXPECT_TRUE(parked.startsWith(QStringLiteral("next?")) && parked.endsWith(QStringLiteral("&c=C3")))
        << parked.toStdString();
}

TEST_F(ScannerEntriesTest, CordlessScansPassTheSameGuards) {
    SimulatedCordlessScanners* scanners = SimulatedCordlessScanners::getInstance();
    scanners->scan(QStringLiteral("C1"));
    ASSERT_TRUE(waitUntil([&] { return field(0)->text() == QStringLiteral("C1"); }));
    // now has not moved since "C1", so this scan comes 0 ms after an accepted one and is refused.
    // Cordless scans arrive through events, hence the polling.
    scanners->scan(QStringLiteral("C2"));
    ASSERT_TRUE(waitUntil([&] { return notices() == 1; })) << "the clock stood still";
    EXPECT_TRUE(field(1)->text().isEmpty());
}

TEST_F(ScannerEntriesTest, ACordlessScannerArrivingWithDpmOffGetsItSwitchedOn) {
    SimulatedCordlessScanners* scanners = SimulatedCordlessScanners::getInstance();
    // arrive() returns the handle by which the scanner is later asked for its status. 1 is on, and
    // the scanner that arrives with the symbology on has to keep it.
    const int off = scanners->arrive(QStringLiteral("off"), false);
    const int on = scanners->arrive(QStringLiteral("on"), true);
    EXPECT_TRUE(waitUntil([&] { return scanners->symbologyStatus(off, cordlessDpmSymbology) == 1; }));
    EXPECT_EQ(scanners->symbologyStatus(on, cordlessDpmSymbology), 1);
}

TEST_F(ScannerEntriesTest, OnlyASuccessfulAnswerOfDpmOffSwitchesItOn) {
    // With the poll timer stopped and the arrival's events taken away, the entry cannot handle
    // this scanner on its own, and only the direct calls below can change its status.
    controller->readers().cordlessScanner().socketScannerPollTimer->stop();
    SimulatedCordlessScanners* scanners = SimulatedCordlessScanners::getInstance();
    const int handle = scanners->arrive(QStringLiteral("s"), false);
    scanners->takeEvents();
    const auto status = [&] { return scanners->symbologyStatus(handle, cordlessDpmSymbology); };
    // An answer holds the result, the handle, the symbology and its status. The first two calls
    // each break one condition, a failed result and then a handle no scanner has, before the last
    // one meets them all.
    controller->readers().cordlessScanner().onGetSymbologyDpm({-1, handle, cordlessDpmSymbology, 0});
    EXPECT_EQ(status(), 0) << "a failed answer";
    controller->readers().cordlessScanner().onGetSymbologyDpm({0, handle + 1, cordlessDpmSymbology, 0});
    EXPECT_EQ(status(), 0) << "an answer about an unknown scanner";
    controller->readers().cordlessScanner().onGetSymbologyDpm({0, handle, cordlessDpmSymbology, 0});
    EXPECT_EQ(status(), 1);
}

TEST_F(ScannerEntriesTest, DecodedDataIsReadUpToItsZeroAndAFailedDecodeIsDropped) {
    controller->readers().cordlessScanner().onDecodedDataResult(-3, {}, {QByteArray("X")});
    EXPECT_TRUE(field(0)->text().isEmpty());
    // The length of 7 is given explicitly: built from the literal alone, the array would end at
    // the zero and the bytes after it would never be tested.
    controller->readers().cordlessScanner().onDecodedDataResult(0, {}, {QByteArray("Z9\0rest", 7)});
    EXPECT_EQ(field(0)->text(), QStringLiteral("Z9"));
}

} // namespace
