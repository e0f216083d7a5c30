/*
 * Exercises a LocateTagViewController pushed onto a real navigation controller, with a simulated
 * sled in place of the hardware and fake players in place of sound. The fixture connects the sled
 * and gives it settings unlike those the screen applies, so a test can tell a changed setting from
 * a restored one. Tests press buttons or call the screen's actions, send tag records through the
 * library, then wait on the event loop, because the screen handles a read some time after it is
 * sent. The sled library, the tool service, Globe and the stored settings are shared by the whole
 * process, so a test must not count on what another left in them.
 */
#include "EventWait.h"
#include "FakeTonePlayers.h"
#include "LogCapture.h"

#include "controls/AlertPanel.h"
#include "controls/BaseNavigationController.h"
#include "core/Globe.h"
#include "core/Tools.h"
#include "devices/DensoSP1ToolService.h"
#include "devices/DropDownTextField.h"
#include "devices/LoadingView.h"
#include "devices/LocatePickerPanel.h"
#include "devices/LocateTagViewController.h"
#include "devices/UiiTextView.h"
#include "devices/ViewAlpha.h"
#include "platform/OnScreenKeyboard.h"
#include "platform/SimulatedSledLibrary.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTest>
#include <QVariantAnimation>

#include <gtest/gtest.h>

// The SP1 tag-locating screen over the simulated sled with fake tone players: its controls and
// pickers, reading one UII, searching one tag on the radar with tones, and leaving.

namespace {

// Packs a level in tenths of a dBm the way the sled reports it, as an unsigned 16-bit two's
// complement number: -350 becomes -350 + 65536 = 65186, while zero and positive levels pass
// unchanged.
SledTagRecord tagAt(const QByteArray& uii, int dbmTenths) {
    return {uii, dbmTenths < 0 ? dbmTenths + 0x10000 : dbmTenths};
}

// The same four bytes that the default text of open() spells in hexadecimal, so a search started
// on the default screen looks for this tag.
const QByteArray epc = QByteArray::fromHex("3034ABCD");

class LocateScreen : public ::testing::Test {
protected:
    void SetUp() override {
        // Both singletons outlive a test, so they are emptied before the sled is attached; the
        // connection has to follow the attaching, and only then does scannerInUse() have a sled to
        // give.
        library->reset();
        DensoSP1ToolService::getInstance()->reset();
        library->attach(QStringLiteral("SP1-QUBi"));
        DensoSP1ToolService::getInstance()->ConnectionDevice();
        sled = library->scannerInUse();
        // None of these is what a running mode sets: reading writes polarization 1 and session
        // flag 0, searching writes power 30 and buzzer 1. LeavingPutsTheSledBackAsItWas depends on
        // that difference.
        sled->state.rfid.powerLevelRead = 27;
        sled->state.rfid.polarization = 2;
        sled->state.rfid.sessionFlag = 1;
        sled->state.parameters.buzzer = 0;
        // The screen lays itself out on the phone's screen Globe holds.
        Globe::getInstall()->screenWidth = 375;
        Globe::getInstall()->screenHight = 667;
        root = new QWidget();
        navigation = std::make_unique<BaseNavigationController>(root);
        navigation->resize(375, 667);
        navigation->show();
    }
    void TearDown() override {
        // The navigation controller goes first, before the service and the library it worked with
        // are emptied, in the reverse order of SetUp.
        navigation.reset();
        DensoSP1ToolService::getInstance()->reset();
        library->reset();
    }

    // Pushes a new screen and points the screen member at it; a test that calls this in a loop
    // without leaving stacks the screens. The locale and the EPC are set before the push so that
    // they are in place when the screen appears.
    LocateTagViewController* open(const QString& epcText = QStringLiteral("3034ABCD"),
                                  const QLocale& locale = QLocale(QLocale::English)) {
        screen = new LocateTagViewController(nullptr, fakeToneSource(tones));
        screen->locale = locale;
        screen->setOCEPCDataString(epcText);
        navigation->pushViewController(screen, true);
        return screen;
    }

    // Returns the messages of the alerts now on view and dismisses them, so the next call reports
    // only newer ones. The visibility check passes over alert panels that still exist as children
    // but are no longer shown.
    QStringList takeAlerts() {
        QStringList messages;
        for (AlertPanel* alert : navigation->findChildren<AlertPanel*>())
            if (alert->isVisible()) {
                messages.append(alert->message());
                alert->dismiss();
            }
        return messages;
    }
    static QString text(const char* key) { return Tools::getLocalizedString(QLatin1String(key)); }

    // Delivers tags and waits for the reading mode to end by itself. The screen must be reading
    // already, otherwise the wait is over at once. A failed ASSERT here leaves only this helper,
    // and the calling test runs on.
    void readOne(const QList<SledTagRecord>& records) {
        ASSERT_EQ(library->sendTags(records), std::nullopt);
        const QString before = screen->uiiTextView->text();
        ASSERT_TRUE(waitUntil([&] { return !screen->isReading; }));
    }
    // One read handled in search mode.
    void searchRead(int dbmTenths) {
        const float before = screen->rssiValue;
        // A marker that no negative level can produce, so the wait below notices the new read even
        // if it has the same strength as the last one. For that reason the helper suits negative
        // levels only: 10 tenths would come out as 1.0 itself.
        screen->rssiValue = 1.0F;
        ASSERT_EQ(library->sendTags({tagAt(epc, dbmTenths)}), std::nullopt);
        ASSERT_TRUE(waitUntil([&] { return screen->rssiValue != 1.0F; }));
        (void)before;
    }
    // True only when all four controls are disabled and the Read button is dimmed to 0.7; false
    // says just that at least one of these does not hold. The Search button is left out because
    // the modes differ on it: reading disables it, searching keeps it enabled as Stop.
    bool busy() const {
        return !screen->readButton->isEnabled() && !screen->uiiButton->isEnabled() &&
               !screen->powerReadTextField->isEnabled() && !screen->uiiTextField->isEnabled() &&
               ViewAlpha::of(screen->readButton) == 0.7;
    }
    // pressSearchUII is a toggle, so this must be called on an idle screen; during a search the
    // same press would stop it.
    void startSearch() {
        screen->pressSearchUII();
        ASSERT_TRUE(screen->isSearching);
    }

    SimulatedSledLibrary* library = SimulatedSledLibrary::getInstance();
    // The very object the application talks to, so its state shows what the screen has written to
    // the sled.
    std::shared_ptr<SimulatedSledScanner> sled;
    std::shared_ptr<ToneLog> tones = std::make_shared<ToneLog>();
    QWidget* root = nullptr;
    std::unique_ptr<BaseNavigationController> navigation;
    // Turns null once the screen is destroyed, which is how the tests that leave the screen know
    // that it has really gone.
    QPointer<LocateTagViewController> screen;
};

TEST_F(LocateScreen, OpensWithTheEpcAndItsControls) {
    open();
    EXPECT_EQ(screen->uiiTextView->text(), QStringLiteral("3034ABCD"));
    EXPECT_EQ(screen->titleLabel->text(), QStringLiteral("Locate Tag"));
    EXPECT_EQ(screen->backButton->text(), QStringLiteral("戻る"));
    EXPECT_EQ(screen->backButton->geometry(), QRect(10, 20, 37, 22));
    EXPECT_TRUE(screen->backButton->isVisible());
    EXPECT_EQ(screen->searchButton->text(), QStringLiteral("Search"));
    EXPECT_EQ(screen->players.size(), 5U);
    EXPECT_EQ(screen->pickerViewPowerRead->rowTitles(), QStringList({"4 dBm", "10 dBm", "15 dBm", "20 dBm"}));
    // With no stored history the picker still has one row, a placeholder that must not end up in
    // the UII box; TheHistoryPickerFillsTheUiiBox checks that.
    EXPECT_EQ(screen->pickerViewUII->rowTitles(), QStringList({"No Value"}));
    EXPECT_EQ(screen->pickerViewPowerRead->doneButton()->text(), QStringLiteral("Done"));
    EXPECT_EQ(screen->pickerViewUII->cancelButton()->text(), QStringLiteral("Cancel"));
    EXPECT_TRUE(screen->finalResultImg->isHidden());
    EXPECT_TRUE(screen->radarBGView->image().has_value());
    EXPECT_EQ(screen->loadingView->parentWidget(), navigation.get());
    // Opening the screen with an EPC does not put it in the history; only a search that has
    // started does.
    EXPECT_FALSE(QSettings().contains(QStringLiteral("uiiKey")));
    for (QWidget* outlet : std::initializer_list<QWidget*>{
             screen->powerReadTextField, screen->readButton, screen->searchButton, screen->uiiButton,
             screen->uiiTextView, screen->uiiTextField, screen->radarBGView, screen->radarView,
             screen->finalResultImg, screen->finalResultLabel})
        EXPECT_NE(outlet, nullptr);
}

// Japanese has the pictures without a suffix, any other language the English ones; a system set to
// no language (the C locale) reads English.
TEST_F(LocateScreen, TheRadarPicturesFollowTheLanguage) {
    const struct {
        QLocale locale;
        const char* background;
        const char* bandOne;
    } cases[] = {
        {QLocale(QLocale::Japanese), "ic_radar_0", "ic_radar_RED"},
        {QLocale(QLocale::English), "ic_radar_0_En", "ic_radar_RED_En"},
        {QLocale(QLocale::German), "ic_radar_0_En", "ic_radar_RED_En"},
        {QLocale::c(), "ic_radar_0_En", "ic_radar_RED_En"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.locale.name().toStdString());
        open(QStringLiteral("30"), c.locale);
        ASSERT_TRUE(screen->radarBGView->image().has_value());
        EXPECT_EQ(*screen->radarBGView->image(),
                  LocateTagViewController::bundleImage(QLatin1String(c.background)));
        EXPECT_EQ(screen->radarResultLevelOneImg,
                  LocateTagViewController::bundleImage(QLatin1String(c.bandOne)));
        EXPECT_TRUE(screen->rotationAnimation.has_value());
    }
}

// The search picture turns, one turn a second and endlessly, from the start of the search and again
// once a second has passed without a read, whatever language the system is set to.
TEST_F(LocateScreen, TheSearchPictureTurnsWhileTheSearchWaitsForARead) {
    for (const QLocale& locale : {QLocale::c(), QLocale(QLocale::English)}) {
        SCOPED_TRACE(locale.name().toStdString());
        open(QStringLiteral("3034ABCD"), locale);
        // Compares rendered pictures instead of asking whether an animation exists, so an
        // animation that is present but does not advance fails the check.
        const auto turns = [this] {
            const QImage before = screen->radarView->grab().toImage();
            return waitUntil([&] { return screen->radarView->grab().toImage() != before; });
        };
        startSearch();
        const QVariantAnimation* turning =
            screen->radarView->animationForKey(QStringLiteral("rotationAnimation"));
        ASSERT_TRUE(turning);
        EXPECT_EQ(turning->duration(), 1000);
        EXPECT_EQ(turning->loopCount(), -1);
        EXPECT_TRUE(turns()) << "at the start of the search";
        searchRead(-350);
        // The read has replaced the turning picture with a band and removed the animation, so its
        // return can only come from the second without reads running out.
        ASSERT_TRUE(waitUntil(
            [this] { return screen->radarView->animationForKey(QStringLiteral("rotationAnimation")); }));
        EXPECT_TRUE(turns()) << "a second after the last read";
        // The second press stops the search, leaving the first screen idle before the next locale
        // opens another one on top.
        screen->pressSearchUII();
        ASSERT_FALSE(screen->isSearching);
    }
}

TEST_F(LocateScreen, ThePowerPickerSetsThePowerOfTheNextReading) {
    open();
    QTest::mouseClick(screen->powerReadTextField, Qt::LeftButton);
    EXPECT_TRUE(screen->pickerViewPowerRead->isVisible());
    // Row 2 is "15 dBm", but cancelling must drop the choice and leave the field at "4 dBm".
    screen->pickerViewPowerRead->selectRow(2);
    screen->cancelAction();
    EXPECT_EQ(screen->powerReadTextField->text(), QStringLiteral("4 dBm"));
    screen->textFieldShouldBeginEditing();
    // Two rows are chosen one after the other to show that Done takes the last one. The field then
    // reads "15 dBm", and the reading below has to bring the number 15 to the sled.
    screen->pickerViewPowerRead->selectRow(1);
    screen->pickerViewPowerRead->selectRow(2);
    screen->pickerViewPowerRead->doneButton()->click();
    EXPECT_EQ(screen->powerReadTextField->text(), QStringLiteral("15 dBm"));
    EXPECT_TRUE(screen->pickerViewPowerRead->isHidden());
    screen->pressReadingScanner();
    EXPECT_EQ(sled->state.rfid.powerLevelRead, 15);
    EXPECT_EQ(sled->state.rfid.polarization, 1);
    EXPECT_EQ(sled->state.rfid.sessionFlag, 0);
    EXPECT_EQ(sled->state.rfidOpen, SimulatedSledState::RfidOpen::Inventory);
}

// Each way of failing to start must undo the whole busy state, not only show an alert. The power
// text needs a space between number and unit, so "15dBm" yields no power at all.
TEST_F(LocateScreen, AnUnparsablePowerOrAFailingSledEndsReadingWithTheAlert) {
    struct Case {
        const char* what;
        QString power;
        std::optional<SledStep> failing;
        const char* alert;
    };
    const Case cases[] = {
        {"no space before the unit", QStringLiteral("15dBm"), std::nullopt, "Msg_Failed_Communicate"},
        {"settings unreadable", QStringLiteral("10 dBm"), SledStep::ReadRfidSettings,
         "Msg_Failed_Communicate"},
        {"inventory not opened", QStringLiteral("10 dBm"), SledStep::OpenInventory, "Msg_Failed_Communicate"},
    };
    open();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        screen->powerReadTextField->setText(c.power);
        // An arranged failure strikes once and is then used up, so a case does not spoil the next
        // one, where the same step has to succeed for the later step to be reached.
        if (c.failing)
            library->failAt(*c.failing);
        screen->pressReadingScanner();
        EXPECT_FALSE(screen->isReading);
        EXPECT_EQ(takeAlerts(), QStringList{text(c.alert)});
        EXPECT_TRUE(screen->readButton->isEnabled());
        EXPECT_TRUE(screen->searchButton->isEnabled());
        EXPECT_TRUE(screen->loadingView->isHidden());
        // With this attribute left on, the navigation controller would let all mouse clicks pass
        // through it and the screen would seem dead after the alert.
        EXPECT_FALSE(navigation->testAttribute(Qt::WA_TransparentForMouseEvents));
    }
}

TEST_F(LocateScreen, ReadingWithoutASledSaysSo) {
    // SetUp has connected the sled, and resetting the service alone is enough to lose that
    // connection. Both presses below then raise their own alert, and the two are collected
    // together.
    DensoSP1ToolService::getInstance()->reset();
    open();
    screen->pressReadingScanner();
    screen->pressSearchUII();
    EXPECT_EQ(takeAlerts(), QStringList({text("Msg_No_Connection"), text("Msg_No_Connection")}));
    EXPECT_FALSE(screen->isReading || screen->isSearching);
}

TEST_F(LocateScreen, ReadingEndsWithTheFirstTag) {
    // The box starts empty so that its text can only have come from the tag.
    open(QString());
    screen->pressReadingScanner();
    ASSERT_TRUE(screen->isReading);
    EXPECT_TRUE(busy());
    EXPECT_FALSE(screen->searchButton->isEnabled());
    EXPECT_EQ(sled->state.parameters.buzzer, 0) << "reading leaves a silent buzzer silent";
    // The first record wins although the second is stronger (-40 dBm against -50), and its bytes
    // appear in upper case.
    readOne({tagAt(QByteArray::fromHex("e280aa"), -500), tagAt(QByteArray::fromHex("0102"), -400)});
    EXPECT_EQ(screen->uiiTextView->text(), QStringLiteral("E280AA"));
    EXPECT_FALSE(busy());
    EXPECT_TRUE(screen->searchButton->isEnabled());
    EXPECT_EQ(sled->state.rfidOpen, SimulatedSledState::RfidOpen::None);
    // Goes straight to the screen's receiving method, as the reader is closed by now; this stands
    // for a read that was already on its way when the mode ended.
    screen->OnRFIDDataReceived(nullptr, {tagAt(QByteArray::fromHex("0102"), -400)});
    waitAndSeeNothing(700);
    EXPECT_EQ(screen->uiiTextView->text(), QStringLiteral("E280AA"))
        << "reads queued after the end change nothing";
}

// The tag's UII is shown even though closing the reader fails, but the mode stays on. The controls
// are then in a mixed state, with Search enabled and Read still disabled, until another tag gives
// the closing a second chance.
TEST_F(LocateScreen, AFailedCloseKeepsReadingUntilTheNextTag) {
    const LogCapture capture("tarvo.devices");
    open();
    screen->pressReadingScanner();
    library->failAt(SledStep::CloseRfidReader);
    ASSERT_EQ(library->sendTags({tagAt(QByteArray::fromHex("0A0B"), -400)}), std::nullopt);
    ASSERT_TRUE(waitUntil([&] { return screen->uiiTextView->text() == QStringLiteral("0A0B"); }));
    EXPECT_TRUE(screen->isReading);
    EXPECT_TRUE(screen->searchButton->isEnabled());
    EXPECT_FALSE(screen->readButton->isEnabled());
    EXPECT_EQ(capture.count(QStringLiteral("simulated failure of close-rfid")), 1);
    // The arranged failure has been used up, so this time the reader closes and the wait inside
    // readOne can end.
    readOne({tagAt(QByteArray::fromHex("0A0C"), -400)});
    EXPECT_EQ(screen->uiiTextView->text(), QStringLiteral("0A0C"));
}

// Failing to read the scanner parameters costs only an alert and the reading goes on, unlike a
// failure to read the RFID settings, which ends it.
TEST_F(LocateScreen, UnreadableScannerParametersStillRead) {
    open();
    library->failAt(SledStep::ReadParameters);
    screen->pressReadingScanner();
    EXPECT_TRUE(screen->isReading);
    EXPECT_EQ(takeAlerts(), QStringList{text("Msg_Failed_Communicate")});
}

TEST_F(LocateScreen, SearchReadsTheTagMemoryOfTheUii) {
    open();
    startSearch();
    EXPECT_EQ(sled->state.rfidOpen, SimulatedSledState::RfidOpen::TagMemoryRead);
    const SledTagMemoryRead& read = sled->state.lastTagMemoryRead;
    EXPECT_EQ(read.bank, 1);
    EXPECT_EQ(read.address, 0);
    EXPECT_EQ(read.size, 4);
    // The hexadecimal text of the box reaches the sled as bytes: eight digits, four bytes.
    EXPECT_EQ(read.uii, epc);
    EXPECT_EQ(read.password, QByteArray(4, '\0'));
    // The search runs at 30 and not at the 4 dBm that the untouched power field stands at.
    EXPECT_EQ(sled->state.rfid.powerLevelRead, 30);
    EXPECT_EQ(sled->state.parameters.buzzer, 1) << "searching sounds the buzzer";
    EXPECT_EQ(screen->searchButton->text(), QStringLiteral("Stop"));
    EXPECT_TRUE(busy());
    EXPECT_TRUE(screen->searchButton->isEnabled());
    EXPECT_TRUE(screen->searchTimer.isActive());
    EXPECT_TRUE(screen->radarView->animationForKey(QStringLiteral("rotationAnimation")));
    // A started search enters its UII in the stored history and refills the picker at once,
    // without the screen being opened again.
    EXPECT_EQ(QSettings().value(QStringLiteral("uiiKey")).toStringList(), QStringList{"3034ABCD"});
    EXPECT_EQ(screen->pickerViewUII->rowTitles(), QStringList{"3034ABCD"});
}

// A start that fails at any point must leave the screen idle and the history unwritten, so a UII
// is stored only after the sled has opened the read. Seven digits cannot form whole bytes, and
// that case ends without an alert.
TEST_F(LocateScreen, SearchStartsThatCannotGoOnStayIdle) {
    struct Case {
        const char* what;
        QString uii;
        std::optional<SledStep> failing;
        QStringList alerts;
    };
    const Case cases[] = {
        {"an empty UII", QString(), std::nullopt, {text("Msg_UII_Empty")}},
        {"an odd UII", QStringLiteral("3034ABC"), std::nullopt, {}},
        {"settings unreadable",
         QStringLiteral("3034"),
         SledStep::ReadRfidSettings,
         {text("Msg_Failed_Communicate")}},
        {"the read not opened",
         QStringLiteral("3034"),
         SledStep::OpenTagMemoryRead,
         {text("Msg_Failed_Communicate")}},
    };
    open();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        screen->uiiTextView->setText(c.uii);
        if (c.failing)
            library->failAt(*c.failing);
        screen->pressSearchUII();
        EXPECT_FALSE(screen->isSearching);
        EXPECT_EQ(screen->searchButton->text(), QStringLiteral("Search"));
        EXPECT_EQ(takeAlerts(), c.alerts);
        EXPECT_FALSE(busy());
        EXPECT_TRUE(screen->loadingView->isHidden());
        EXPECT_FALSE(QSettings().contains(QStringLiteral("uiiKey")));
    }
}

// Walks from a strong signal to a weak one: -35 dBm sounds player 0, -60 player 2 and -80 player
// 4. Each new band has to silence the one before, and the result box first appears with the -80
// read.
TEST_F(LocateScreen, EachReadShowsItsBandAndTone) {
    open();
    startSearch();
    searchRead(-350);
    EXPECT_FLOAT_EQ(screen->rssiValue, -35.0F);
    ASSERT_TRUE(screen->radarView->image().has_value());
    EXPECT_FALSE(screen->radarView->animationForKey(QStringLiteral("rotationAnimation")));
    EXPECT_TRUE(screen->finalResultImg->isHidden());
    EXPECT_TRUE(fakeAt(screen->players, 0)->playing);
    const QImage bandOne = *screen->radarView->image();

    searchRead(-600);
    EXPECT_NE(screen->radarView->image()->cacheKey(), bandOne.cacheKey());
    EXPECT_TRUE(fakeAt(screen->players, 2)->playing);
    EXPECT_FALSE(fakeAt(screen->players, 0)->playing);

    searchRead(-800);
    EXPECT_FLOAT_EQ(screen->rssiValue, -80.0F);
    // Equal cache keys mean that the radar shows the screen's own band picture, not merely one
    // with the same pixels.
    EXPECT_EQ(screen->radarView->image()->cacheKey(), screen->radarResultLevelFiveImg->cacheKey());
    EXPECT_TRUE(screen->finalResultImg->isVisible());
    EXPECT_EQ(screen->finalResultLabel->text(), QStringLiteral("-80.0 dBm"));
    EXPECT_TRUE(fakeAt(screen->players, 4)->playing);
}

TEST_F(LocateScreen, TheWatchdogBringsBackTheRadarAndSilence) {
    open();
    startSearch();
    searchRead(-800);
    ASSERT_TRUE(fakeAt(screen->players, 4)->playing);
    // No more reads are sent, so the tone falling silent marks the moment the watchdog fires. The
    // checks that follow do not wait, which requires it to reset everything in the same go.
    ASSERT_TRUE(waitUntil([&] { return !fakeAt(screen->players, 4)->playing; }));
    EXPECT_TRUE(screen->radarView->animationForKey(QStringLiteral("rotationAnimation")));
    EXPECT_EQ(screen->radarView->image()->cacheKey(), screen->radarSearchingImg.cacheKey());
    EXPECT_FLOAT_EQ(screen->rssiValue, 0.0F);
    EXPECT_FLOAT_EQ(screen->rssiSounding, 0.0F);
    EXPECT_FALSE(screen->searchTimer.isActive());
    EXPECT_TRUE(screen->finalResultImg->isVisible()) << "a shown result box stays";
    // The watchdog has stopped its timer; the next read must start it again, or a later silence
    // would go unnoticed.
    searchRead(-400);
    EXPECT_TRUE(screen->searchTimer.isActive());
}

TEST_F(LocateScreen, ABadRssiIsIgnored) {
    const LogCapture capture("tarvo.devices");
    open();
    startSearch();
    // 70000 does not fit in 16 bits, whose highest value is 65535. It stands in the first record,
    // and the valid -350 behind it must not be used in its place.
    screen->OnRFIDDataReceived(nullptr, {SledTagRecord{epc, 70000}, tagAt(epc, -350)});
    screen->OnRFIDDataReceived(nullptr, {SledTagRecord{QByteArray(), -350}});
    screen->OnRFIDDataReceived(nullptr, {});
    // The log line shows that the bad record has been handled, so the zero below is a read refused
    // and not one still waiting.
    ASSERT_TRUE(waitUntil([&] { return capture.count(QStringLiteral("70000")) == 1; }));
    EXPECT_FLOAT_EQ(screen->rssiValue, 0.0F);
    EXPECT_TRUE(screen->radarView->animationForKey(QStringLiteral("rotationAnimation")));
}

TEST_F(LocateScreen, StopEndsTheSearchAndQueuedReadsChangeNothing) {
    open();
    startSearch();
    searchRead(-400);
    // This read is sent just before the stop. Had it been handled afterwards, it would set the
    // level to -30 and sound player 0, which the last two checks rule out.
    ASSERT_EQ(library->sendTags({tagAt(epc, -300)}), std::nullopt);
    QTest::qWait(50);
    screen->pressSearchUII();
    EXPECT_FALSE(screen->isSearching);
    EXPECT_EQ(screen->searchButton->text(), QStringLiteral("Search"));
    EXPECT_FALSE(busy());
    EXPECT_FALSE(screen->searchTimer.isActive());
    EXPECT_FALSE(screen->radarView->image().has_value());
    EXPECT_EQ(sled->state.rfidOpen, SimulatedSledState::RfidOpen::None);
    ASSERT_TRUE(waitUntil([&] { return !fakeAt(screen->players, 1)->playing; }));
    // Leaves time for the queued read to surface before its absence is checked.
    waitAndSeeNothing(700);
    EXPECT_FLOAT_EQ(screen->rssiValue, 0.0F);
    EXPECT_FALSE(fakeAt(screen->players, 0)->playing);
}

// If the reader cannot be closed, the screen must not claim to have stopped: the button still says
// Stop, and reads are still shown.
TEST_F(LocateScreen, AFailedCloseAtStopKeepsSearching) {
    open();
    startSearch();
    library->failAt(SledStep::CloseRfidReader);
    screen->pressSearchUII();
    EXPECT_TRUE(screen->isSearching);
    EXPECT_EQ(screen->searchButton->text(), QStringLiteral("Stop"));
    EXPECT_EQ(takeAlerts(), QStringList{text("Msg_Failed_Communicate")});
    searchRead(-400);
    EXPECT_FLOAT_EQ(screen->rssiValue, -40.0F);
}

TEST_F(LocateScreen, TheHistoryPickerFillsTheUiiBox) {
    open();
    screen->tapUIIButton();
    EXPECT_TRUE(screen->pickerViewUII->isVisible());
    // Done on the placeholder row clears the EPC that was in the box instead of writing "No Value"
    // into it.
    screen->doneUIIAction();
    EXPECT_EQ(screen->uiiTextView->text(), QString()) << "an empty history puts no value";
    // Written straight to the settings while the screen is open, to show that the history is read
    // afresh each time the picker is opened.
    QSettings().setValue(QStringLiteral("uiiKey"), QStringList({"0A", "0B", "0C"}));
    screen->tapUIIButton();
    EXPECT_EQ(screen->pickerViewUII->rowTitles(), QStringList({"0A", "0B", "0C"}));
    screen->pickerViewUII->selectRow(1);
    screen->doneUIIAction();
    EXPECT_EQ(screen->uiiTextView->text(), QStringLiteral("0B"));
    EXPECT_TRUE(screen->pickerViewUII->isHidden());
}

TEST_F(LocateScreen, TheUiiBoxTakesHexadecimalInUpperCase) {
    open(QString());
    screen->uiiTextView->setFocus();
    screen->uiiTextView->type(QStringLiteral("g"));
    screen->uiiTextView->type(QStringLiteral("a"));
    screen->uiiTextView->type(QStringLiteral("g1"));
    EXPECT_EQ(screen->uiiTextView->text(), QStringLiteral("AG1"));
    // 64 characters fill the box, so the one typed next must be refused.
    screen->uiiTextView->setText(QString(64, QLatin1Char('A')));
    screen->uiiTextView->type(QStringLiteral("B"));
    EXPECT_EQ(screen->uiiTextView->text().size(), 64);
}

// Read and Search are pressed with clicks, as on the screen. While a mode runs the UII box is
// locked: the click hands it no focus (which would bring the keyboard), it gives up a focus it had,
// and a key typed meanwhile changes nothing; once the mode ends a click edits it again.
TEST_F(LocateScreen, WhileAModeRunsTheUiiBoxTakesNoFocusAndNoTyping) {
    struct Case {
        const char* what;
        bool editing;
        bool search;
    };
    const Case cases[] = {
        {"Read", false, false},
        {"Read while the box is edited", true, false},
        {"Search while the box is edited", true, true},
    };
    // Widgets get keyboard focus only in an active window, so without this the focus checks below
    // would say nothing about the box.
    QApplication::setActiveWindow(navigation.get());
    ASSERT_TRUE(QTest::qWaitForWindowActive(navigation.get()));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        open();
        if (c.editing) {
            QTest::mouseClick(screen->uiiTextView->viewport(), Qt::LeftButton);
            ASSERT_TRUE(screen->uiiTextView->hasFocus());
        }
        QTest::mouseClick(c.search ? screen->searchButton : screen->readButton, Qt::LeftButton);
        ASSERT_TRUE(c.search ? screen->isSearching : screen->isReading);
        EXPECT_FALSE(screen->uiiTextView->hasFocus());
        EXPECT_FALSE(OnScreenKeyboard::takesKeyboard(QApplication::focusWidget()));
        // The key goes to the window and not to the box, so it reaches whichever widget has the
        // focus, as a real key press would.
        QTest::keyClick(navigation->windowHandle(), 'a');
        EXPECT_EQ(screen->uiiTextView->text(), QStringLiteral("3034ABCD"));

        if (c.search)
            QTest::mouseClick(screen->searchButton, Qt::LeftButton);
        else
            readOne({tagAt(QByteArray::fromHex("0A0B"), -400)});
        ASSERT_FALSE(screen->isReading || screen->isSearching);
        QTest::mouseClick(screen->uiiTextView->viewport(), Qt::LeftButton);
        EXPECT_TRUE(screen->uiiTextView->hasFocus());
        screen->backButton->click();
        // Waits until the screen is destroyed, so the next case starts with a new one and not with
        // one stacked on the old.
        ASSERT_TRUE(waitUntil([&] { return screen.isNull(); }));
    }
}

TEST_F(LocateScreen, LeavingPutsTheSledBackAsItWas) {
    struct Case {
        const char* what;
        bool search;
    };
    for (const Case c : {Case{"while reading", false}, Case{"while searching", true}}) {
        SCOPED_TRACE(c.what);
        open();
        c.search ? screen->pressSearchUII() : screen->pressReadingScanner();
        ASSERT_TRUE(screen->isSearching || screen->isReading);
        // Leaves with the mode still running and no Stop pressed first, so it falls to leaving
        // itself to close the reader and put back all four settings.
        screen->backButton->click();
        ASSERT_TRUE(waitUntil([&] { return screen.isNull(); }));
        EXPECT_EQ(sled->state.rfidOpen, SimulatedSledState::RfidOpen::None);
        EXPECT_EQ(sled->state.rfid.powerLevelRead, 27);
        EXPECT_EQ(sled->state.rfid.polarization, 2);
        EXPECT_EQ(sled->state.rfid.sessionFlag, 1);
        EXPECT_EQ(sled->state.parameters.buzzer, 0);
        // Only the controller made in SetUp is left on the stack.
        EXPECT_EQ(navigation->count(), 1);
    }
}

} // namespace
