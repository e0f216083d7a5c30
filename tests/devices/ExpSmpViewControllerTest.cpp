/*
 * Builds the tag finder screen on a plain widget and runs it against the simulated TEC library.
 * Clicks and reader events go in; library calls, widget geometry, the radar's last report and
 * alert panels are checked. Start only arms a search in the library, the trigger then sets it
 * running, and RSSI reports pass from the library to the radar. Library events reach the screen
 * only once they are processed, so tests call settle between sending an event and looking at its
 * effect.
 */
#include "EventWait.h"

#include "controls/AlertPanel.h"
#include "controls/ScreenMetrics.h"
#include "core/Globe.h"
#include "devices/ExpSmpBottomView.h"
#include "devices/ExpSmpViewController.h"
#include "devices/SharedRfidSupervision.h"
#include "platform/SimulatedTecSuite.h"
#include "platform/TecRadarView.h"

#include <QCoreApplication>
#include <QDir>
#include <QLineEdit>
#include <QPushButton>

#include <gtest/gtest.h>

// The TEC tag finder: its search settings from the page, its layout in both directions, Start and
// Stop with the reader's trigger, the RSSI reports on the radar, the error dialog and leaving.

namespace {

struct ConfigCase {
    const char* what;
    QVariantList config;
    int startPower;
    int findPower;
    int q;
    // In the order in which the test collects them: successes in a row, end successes, losses, and
    // the limit on the rise.
    QList<int> counts;
    bool vibration;
};

TEST(ExpSmpSearchSettings, ThePageListOverridesTheDefaultsEntryByEntry) {
    // Entries are read by position: start power, find power, q, the four counts, then vibration. A
    // list with fewer than these eight is ignored as a whole, which is why the 30 in the first
    // case does not replace 26. A blank or unreadable entry keeps its default, and spaces around a
    // number are dropped, so " 11 " gives 11. Vibration is on only for 1.
    const QList<ConfigCase> cases = {
        {"seven entries keep every default",
         {"30", "10", "5", "2", "2", "2", "2"},
         26,
         9,
         4,
         {1, 3, 3, 3},
         false},
        {"an empty first entry", {"", "12", "", "", "", "", "", ""}, 26, 12, 4, {1, 3, 3, 3}, false},
        {"every entry", {"28", "8", "6", "2", "4", "5", "1", "1"}, 28, 8, 6, {2, 4, 5, 1}, true},
        {"vibration 2 is off", {"", "", "", "", "", "", "", "2"}, 26, 9, 4, {1, 3, 3, 3}, false},
        {"an unreadable entry keeps its default",
         {"abc", " 11 ", "", "", "", "", "", "x"},
         26,
         11,
         4,
         {1, 3, 3, 3},
         false},
    };
    for (const ConfigCase& c : cases) {
        const ExpSmpSearchSetup setup = ExpSmpViewController::settingFixFinderLiblary(c.config);
        EXPECT_EQ(setup.startPower, c.startPower) << c.what;
        EXPECT_EQ(setup.findPower, c.findPower) << c.what;
        EXPECT_EQ(setup.settings.q, c.q) << c.what;
        const QList<int> counts = {setup.settings.continuitySuccessCount,
                                   setup.settings.continuityEndSuccessCount,
                                   setup.settings.continuityLostCount, setup.settings.limitRiseIncrement};
        EXPECT_EQ(counts, c.counts) << c.what;
        EXPECT_EQ(setup.settings.vibration, c.vibration) << c.what;
        // The page has no entry for these three; they are the same whatever the list says.
        EXPECT_EQ(setup.settings.frequency, -1) << c.what;
        EXPECT_EQ(setup.settings.readWriteTimeout, 10000) << c.what;
        EXPECT_EQ(setup.settings.sessionId, 0) << c.what;
    }
}

class ExpSmpViewControllerTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Error dialogs are looked for among the children of this widget, so it has to be the
        // application's window before a screen is built.
        Globe::getInstall()->window = QPointer<QWidget>(&phone);
        showIn(375, 667, 0);
    }

    static SimulatedTecSuite* library() { return SimulatedTecSuite::getInstance(); }

    // Replaces the screen with a new one. The direction is set before the controller is built, and
    // a test that changes RfidSearchConfig does so before calling this, so that the new controller
    // starts from both. On the first call finder is null and the delete does nothing.
    void showIn(int width, int height, int direction) {
        delete finder;
        phone.resize(width, height);
        phone.show();
        Globe::getInstall()->UIDirection = direction;
        finder = new ExpSmpViewController(&phone);
        finder->setEpcCode(QStringLiteral("3000E2001234"));
        finder->setGeometry(0, 0, width, height);
        finder->show();
    }

    // Draining the library can post Qt events, and handling those can give the library more work.
    // Several rounds let such a chain run to its end.
    static void settle() {
        for (int round = 0; round < 3; ++round) {
            library()->drain();
            QCoreApplication::processEvents();
        }
    }

    // The picture is only saved, not compared with an earlier one; the test fails just when it
    // cannot be written.
    void saveSnapshot(const QString& name) {
        const QString folder = QCoreApplication::applicationDirPath() + QStringLiteral("/../artifacts");
        QDir().mkpath(folder);
        EXPECT_TRUE(phone.grab().save(QDir(folder).absoluteFilePath(name)));
    }

    QList<AlertPanel*> alerts() const { return phone.findChildren<AlertPanel*>(); }

    QWidget phone;
    // Does not own the screen: that is a child of phone and is deleted with it. The pointer turns
    // null by itself when the screen goes.
    QPointer<ExpSmpViewController> finder;
};

TEST_F(ExpSmpViewControllerTest, LaysTheRadarAndPanelOutByDirection) {
    // In portrait the radar takes half of the full height, 667 / 2 = 333, below a strip of 50. The
    // panel gets what is left: it begins at 50 + 333 = 383 and is 667 - 383 = 284 high.
    EXPECT_EQ(finder->pickRadarView->geometry(), QRect(0, 50, 375, 333));
    EXPECT_EQ(finder->bottomView->geometry(), QRect(0, 383, 375, 284));
    EXPECT_EQ(finder->backBtn->geometry(), QRect(10, 20, 37, 22));
    EXPECT_EQ(finder->backBtn->text(), QStringLiteral("戻る"));
    EXPECT_EQ(finder->pickRadarView->drawMode(), 1);
    finder->pickRadarView->drawRssi(-55, 22, 0.3F);
    saveSnapshot(QStringLiteral("tec-finder-portrait.png"));

    showIn(568, 320, 1);
    // In direction 1 the two stand side by side, each 568 / 2 = 284 wide and 320 - 50 = 270 high.
    EXPECT_EQ(finder->pickRadarView->geometry(), QRect(0, 50, 284, 270));
    EXPECT_EQ(finder->bottomView->geometry(), QRect(284, 50, 284, 270));
    EXPECT_FALSE(finder->shouldAutorotate());
    finder->pickRadarView->drawRssi(-70, 26, -0.5F);
    saveSnapshot(QStringLiteral("tec-finder-landscape.png"));
}

// A new size of the window lays the same rule over it; a tablet's back button and texts are larger.
TEST_F(ExpSmpViewControllerTest, ASizeChangeLaysTheRuleOverTheNewSize) {
    struct Case {
        QSize size;
        bool tablet;
        int direction;
        QRect radar;
        QRect panel;
        QRect back;
    };
    // The tablet's back button is the phone's enlarged by 1.5: 10, 20 and 22 become 15, 30 and 33,
    // and 37 becomes 55.5, rounded to 56. The areas follow the same halves as before, 900 / 2 =
    // 450 and 1024 / 2 = 512.
    const Case cases[] = {
        {{600, 900}, false, 0, {0, 50, 600, 450}, {0, 500, 600, 400}, {10, 20, 37, 22}},
        {{1024, 700}, true, 1, {0, 50, 512, 650}, {512, 50, 512, 650}, {15, 30, 56, 33}},
    };
    for (const Case& c : cases) {
        // Both values must be in place before the transition, which lays out the existing screen
        // again. No new screen is built, so the second case also turns a portrait layout into a
        // landscape one.
        Globe::getInstall()->isIpad = c.tablet;
        Globe::getInstall()->UIDirection = c.direction;
        phone.resize(c.size);
        finder->viewWillTransitionToSize(c.size);
        EXPECT_EQ(finder->pickRadarView->geometry(), c.radar) << c.size.width();
        EXPECT_EQ(finder->bottomView->geometry(), c.panel) << c.size.width();
        EXPECT_EQ(finder->backBtn->geometry(), c.back) << c.size.width();
        EXPECT_EQ(finder->backBtn->font().pixelSize(), ScreenMetrics(c.size, c.tablet).font().pixelSize())
            << c.size.width();
    }
}

TEST_F(ExpSmpViewControllerTest, StartArmsTheSearchAndTheTriggerRunsIt) {
    Globe::getInstall()->RfidSearchConfig = QVariantList{"24", "7", "5", "", "", "", "", "1"};
    showIn(375, 667, 0);
    EXPECT_EQ(library()->searchSettings()->q, 5);
    EXPECT_TRUE(library()->searchSettings()->vibration);

    finder->bottomView->Stop_Btn->click();
    EXPECT_FALSE(library()->callNames().contains("search.stop")) << "no search runs before the trigger";

    finder->bottomView->Start_Btn->click();
    const QList<SimulatedTecCall> calls = library()->calls();
    ASSERT_EQ(calls.last().name, "search.start");
    // The code set in showIn is followed by the start and find power, 24 and 7, from the first two
    // entries of the page's list.
    EXPECT_EQ(calls.last().arguments, QVariantList({true, 32, "3000E2001234", 24, 7}));
    // For the library's send calls an empty optional means that the event was accepted.
    ASSERT_EQ(library()->sendTrigger(true), std::nullopt);
    settle();
    EXPECT_TRUE(finder->ScanBOOL);
    EXPECT_EQ(finder->bottomView->EPC_TextField->text(), "3000E2001234");

    ASSERT_EQ(library()->sendRssi(-62, 20.5F, 0.25F), std::nullopt);
    settle();
    // Stops the test here if no report has come, since the lines below read through the result.
    ASSERT_TRUE(finder->pickRadarView->lastReport());
    // These numbers have an exact float form, so they can be compared directly.
    EXPECT_EQ(finder->pickRadarView->lastReport()->rssi, -62.0F);
    EXPECT_EQ(finder->pickRadarView->lastReport()->power, 20.5F);
    EXPECT_EQ(finder->pickRadarView->lastReport()->direction, 0.25F);
    EXPECT_EQ(finder->pickRadarView->rssiText(), "RSSI -62.0");

    finder->bottomView->Stop_Btn->click();
    settle();
    EXPECT_FALSE(finder->ScanBOOL);
    EXPECT_TRUE(alerts().isEmpty());
}

TEST_F(ExpSmpViewControllerTest, AFailedStartShowsTheErrorDialog) {
    struct Case {
        TecResult result;
        std::optional<QString> completionError;
        QString message;
    };
    // A start can fail in two ways: the call itself returns a code other than 0, which goes into
    // the message, or it returns 0 and the completion brings an error text, which is shown as it
    // is.
    const Case cases[] = {
        {5, std::nullopt, QStringLiteral("searchStartWithCallback失敗 code=5")},
        {0, QStringLiteral("reader busy"), QStringLiteral("reader busy")},
    };
    for (const Case& c : cases) {
        // Removes the dialog of the previous round, so that the count of one belongs to this case.
        qDeleteAll(alerts());
        library()->setSearchStartResult(c.result, c.completionError);
        finder->bottomView->Start_Btn->click();
        settle();
        ASSERT_EQ(alerts().size(), 1) << c.message.toStdString();
        EXPECT_EQ(alerts().first()->title(), QStringLiteral("エラー"));
        EXPECT_EQ(alerts().first()->message(), c.message);
        EXPECT_EQ(alerts().first()->actionTitles(), QStringList({"OK"}));
        EXPECT_FALSE(finder->ScanBOOL);
    }
}

TEST_F(ExpSmpViewControllerTest, LeavingStopsTheSearchAndEndsItsReports) {
    finder->bottomView->Start_Btn->click();
    ASSERT_EQ(library()->sendTrigger(true), std::nullopt);
    settle();
    finder->hide();
    const QStringList calls = library()->callNames();
    // The order matters: with the delegate cleared first, nothing the search still reports while
    // it is stopping can reach the hidden screen.
    EXPECT_EQ(calls.mid(calls.size() - 2), QStringList({"search.setDelegate", "search.stop"}));
    EXPECT_EQ(library()->calls().at(calls.size() - 2).arguments, QVariantList({false}))
        << "the delegate is cleared";
    EXPECT_NE(library()->sendRssi(-40, 10, 0), std::nullopt) << "the search has stopped";
}

} // namespace
