/*
 * Walks from the settings through the bluetooth information screen and the type choice to the
 * pairing screens, and checks them against a simulated reader library. SetUp() ends on the
 * information screen, openPairing() goes on from there and back() leaves one screen. Tests prepare
 * readers and claim outcomes on library() before the step that meets them. settle() then runs the
 * queued work of the library and the event loop, while waitUntil() covers results that take real
 * time. The service, the library and QSettings are shared state outside the fixture, so a screen,
 * a claim and a stored value can affect one another.
 */
#include "EventWait.h"
#include "SettingsFixture.h"
#include "ShownAlert.h"

#include "controls/AlertPanel.h"
#include "controls/GroupedTable.h"
#include "controls/ScrollView.h"
#include "controls/SettingTableCell.h"
#include "core/Tools.h"
#include "devices/UFXXXXBlueToothService.h"
#include "platform/ProgressOverlay.h"
#include "platform/SimulatedTecSuite.h"
#include "settings/BluetoothInfoFooterView.h"
#include "settings/BluetoothInfoViewController.h"
#include "settings/BluetoothTypeViewController.h"
#include "settings/UFReaderViewController.h"

#include <QLabel>
#include <QPushButton>
#include <QSettings>

#include <thread>

// The TEC UF reader pairing screens and the information panel of a TEC reader, over the simulated
// reader library.

namespace {

using namespace std::chrono_literals;

QString localized(const char* key) {
    return Tools::getLocalizedString(QLatin1String(key));
}

// The titles of the alert's actions that are drawn in red, as actions that break something are.
QStringList titlesDrawnInRed(const AlertPanel* alert) {
    // Judges the rendered pixels, not a style property, so it sees what the operator sees. One
    // pixel with red above 200 and green and blue below 120 is enough: (220, 50, 40) counts, while
    // white fails on its green and blue. Both loops test found, so the scan ends at the first hit.
    QStringList red;
    for (QPushButton* button : alert->findChildren<QPushButton*>()) {
        const QImage drawn = button->grab().toImage();
        bool found = false;
        for (int y = 0; y < drawn.height() && !found; ++y)
            for (int x = 0; x < drawn.width() && !found; ++x) {
                const QColor pixel = drawn.pixelColor(x, y);
                found = pixel.red() > 200 && pixel.green() < 120 && pixel.blue() < 120;
            }
        if (found)
            red.append(button->text());
    }
    return red;
}

class TecPairingScreens : public SettingsTest {
protected:
    // Opens the settings and then the bluetooth row, running events after both steps so that the
    // pushed screen is on top before it is cast. A failed assertion here keeps the test body from
    // running, so tests may use info without checking it first.
    void SetUp() override {
        SettingsTest::SetUp();
        // shownAlert() searches under the whole navigation widget, so an alert still open from the
        // base set-up could be taken for the one a test expects.
        if (controller->settingChangeAlert)
            controller->settingChangeAlert->close();
        globe()->viewController = QPointer<QObject>(controller);
        library()->setCapabilities(true, true);
        controller->menuSetting();
        QCoreApplication::processEvents();
        ASSERT_TRUE(mainScreen());
        mainScreen()->settingTable()->selectRow(0, SettingMainController::bluetooth);
        QCoreApplication::processEvents();
        info = qobject_cast<BluetoothInfoViewController*>(top());
        ASSERT_TRUE(info);
    }

    static UFXXXXBlueToothService* service() { return UFXXXXBlueToothService::getInstance(); }
    static SimulatedTecSuite* library() { return SimulatedTecSuite::getInstance(); }
    // Draining the library can queue work for the main thread, and that work can call the library
    // again, so one round could leave follow-ups behind. The number of rounds is fixed: anything
    // that depends on a timeout or an animation needs waitUntil() instead.
    static void settle() {
        for (int round = 0; round < 3; ++round) {
            library()->drain();
            QCoreApplication::processEvents();
        }
    }

    // Through the type choice to the pairing screen of the row.
    UFReaderViewController* openPairing(BluetoothTypeViewController::Row row) {
        // Works through info, which must still be alive; a test that has left the information
        // screen has to fetch it again first. Null comes back when either expected screen is not
        // on top, so callers assert the result.
        info->settingTable()->selectRow(0, 0);
        QCoreApplication::processEvents();
        auto* choice = qobject_cast<BluetoothTypeViewController*>(top());
        if (!choice)
            return nullptr;
        choice->settingTable()->selectRow(0, row);
        // Gives the new screen its first scan results before the caller looks at dataArray.
        settle();
        return qobject_cast<UFReaderViewController*>(top());
    }
    // A reader of the model claimed as the service claims it, off the main thread.
    static void claim(const QString& model, const QString& name) {
        // The model is opened on the calling thread and only the connection runs on the worker.
        // join() blocks the main event loop meanwhile, so whatever the claim queued for the
        // screens is delivered by settle() afterwards. A failed assertion leaves this function
        // only, not the calling test.
        service()->Open(model);
        // Starts at a value other than 0, so success has to come from the service.
        int result = -1;
        std::thread worker([&] { result = service()->connectionDeviceOpen(name); });
        worker.join();
        settle();
        ASSERT_EQ(result, 0);
    }
    // Settles instead of only running events, because leaving a pairing screen can call the
    // library, as when the UF-3000 screen stops its scan.
    void back() {
        navigation->navigationBar()->leftButton()->click();
        settle();
    }
    AlertPanel* shownAlert() const { return shownAlertUnder(navigation); }
    // Gives null when the row has no cell of this class. Look the cell up again after a reload and
    // don't keep the pointer, as the table may have built new ones.
    static SettingTableCell* cell(UFReaderViewController* screen, int row) {
        return qobject_cast<SettingTableCell*>(screen->settingTable()->cellForRow(0, row));
    }
    // The overlay exists as a child only while work is in progress, so null means that the screen
    // is free.
    static ProgressOverlay* overlay(QWidget* screen) { return screen->findChild<ProgressOverlay*>(); }

    BluetoothInfoViewController* info = nullptr;
};

TEST_F(TecPairingScreens, TheUF3000ScreenListsConnectsAndHasTheSettingsApplied) {
    globe()->UF2200channel = QStringLiteral("1040");
    // The first two numbers, 27 and 4, come back below as the power and the q applied to the
    // reader.
    globe()->UF2200Config = QStringLiteral("27,4,1,0,2");
    // The name has 14 characters and the screen lists the first 12, so the trailing "GH" must
    // appear neither in the list nor in the stored serial number.
    library()->addBleReader(QStringLiteral("A1B2C3D4E5F6GH"));
    UFReaderViewController* screen = openPairing(BluetoothTypeViewController::uf3000);
    ASSERT_TRUE(screen);
    EXPECT_EQ(navigation->navigationBar()->title(), "UF-3000");
    EXPECT_EQ(navigation->navigationBar()->rightButtonTitle(), localized("UF2200_bluetooth_scanning"));
    EXPECT_EQ(library()->openedModel(), "UF-3000");
    ASSERT_EQ(screen->dataArray, QStringList({"A1B2C3D4E5F6"}));
    EXPECT_EQ(cell(screen, 0)->textLabel()->text(), "No.A1B2C3D4E5F6");
    EXPECT_FALSE(cell(screen, 0)->isChecked());

    screen->settingTable()->selectRow(0, 0);
    AlertPanel* alert = shownAlert();
    ASSERT_TRUE(alert);
    EXPECT_EQ(alert->title(), "UF-3000");
    EXPECT_EQ(alert->actionTitles(),
              QStringList({localized("UF2200_bluetooth_connection"), localized("UF2200_bluetooth_cancel")}));
    pressAlertAction(alert, localized("UF2200_bluetooth_connection"));
    // Checked straight after the press, before any wait lets the connection finish and remove the
    // overlay.
    ASSERT_TRUE(overlay(screen));
    EXPECT_FALSE(screen->settingScrollView()->isEnabled()) << "no touches while it connects";
    ASSERT_TRUE(
        waitUntil([&] { return service()->Claimed() && cell(screen, 0) && cell(screen, 0)->isChecked(); }));
    // A second wait, since the claim and the check mark can be there before the overlay goes and
    // touches are let in again.
    ASSERT_TRUE(waitUntil([&] { return !overlay(screen) && screen->settingScrollView()->isEnabled(); }));
    EXPECT_EQ(QSettings().value("BluetoothSerialNumber").toString(), "A1B2C3D4E5F6");
    settle();
    const SimulatedTecReaderSettings applied = library()->readerSettings();
    EXPECT_EQ(applied.power, 27);
    EXPECT_EQ(applied.q, 4);
    // A lower bound only: the settings must have been saved, but how often is left open.
    EXPECT_GE(applied.saves, 1);

    // The same row now stands for a claimed reader, so its alert gains the disconnect action
    // between the other two.
    screen->settingTable()->selectRow(0, 0);
    EXPECT_EQ(shownAlert()->actionTitles(),
              QStringList({localized("UF2200_bluetooth_connection"), localized("UF2200_bluetooth_Disconnect"),
                           localized("UF2200_bluetooth_cancel")}));
    // Comparing the whole list also proves that connect and cancel are not drawn in red.
    EXPECT_EQ(titlesDrawnInRed(shownAlert()), QStringList{localized("UF2200_bluetooth_Disconnect")});
    pressAlertAction(shownAlert(), localized("UF2200_bluetooth_Disconnect"));
    settle();
    EXPECT_FALSE(service()->Claimed());
    EXPECT_EQ(library()->openedModel(), "UF-3000") << "opened again to scan";
    EXPECT_FALSE(cell(screen, 0)->isChecked());
}

// Each screen lists the readers of its own model: the UF-2200 screen those paired with the system
// (and the accessory picker when there are none), the UF-3000 screen those of the BLE scan.
TEST_F(TecPairingScreens, EachScreenListsTheReadersOfItsOwnModel) {
    // paired is what the system knows beforehand, listed what the screen must show, and picker
    // whether the accessory picker may be called.
    struct Case {
        const char* what;
        BluetoothTypeViewController::Row row;
        QStringList paired;
        QStringList listed;
        bool picker;
    };
    const Case cases[] = {
        {"UF-2200 with none paired", BluetoothTypeViewController::uf2200, {}, {"UF22WAITING1"}, true},
        {"UF-3000", BluetoothTypeViewController::uf3000, {"UF22PAIRED01"}, {"A1B2C3D4E5F6"}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The picker check looks through all recorded calls, so a call left from the case before
        // would answer for this one. The capabilities are set again after the reset, as SetUp()
        // did.
        library()->reset();
        library()->setCapabilities(true, true);
        for (const QString& name : c.paired)
            library()->pair(name);
        // Both cases get a BLE reader and one waiting for the picker, so either screen has the
        // other's reader at hand and would fail by listing it.
        library()->addBleReader(QStringLiteral("A1B2C3D4E5F6GH"));
        library()->holdForPairing(QStringLiteral("UF22WAITING1"));
        UFReaderViewController* screen = openPairing(c.row);
        ASSERT_TRUE(screen);
        EXPECT_TRUE(waitUntil([&] { return screen->dataArray == c.listed; }))
            << screen->dataArray.join(' ').toStdString();
        EXPECT_EQ(library()->callNames().contains(QStringLiteral("showBluetoothAccessoryPicker")), c.picker);
        // Twice, from the pairing screen over the type choice to the information screen, which
        // openPairing() needs for the next case.
        back();
        back();
        info = qobject_cast<BluetoothInfoViewController*>(top());
        ASSERT_TRUE(info);
    }
}

TEST_F(TecPairingScreens, TheOtherModelsLinkIsBrokenOnlyWhenTheOperatorSaysSo) {
    library()->pair(QStringLiteral("UF22SERIAL01"));
    // Claimed before the UF-3000 screen opens, because a link to the other model is what makes
    // that screen ask.
    claim(QStringLiteral("UF-2200"), QStringLiteral("UF22SERIAL01"));
    library()->addBleReader(QStringLiteral("UF30SERIAL02"));
    UFReaderViewController* screen = openPairing(BluetoothTypeViewController::uf3000);
    ASSERT_TRUE(screen);
    AlertPanel* alert = shownAlert();
    ASSERT_TRUE(alert);
    EXPECT_EQ(alert->message(), localized("UF2200_bluetooth_pushView_disconnect").arg("UF-2200"));
    EXPECT_EQ(titlesDrawnInRed(alert), QStringList{localized("UF2200_bluetooth_Disconnect")});
    EXPECT_TRUE(screen->dataArray.isEmpty()) << "no scan before the answer";
    // Cancelling leaves the pairing screen and keeps the link, so the next opening has to ask
    // again.
    pressAlertAction(alert, localized("UF2200_bluetooth_cancel"));
    settle();
    EXPECT_TRUE(qobject_cast<BluetoothTypeViewController*>(top()));
    EXPECT_TRUE(service()->Claimed());

    // The type choice is still on top here; openPairing() selects on the information screen
    // beneath it.
    screen = openPairing(BluetoothTypeViewController::uf3000);
    ASSERT_TRUE(screen);
    pressAlertAction(shownAlert(), localized("UF2200_bluetooth_Disconnect"));
    settle();
    EXPECT_FALSE(service()->Claimed());
    EXPECT_EQ(library()->openedModel(), "UF-3000");
    EXPECT_TRUE(screen->dataArray.contains("UF30SERIAL02"));
}

TEST_F(TecPairingScreens, TheSameModelClaimedScansWithoutOpeningAgainAndTheStoredSwitchCountsOnTheUF2200) {
    library()->pair(QStringLiteral("UF22SERIAL01"));
    claim(QStringLiteral("UF-2200"), QStringLiteral("UF22SERIAL01"));
    // Counted after claim(), which opens the model itself, so only an opening made by the screen
    // could raise the number.
    const qsizetype opens = library()->callNames().count(QStringLiteral("open"));
    UFReaderViewController* screen = openPairing(BluetoothTypeViewController::uf2200);
    ASSERT_TRUE(screen);
    EXPECT_EQ(library()->callNames().count(QStringLiteral("open")), opens);
    ASSERT_EQ(screen->dataArray, QStringList({"UF22SERIAL01"}));
    EXPECT_TRUE(cell(screen, 0)->isChecked());
    // The reader stays claimed, yet its check mark goes: the UF-2200 cell needs both the claim and
    // the stored switch. The reload makes the cell read the switch again.
    QSettings().setValue("BluetoothSwitch", false);
    screen->settingTable()->reloadData();
    EXPECT_FALSE(cell(screen, 0)->isChecked());
    back();
    EXPECT_FALSE(library()->callNames().contains(QStringLiteral("stopBleDeviceScan")))
        << "the UF-2200 screen leaves the scan alone";
}

TEST_F(TecPairingScreens, APickerErrorAndAFailedConnectionKeepTheListAndFreeTheScreen) {
    // Nothing paired and nothing waiting: the picker fails.
    UFReaderViewController* uf2200 = openPairing(BluetoothTypeViewController::uf2200);
    ASSERT_TRUE(uf2200);
    EXPECT_TRUE(library()->callNames().contains(QStringLiteral("showBluetoothAccessoryPicker")));
    EXPECT_TRUE(uf2200->dataArray.isEmpty());
    EXPECT_TRUE(uf2200->settingScrollView()->isEnabled());
    back();

    library()->addBleReader(QStringLiteral("UF30SERIAL02"));
    // Has to be set before the press, so that the first attempt to connect already meets the
    // refusal.
    library()->setClaimOutcome(QStringLiteral("UF30SERIAL02"), TecClaimOutcome::Refuse, 5);
    UFReaderViewController* screen = openPairing(BluetoothTypeViewController::uf3000);
    ASSERT_TRUE(screen);
    // The same widget after the failure proves that the table was not rebuilt. A QPointer turns
    // null when its cell is deleted, so a new cell at the same address cannot pass for the old
    // one.
    const QPointer<QWidget> shownCell = screen->settingTable()->cellForRow(0, 0);
    ASSERT_TRUE(shownCell);
    screen->settingTable()->selectRow(0, 0);
    pressAlertAction(shownAlert(), localized("UF2200_bluetooth_connection"));
    ASSERT_TRUE(waitUntil([&] { return !overlay(screen) && screen->settingScrollView()->isEnabled(); }));
    EXPECT_EQ(screen->settingTable()->cellForRow(0, 0), shownCell.data()) << "not reloaded";
    EXPECT_FALSE(service()->Claimed());
    back();
    // Unlike the UF-2200 screen, this one ends the BLE scan when it is left.
    EXPECT_TRUE(library()->callNames().contains(QStringLiteral("stopBleDeviceScan")));
}

TEST_F(TecPairingScreens, AScreenClosedWhileItConnectsIsLeftAlone) {
    // Shortened so that the claim times out within the waits below.
    service()->setClaimWait(300ms);
    library()->addBleReader(QStringLiteral("UF30SERIAL02"));
    // This reader gives no answer, so the attempt can only end through the timeout, after the
    // operator has gone back.
    library()->setClaimOutcome(QStringLiteral("UF30SERIAL02"), TecClaimOutcome::Silent);
    // The test watches for the deletion of the screen, which a plain pointer could not show.
    const QPointer<UFReaderViewController> screen = openPairing(BluetoothTypeViewController::uf3000);
    ASSERT_TRUE(screen);
    screen->settingTable()->selectRow(0, 0);
    pressAlertAction(shownAlert(), localized("UF2200_bluetooth_connection"));
    // The navigation bar lies outside the disabled scroll view, so going back works while the
    // connection is being made.
    back();
    ASSERT_TRUE(waitUntil([&] { return screen.isNull(); }));
    // The result still reaches the service although its screen is gone; it must not claim the
    // reader or change the screen on top.
    ASSERT_TRUE(waitUntil([&] { return service()->retVal == UFXXXXBlueToothService::claimTimedOut; }));
    settle();
    EXPECT_FALSE(service()->Claimed());
    EXPECT_TRUE(qobject_cast<BluetoothTypeViewController*>(top()));
}

TEST_F(TecPairingScreens, TheInformationPanelShowsAClaimedReaderAndAShutDownFadesItUnderThePairingScreen) {
    library()->addBleReader(QStringLiteral("A1B2C3D4E5F6"));
    claim(QStringLiteral("UF-3000"), QStringLiteral("A1B2C3D4E5F6"));
    // Leaves the information screen opened before the claim and enters it anew, so the panel is
    // built with the reader claimed. The old info pointer is no longer valid and is fetched again.
    back();
    mainScreen()->settingTable()->selectRow(0, SettingMainController::bluetooth);
    settle();
    info = qobject_cast<BluetoothInfoViewController*>(top());
    ASSERT_TRUE(info && info->footerView->isVisible());
    EXPECT_EQ(info->footerView->content_Label1->text(), "UF-3000");
    EXPECT_EQ(info->footerView->content_Label2->text(), "A1B2C3D4E5F6");

    UFReaderViewController* screen = openPairing(BluetoothTypeViewController::uf3000);
    ASSERT_TRUE(screen);
    // The list must hold the reader first, or its being empty after the loss would prove nothing.
    ASSERT_FALSE(screen->dataArray.isEmpty());
    ASSERT_FALSE(library()->loseReader());
    ASSERT_TRUE(waitUntil([&] { return screen->dataArray.isEmpty(); }));
    // The fade starts with the loss although the pairing screen lies on top, and takes time, so
    // its end is awaited below.
    EXPECT_TRUE(info->footerView->isFading());
    ASSERT_TRUE(shownAlert());
    EXPECT_EQ(shownAlert()->title(), localized("UF2200_bluetooth_error"));
    // isHidden() reads the panel's own state; isVisible() would also be false if only its screen
    // were hidden.
    ASSERT_TRUE(waitUntil([&] { return info->footerView->isHidden(); }));
}

TEST_F(TecPairingScreens, AShutDownWithoutTheInformationScreenChangesNoScreen) {
    library()->addBleReader(QStringLiteral("A1B2C3D4E5F6"));
    claim(QStringLiteral("UF-3000"), QStringLiteral("A1B2C3D4E5F6"));
    back();
    SettingMainController* main = mainScreen();
    ASSERT_TRUE(main);
    // Makes sure that no information screen is left in the stack, neither on top nor below.
    ASSERT_FALSE(navigation->viewControllerOfClass("BluetoothInfoViewController"));
    ASSERT_FALSE(library()->loseReader());
    // The alert tells that the loss has been handled, so the unchanged stack below is a result and
    // not merely too early a look.
    ASSERT_TRUE(waitUntil([&] { return shownAlert() != nullptr; }));
    EXPECT_EQ(top(), main);
    EXPECT_EQ(navigation->count(), 2);
    EXPECT_FALSE(service()->Claimed());
}

TEST_F(TecPairingScreens, BreakingAClaimedLinkFromThePanelDisconnectsAfterTheConfirmation) {
    library()->addBleReader(QStringLiteral("A1B2C3D4E5F6"));
    claim(QStringLiteral("UF-3000"), QStringLiteral("A1B2C3D4E5F6"));
    back();
    mainScreen()->settingTable()->selectRow(0, SettingMainController::bluetooth);
    settle();
    info = qobject_cast<BluetoothInfoViewController*>(top());
    ASSERT_TRUE(info && info->footerView->isVisible());
    info->footerView->disconnect_Btn->click();
    pressAlertAction(shownAlert(), localized("UF2200_bluetooth_Disconnect"));
    // No settle() stands between the press and these checks, so the link has to be down when
    // pressAlertAction() returns. Only the fading of the panel is waited for.
    EXPECT_FALSE(service()->Claimed());
    EXPECT_FALSE(QSettings().value("BluetoothSwitch").toBool());
    ASSERT_TRUE(waitUntil([&] { return info->footerView->isHidden(); }));
}

} // namespace
