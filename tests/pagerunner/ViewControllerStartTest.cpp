/*
 * Starts a real ViewController against a port that refuses connections and checks what the start
 * leaves in Globe, the key chain and the alerts. The SI decides the outcome: one set in Globe or
 * stored in the key chain lets the start request go out, a first run creates one, and a later run
 * without one stops with a dialog. Stored batch records hold the request back as well. Each test
 * prepares this state before it calls start(), because the start acts on it.
 */
#include "BatchFileFixture.h"
#include "ClosedPort.h"
#include "FileSizeLimit.h"
#include "PageRunnerFixture.h"

#include "controls/AlertPanel.h"
#include "controls/ScrollView.h"
#include "core/DataRoot.h"
#include "core/Tools.h"

#include <QPushButton>
#include <QTest>

namespace {

// The real start of the main page controller; the server address refuses connections.
class ControllerStart : public ::testing::Test {
protected:
    void SetUp() override {
        RWFile::getInstance()->copyFile();
        Globe* globe = Globe::getInstall();
        globe->screenWidth = 375;
        globe->screenHight = 667;
        globe->ip = QStringLiteral("127.0.0.1");
        // Port 0 would mean that no refusing port could be set up, so the test ends here and not
        // with a misleading failure later.
        ASSERT_GT(server.port(), 0);
        globe->port = server.port();
        globe->timeout = 1;
    }
    // A test that fails before start() leaves the pointer null, which delete accepts.
    void TearDown() override { delete controller; }

    // Kept out of SetUp so that a test can first set the SI, the first-run flag or the batch file.
    void start() {
        controller = new ViewController;
        controller->loadViewIfNeeded();
    }

    // Reads the flag in Globe and not the network, since the refused connection never delivers
    // anything.
    static bool startRequestSent() { return Globe::getInstall()->isSendCommenRequest; }

    ClosedPort server;
    ViewController* controller = nullptr;
};

TEST_F(ControllerStart, BecomesThePageControllerInCharge) {
    Globe::getInstall()->si = QStringLiteral("ia0001");
    start();
    EXPECT_EQ(Globe::getInstall()->viewController.get(), controller);
    EXPECT_EQ(Globe::getInstall()->contentView.get().data(),
              static_cast<QWidget*>(controller->contentView()));
    EXPECT_TRUE(Globe::getInstall()->isFirstRun);
    EXPECT_TRUE(Globe::getInstall()->isJustPageJump);
    EXPECT_TRUE(startRequestSent());
    EXPECT_TRUE(Globe::getInstall()->isSendFirstRequest);
    EXPECT_EQ(Globe::getInstall()->connectRetry_count.load(), 0);
    EXPECT_TRUE(Globe::getInstall()->mProgress.get());
    // An SI that Globe already holds is used as it is and does not get written to the key chain.
    EXPECT_TRUE(Tools::getSIFromKeyChain().isEmpty());
    EXPECT_EQ(RWFile::getInstance()->readSiglePropertiesFromFile(QStringLiteral("isSIFirstRun")).toString(),
              "1");
}

TEST_F(ControllerStart, TakesTheSIFromTheKeychain) {
    ASSERT_TRUE(Tools::keyChainSaveSI(QStringLiteral("stored")));
    start();
    EXPECT_EQ(Globe::getInstall()->si.get(), "stored");
    EXPECT_TRUE(startRequestSent());
}

TEST_F(ControllerStart, FirstStartCreatesAnSIAndALaterStartWithoutOneStops) {
    // This flag separates the two cases: with it a missing SI is created, without it the start
    // ends in an error.
    Globe::getInstall()->isSIFirstRun = true;
    start();
    const QString created = Globe::getInstall()->si;
    EXPECT_FALSE(created.isEmpty());
    EXPECT_EQ(Tools::getSIFromKeyChain(), created);
    EXPECT_TRUE(startRequestSent());
    EXPECT_FALSE(Globe::getInstall()->isInitionError);
}

// Clicks the action of that title on the alerts on show (a full disk may have others to tell);
// false when none offers it.
bool clickShownAlertAction(const QWidget* root, const QString& title) {
    for (AlertPanel* alert : root->findChildren<AlertPanel*>()) {
        // A closed or not yet shown alert can still be a child of the root, and clicking it would
        // prove nothing.
        if (!alert->isVisible())
            continue;
        for (QPushButton* button : alert->findChildren<QPushButton*>())
            if (button->text() == title) {
                QTest::mouseClick(button, Qt::LeftButton, Qt::NoModifier, button->rect().center());
                // Lets work queued by the action run, so that the caller can check its result
                // straight away.
                QCoreApplication::processEvents();
                // Returns without touching the alert or its button again, as the action may have
                // closed them.
                return true;
            }
    }
    return false;
}

// A first start whose SI the disk refuses sends no request without one: the operator is told, and
// Create, once there is room, stores it, with the UI in use that the disk refused too, and starts.
TEST_F(ControllerStart, AnSITheDiskRefusesIsCreatedOnceThereIsRoom) {
    Globe::getInstall()->isSIFirstRun = true;
    const QString create = Tools::getLocalizedString(QStringLiteral("create_new_si"));
    {
        // The limit of zero bytes holds until the end of this block; the second click on Create
        // comes after it is lifted.
        const FileSizeLimit fullDisk(0);
        // This UI is obtained while nothing can be stored, so it lives in Globe alone. The later
        // comparison with the key chain holds only if Create stores this same UI and not a fresh
        // one.
        Globe::getInstall()->ui = Tools::getUUIDFromKeyChain();
        start();
        controller->show();
        EXPECT_FALSE(startRequestSent());
        // The first click fails for lack of room and has to bring up an alert again, otherwise the
        // click after the block would find nothing.
        ASSERT_TRUE(clickShownAlertAction(controller, create));
        EXPECT_FALSE(startRequestSent()) << "still no room";
        EXPECT_TRUE(Globe::getInstall()->si.get().isEmpty());
    }
    ASSERT_TRUE(clickShownAlertAction(controller, create)) << "the operator is told again";
    EXPECT_FALSE(Globe::getInstall()->si.get().isEmpty());
    EXPECT_EQ(Tools::getSIFromKeyChain(), Globe::getInstall()->si.get());
    EXPECT_EQ(Tools::getUUIDFromKeyChain(), Globe::getInstall()->ui.get());
    EXPECT_TRUE(startRequestSent());
}

// The terminal starts; what it lacks is the SI made at an earlier start, and the dialog says no more.
TEST_F(ControllerStart, NoSIOnALaterStartSendsNothingAndOffersANewOne) {
    Globe::getInstall()->isSIFirstRun = false;
    start();
    controller->show();
    EXPECT_TRUE(Globe::getInstall()->isInitionError);
    EXPECT_FALSE(startRequestSent());
    const QString create = Tools::getLocalizedString(QStringLiteral("create_new_si"));
    const AlertPanel* shown = nullptr;
    // Other alerts may be on show, so the wanted one is recognised by having Create as its sole
    // action.
    for (const AlertPanel* alert : controller->findChildren<AlertPanel*>())
        if (alert->isVisible() && alert->actionTitles() == QStringList{create})
            shown = alert;
    ASSERT_TRUE(shown);
    EXPECT_EQ(shown->title(), Tools::getLocalizedString(QStringLiteral("create_new_si_notice")));
    EXPECT_TRUE(shown->message().contains(QLatin1String("SI"))) << shown->message().toStdString();
    EXPECT_FALSE(shown->message().contains(QLatin1String("could not be started")))
        << shown->message().toStdString();
}

TEST_F(ControllerStart, StoredBatchRecordsHoldTheStartRequest) {
    Globe::getInstall()->si = QStringLiteral("ia0001");
    BatchFileFixture batch;
    batch.records = {"page?a=1&_bi=20261217120000"};
    // Matches the single entry in records.
    batch.count = 1;
    ASSERT_TRUE(
        batch.write(DataRoot::documentsFolder(QStringLiteral("Batchs")) + QStringLiteral("/batch.rst")));
    start();
    EXPECT_FALSE(startRequestSent());
}

TEST_F(ControllerStart, PagesReachOnlyTheObservingController) {
    Globe::getInstall()->si = QStringLiteral("ia0001");
    start();
    // A page posted while the controller is not observing must be lost to it, not kept for later:
    // the first post shows no text, and after observing again the second gives one text, not two.
    controller->removeNSNotificationCenter();
    // Cleared so that a message flag left by the start does not influence how the posted pages are
    // handled.
    Globe::getInstall()->hasMessage = false;
    auto page = std::make_shared<TextEntity>();
    PageArrivals::shared().post(PageArray{std::make_shared<XMLEntity>(), page});
    QCoreApplication::processEvents();
    EXPECT_TRUE(controller->controls().allTexts.isEmpty());
    controller->addNSNotificationCenter();
    PageArrivals::shared().post(PageArray{std::make_shared<XMLEntity>(), page});
    QCoreApplication::processEvents();
    EXPECT_EQ(controller->controls().allTexts.size(), 1);
}

} // namespace
