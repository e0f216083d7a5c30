/*
 * Walks through the Bluetooth reader screens as a user would, selecting rows and pressing buttons,
 * with a simulated radio in place of hardware. The fixture opens the settings menu, and its
 * helpers move on to the information screen or the device list, giving null when another screen is
 * on top. connectScanner() links a scanner through the service before a screen opens, so a test
 * can start linked or unlinked. Connections, scans and fades finish in the event loop, so tests
 * wait for a condition before they check the outcome in the widgets, the service and the saved
 * settings.
 */
#include "EventWait.h"
#include "SettingsFixture.h"
#include "ShownAlert.h"

#include "controls/ActivityIndicatorView.h"
#include "controls/AlertPanel.h"
#include "controls/GroupedTable.h"
#include "controls/SettingTableCell.h"
#include "core/Tools.h"
#include "devices/BlueToothService.h"
#include "platform/SimulatedBleCentral.h"
#include "settings/BlueToothViewController.h"
#include "settings/BluetoothInfoFooterView.h"
#include "settings/BluetoothInfoViewController.h"
#include "settings/BluetoothTypeViewController.h"

#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QSettings>

// The reader information screen, the reader type choice and the generic scanner's device list,
// over the simulated Bluetooth LE radio.

namespace {

// Looking texts up by key keeps these comparisons free of a fixed language.
QString localized(const char* key) {
    return Tools::getLocalizedString(QLatin1String(key));
}

class BluetoothScreens : public SettingsTest {
protected:
    void SetUp() override {
        SettingsTest::SetUp();
        // The tests read this flag as the sign of a live link, so it starts out cleared.
        globe()->universalScanner = false;
        // The alert of the first appearance, for the seed configuration.
        if (controller->settingChangeAlert)
            controller->settingChangeAlert->close();
        controller->menuSetting();
        QCoreApplication::processEvents();
        ASSERT_TRUE(mainScreen());
    }

    BluetoothInfoViewController* openInformation() {
        mainScreen()->settingTable()->selectRow(0, SettingMainController::bluetooth);
        // Pending events are handled before top() is read, so that the new screen has had its
        // chance to appear.
        QCoreApplication::processEvents();
        return qobject_cast<BluetoothInfoViewController*>(top());
    }
    // From the information screen through the type choice to the scanner's device list.
    BlueToothViewController* openDeviceList() {
        openInformation()->settingTable()->selectRow(0, 0);
        QCoreApplication::processEvents();
        auto* choice = qobject_cast<BluetoothTypeViewController*>(top());
        // Null tells the caller that the type choice did not open, and the caller's assertion then
        // ends the test.
        if (!choice)
            return nullptr;
        choice->settingTable()->selectRow(0, BluetoothTypeViewController::universalScanner);
        QCoreApplication::processEvents();
        return qobject_cast<BlueToothViewController*>(top());
    }
    void back() {
        navigation->navigationBar()->leftButton()->click();
        QCoreApplication::processEvents();
    }

    AlertPanel* shownAlert() const { return shownAlertUnder(navigation); }
    static QStringList rows(SettingScreen* screen, int count) {
        QStringList texts;
        for (int row = 0; row < count; ++row) {
            auto* cell = qobject_cast<SettingTableCell*>(screen->settingTable()->cellForRow(0, row));
            texts << (cell ? cell->textLabel()->text() + (cell->valueLabel()
                                                              ? QLatin1Char('|') + cell->valueLabel()->text()
                                                              : QString())
                           : QStringLiteral("<none>"));
        }
        return texts;
    }

    // A generic scanner in range, listed and connected by the service as the device list does it.
    void connectScanner(const QString& name) {
        radio->addPeripheral({QStringLiteral("C0:FF:EE:00:00:01"), name});
        service->blueToothInstall();
        // Index 0 is valid only after the radio's report has put the scanner into the service's
        // list, so the connection waits for that.
        ASSERT_TRUE(waitUntil([&] { return service->peripheralArray().size() == 1; }));
        service->connectBlueTooth(0);
        // Connecting goes on after connectBlueTooth() returns; the link counts as made once the
        // central receives notifications.
        ASSERT_TRUE(waitUntil([&] { return radio->central()->isNotifying(); }));
    }

    // Both are shared instances, fetched when the fixture object is built and thus before SetUp
    // runs.
    BlueToothService* service = BlueToothService::getInstance();
    SimulatedBleRadio* radio = SimulatedBleRadio::getInstance();
};

TEST_F(BluetoothScreens, TheInformationRowOpensTheThreeReaderTypes) {
    BluetoothInfoViewController* info = openInformation();
    ASSERT_TRUE(info);
    EXPECT_EQ(navigation->navigationBar()->title(), localized("UF2200_bluetooth_scanner_type"));
    EXPECT_EQ(rows(info, 1), QStringList({localized("UF2200_bluetooth_scanner_type")}));
    EXPECT_FALSE(info->footerView->isVisible()) << "nothing linked, no panel";

    info->settingTable()->selectRow(0, 0);
    QCoreApplication::processEvents();
    auto* choice = qobject_cast<BluetoothTypeViewController*>(top());
    ASSERT_TRUE(choice);
    EXPECT_EQ(rows(choice, 3),
              QStringList({localized("UF2200_bluetooth_universal_scanner"), "UF-2200", "UF-3000"}));
    back();
    // Going back must uncover the same screen object, not build a new one.
    EXPECT_EQ(top(), info);
}

TEST_F(BluetoothScreens, ThePanelShowsTheConnectedScannerAndConfirmsBeforeItBreaksTheLink) {
    connectScanner(QStringLiteral("Ring scanner"));
    BluetoothInfoViewController* info = openInformation();
    ASSERT_TRUE(info);
    BluetoothInfoFooterView* panel = info->footerView;
    ASSERT_TRUE(panel->isVisible());
    EXPECT_EQ(panel->content_Label1->text(), localized("UF2200_bluetooth_universal_scanner"));
    EXPECT_EQ(panel->content_Label2->text(), "Ring scanner");
    // The divisions are integer ones: in a view 667 high the panel starts at 333 and is 222 high.
    EXPECT_EQ(panel->geometry(), QRect(0, 667 / 2, 375, 667 / 3));
    EXPECT_DOUBLE_EQ(panel->opacity(), 1.0);

    panel->disconnect_Btn->click();
    AlertPanel* confirm = shownAlert();
    ASSERT_TRUE(confirm);
    EXPECT_EQ(confirm->actionTitles(),
              QStringList({localized("UF2200_bluetooth_Disconnect"), localized("UF2200_bluetooth_cancel")}));
    // Cancelling must leave flag and panel alone, and the button must then be able to ask again.
    pressAlertAction(confirm, localized("UF2200_bluetooth_cancel"));
    EXPECT_TRUE(globe()->universalScanner) << "cancel keeps the link";
    EXPECT_TRUE(panel->isVisible());

    panel->disconnect_Btn->click();
    pressAlertAction(shownAlert(), localized("UF2200_bluetooth_Disconnect"));
    // The flag, the saved switch and the device list change at once, while the panel is still
    // fading. It is hidden only when the fade ends, which is why that check waits.
    EXPECT_FALSE(globe()->universalScanner);
    EXPECT_FALSE(QSettings().value("BluetoothSwitch").toBool());
    EXPECT_TRUE(service->peripheralArray().isEmpty());
    EXPECT_TRUE(panel->isFading());
    ASSERT_TRUE(waitUntil([&] { return panel->isHidden(); }));
    EXPECT_DOUBLE_EQ(panel->opacity(), 0.0);
    // The new central scans once the radio reports; the fade's end stops it again.
    ASSERT_TRUE(waitUntil([&] { return radio->central() && !radio->central()->isScanning(); }));
}

// The confirmation as the pointer opens it: its two buttons alone, from the top of the box down,
// "Disconnect" in red and its cancel in bold blue; the cancel keeps the link.
TEST_F(BluetoothScreens, TheDisconnectConfirmationShowsItsActionsInTheirStyles) {
    connectScanner(QStringLiteral("Ring scanner"));
    BluetoothInfoViewController* info = openInformation();
    ASSERT_TRUE(info && info->footerView->isVisible());
    QTest::mouseClick(info->footerView->disconnect_Btn, Qt::LeftButton);
    // The panel may be deleted after it closes, so it is held by a pointer that turns null with
    // it.
    const QPointer<AlertPanel> confirm = shownAlert();
    ASSERT_TRUE(confirm);
    // Layout has to settle before positions and heights are read.
    QCoreApplication::processEvents();
    const QWidget* box = confirm->findChild<QWidget*>(QStringLiteral("alertBox"));
    ASSERT_TRUE(box);
    QPushButton* disconnect = nullptr;
    QPushButton* cancel = nullptr;
    // The conditional picks the variable to assign: the button with the "Disconnect" text goes to
    // one pointer and another button to the other. The assertions after the loop make sure that
    // both were found.
    for (QPushButton* button : box->findChildren<QPushButton*>())
        (button->text() == localized("UF2200_bluetooth_Disconnect") ? disconnect : cancel) = button;
    ASSERT_TRUE(disconnect && cancel);
    EXPECT_EQ(cancel->text(), localized("UF2200_bluetooth_cancel"));
    EXPECT_EQ(disconnect->y(), 0) << "no empty title area above the buttons";
    // The two buttons fill the box exactly, so a further button, a gap or a title area would make
    // this fail.
    EXPECT_EQ(box->height(), disconnect->height() + cancel->height());

    const QImage shot = navigation->grab().toImage();
    // Counts pixels of exactly this colour within a button. Blended pixels at the edges of letters
    // do not match, so a count above 10 asks for solid strokes. The widget positions serve
    // directly as image positions, which needs a screenshot with one pixel per widget unit.
    const auto pixelsOf = [&](const QPushButton* button, const QColor& colour) {
        const QRect area(button->mapTo(navigation, QPoint()), button->size());
        int count = 0;
        // QRect's bottom and right are the last positions inside the area, hence the inclusive
        // comparisons: a button at 0 with height 40 ends at 39.
        for (int y = area.top(); y <= area.bottom(); ++y)
            for (int x = area.left(); x <= area.right(); ++x)
                count += shot.pixelColor(x, y).rgb() == colour.rgb();
        return count;
    };
    const QColor red(0xff, 0x3b, 0x30);
    const QColor blue(0x00, 0x7a, 0xff);
    // The middle of the top edge keeps the sample away from the corners of the box.
    const QPoint boxTop = box->mapTo(navigation, QPoint(box->width() / 2, 0));
    EXPECT_EQ(shot.pixelColor(boxTop).rgb(), QColor(0xf2, 0xf2, 0xf2).rgb()) << "no line over the top";
    EXPECT_GT(pixelsOf(disconnect, red), 10);
    EXPECT_EQ(pixelsOf(disconnect, blue), 0);
    EXPECT_GT(pixelsOf(cancel, blue), 10);
    EXPECT_EQ(pixelsOf(cancel, red), 0);
    EXPECT_TRUE(cancel->font().bold());
    EXPECT_FALSE(disconnect->font().bold());

    QTest::mouseClick(cancel, Qt::LeftButton);
    // A closed panel may be hidden or already deleted, and both count as gone.
    EXPECT_TRUE(waitUntil([&] { return confirm.isNull() || !confirm->isVisible(); }));
    EXPECT_TRUE(globe()->universalScanner) << "cancel keeps the link";
    EXPECT_TRUE(info->footerView->isVisible());
}

TEST_F(BluetoothScreens, ALinkThatIsNotConnectedShowsNoPanel) {
    // The saved settings describe a linked scanner while the radio has connected nothing. The
    // panel must follow the real connection, not these values.
    QSettings defaults;
    defaults.setValue("BluetoothSwitch", true);
    defaults.setValue("BluetoothType", localized("UF2200_bluetooth_universal_scanner"));
    defaults.setValue("BluetoothName", "Ring scanner");
    BluetoothInfoViewController* info = openInformation();
    ASSERT_TRUE(info);
    EXPECT_FALSE(info->footerView->isVisible());
}

TEST_F(BluetoothScreens, BreakingATecLinkThatIsNotClaimedOnlyShowsTheError) {
    QSettings defaults;
    defaults.setValue("BluetoothSwitch", true);
    defaults.setValue("BluetoothType", "UF-3000");
    defaults.setValue("BluetoothSerialNumber", "A1B2C3D4E5F6");
    BluetoothInfoViewController* info = openInformation();
    ASSERT_TRUE(info);
    // The break is asked for directly, without the panel's button and its confirmation, so the
    // alert that follows is the error itself.
    info->breakBluetoothDevice();
    AlertPanel* alert = shownAlert();
    ASSERT_TRUE(alert);
    EXPECT_EQ(alert->title(), localized("UF2200_bluetooth_error"));
    EXPECT_EQ(alert->message(), localized("UF2200_bluetooth_not_connected"));
    EXPECT_EQ(alert->actionTitles(), QStringList({"OK"}));
    // A refused break changes nothing: the panel does not start to fade and the saved switch stays
    // on.
    EXPECT_FALSE(info->footerView->isFading());
    EXPECT_TRUE(QSettings().value("BluetoothSwitch").toBool());
}

TEST_F(BluetoothScreens, TheServiceFindsTheInformationScreenByClassAndFadesItsPanelUnderAnotherScreen) {
    connectScanner(QStringLiteral("Ring scanner"));
    BluetoothInfoViewController* info = openInformation();
    ASSERT_TRUE(info && info->footerView->isVisible());
    // The type choice now covers the information screen, so the lookup has to find a screen that
    // is not on top.
    info->settingTable()->selectRow(0, 0);
    QCoreApplication::processEvents();
    ASSERT_NE(top(), info);
    QWidget* found = navigation->viewControllerOfClass("BluetoothInfoViewController");
    ASSERT_EQ(found, info);
    // The call goes by name through the meta-object system. The method must remain invokable under
    // exactly this name; renaming it would still compile but make this fail at run time.
    ASSERT_TRUE(QMetaObject::invokeMethod(found, "hiddenBluetoothDevice"));
    EXPECT_TRUE(info->footerView->isFading());
    ASSERT_TRUE(waitUntil([&] { return !info->footerView->isFading(); }));
    // isHidden() tells whether the panel itself was hidden. isVisible() would prove nothing here,
    // because it is also false for a child of a covered, hidden screen.
    EXPECT_TRUE(info->footerView->isHidden());
    EXPECT_DOUBLE_EQ(info->footerView->opacity(), 0.0);
}

TEST_F(BluetoothScreens, TheDeviceListShowsNamedPeripheralsOnceAndConnectsATappedRow) {
    // This peripheral has no name and must stay out of the list, so the size expected below is 1
    // although two are in range.
    radio->addPeripheral({QStringLiteral("AA:00:00:00:00:01"), QString()});
    radio->addPeripheral({QStringLiteral("AA:00:00:00:00:02"), QStringLiteral("Ring scanner")});
    // Set beforehand so that finding it false afterwards shows that opening the list cleared it.
    service->setDelegateBool(true);
    BlueToothViewController* list = openDeviceList();
    ASSERT_TRUE(list);
    EXPECT_FALSE(service->delegateBool());
    EXPECT_EQ(service->blueToothNameDelegate(), list);
    EXPECT_EQ(navigation->navigationBar()->title(), localized("setting_bluetooth_title"));
    auto* spinner = qobject_cast<ActivityIndicatorView*>(navigation->navigationBar()->rightView());
    ASSERT_TRUE(spinner);
    EXPECT_TRUE(spinner->isAnimating());
    ASSERT_TRUE(waitUntil([&] { return list->blueToothDevice.size() == 1; }));
    // The listed address is announced again, and the wait gives that report time to arrive before
    // the row is read.
    radio->addPeripheral({QStringLiteral("AA:00:00:00:00:02"), QStringLiteral("Ring scanner")});
    waitAndSeeNothing(50);
    EXPECT_EQ(rows(list, 1), QStringList({"Ring scanner|" + localized("bluetooth_unconnect")}));

    list->settingTable()->selectRow(0, 0);
    // The row says "connecting" right after the tap, before the radio has answered; the spinner
    // runs on until the link stands.
    EXPECT_EQ(rows(list, 1), QStringList({"Ring scanner|" + localized("bluetooth_connecting")}));
    EXPECT_TRUE(spinner->isAnimating());
    // value(0) gives a default entry for an empty list, so the condition can be polled without a
    // size check. State "2" goes with the text for a connected row.
    ASSERT_TRUE(waitUntil([&] { return list->blueToothDevice.value(0).state == "2"; }));
    EXPECT_EQ(rows(list, 1), QStringList({"Ring scanner|" + localized("bluetooth_connected")}));
    EXPECT_FALSE(spinner->isAnimating());
    EXPECT_FALSE(spinner->isVisible());
}

TEST_F(BluetoothScreens, TheConnectedRowAsksBeforeItDisconnectsAndNeverConnectsAgain) {
    // The link is made before the list opens, so the row has to take its connected state from the
    // service and not from a tap.
    connectScanner(QStringLiteral("Ring scanner"));
    BlueToothViewController* list = openDeviceList();
    ASSERT_TRUE(list);
    ASSERT_EQ(rows(list, 1), QStringList({"Ring scanner|" + localized("bluetooth_connected")}));
    list->settingTable()->selectRow(0, 0);
    AlertPanel* confirm = shownAlert();
    ASSERT_TRUE(confirm);
    EXPECT_EQ(confirm->title(), localized("bluetooth_disconnectTitle"));
    EXPECT_EQ(confirm->message(), localized("bluetooth_disconnectMessage"));
    EXPECT_EQ(confirm->actionTitles(), QStringList({"Cancel", "OK"}));
    pressAlertAction(confirm, "Cancel");
    // The wait leaves time for a late disconnection or a second connection to show before the
    // state is checked.
    waitAndSeeNothing(50);
    EXPECT_EQ(list->blueToothDevice.value(0).state, "2");
    EXPECT_TRUE(globe()->universalScanner);

    list->settingTable()->selectRow(0, 0);
    pressAlertAction(shownAlert(), "OK");
    EXPECT_TRUE(list->blueToothDevice.isEmpty()) << "the emptied list shows at once";
    EXPECT_FALSE(globe()->universalScanner);
    ASSERT_TRUE(waitUntil([&] { return list->blueToothDevice.size() == 1; }))
        << "the new scan lists the scanner again";
    // The scanner comes back with state "0": after a chosen disconnection the new scan lists it
    // without linking it again.
    EXPECT_EQ(list->blueToothDevice.value(0).state, "0");
}

TEST_F(BluetoothScreens, LeavingTheDeviceListStopsTheScanAndReleasingItClearsTheReceiver) {
    BlueToothViewController* list = openDeviceList();
    ASSERT_TRUE(list);
    // The scan must be running first, or the check that leaving stops it would pass without
    // meaning.
    ASSERT_TRUE(waitUntil([&] { return radio->central() && radio->central()->isScanning(); }));
    const QPointer<BlueToothViewController> gone(list);
    back();
    // The scan has stopped by the time back() returns, while the screen's deletion may follow
    // later and is waited for separately.
    EXPECT_FALSE(radio->central()->isScanning());
    ASSERT_TRUE(waitUntil([&] { return gone.isNull(); }));
    // The service holds the screen as its receiver, so that pointer has to be null once the screen
    // is deleted, or a later report would reach a dead object.
    EXPECT_EQ(service->blueToothNameDelegate(), nullptr);
}

} // namespace
