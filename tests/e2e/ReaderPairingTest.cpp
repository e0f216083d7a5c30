/*
 * Walks the settings screens as a user would, by clicks, row choices and the back button, with
 * simulated devices behind them. Each test prepares its simulator first and then calls
 * openInformation, which starts the terminal and leads to the reader information screen. From
 * there it picks a reader type, pairs a device from the list and goes back to see it in the
 * footer. Searching and connecting run asynchronously, so each new screen and state is waited for.
 */
#include "ServedTerminal.h"
#include "ShownAlert.h"

#include "controls/ActivityIndicatorView.h"
#include "controls/AlertPanel.h"
#include "controls/Button.h"
#include "controls/GroupedTable.h"
#include "controls/NavigationBar.h"
#include "controls/SettingTableCell.h"
#include "core/Globe.h"
#include "core/Tools.h"
#include "devices/UFXXXXBlueToothService.h"
#include "platform/SimulatedBleCentral.h"
#include "platform/SimulatedTecSuite.h"
#include "settings/BlueToothViewController.h"
#include "settings/BluetoothInfoFooterView.h"
#include "settings/BluetoothInfoViewController.h"
#include "settings/BluetoothTypeViewController.h"
#include "settings/SettingMainController.h"
#include "settings/UFReaderViewController.h"

#include <QLabel>
#include <QPushButton>
#include <QSettings>

// Pairing readers from the settings of a served page: a simulated TEC UF-3000 that takes the
// page's RFID settings, breaks down and is reported; a simulated Bluetooth LE scanner.

namespace {

SettingEntity setting(const QString& name, const QString& value) {
    SettingEntity s;
    s.name = name;
    s.value = value;
    return s;
}

// The numbers of RFID.CONFIG are expected to reach the reader: among them 27 as power, 4 as q, 0
// as session and 2 as tag speed. The button is the way into the settings.
QByteArray rfidSettingsPage() {
    XMLEntity header;
    header.bitmap = 1;
    return PageStreamBuilder()
        .header(header)
        .add(setting(QStringLiteral("RFID.CONFIG"), QStringLiteral("27,4,1,0,2")))
        .add(setting(QStringLiteral("RFID.CHANNEL"), QStringLiteral("1040")))
        .add(pageButton(QStringLiteral("Settings"), 97, QString(), 3))
        .data();
}

// Looks up the text in the terminal's own language, so the checks don't depend on which one is
// set.
QString localized(const char* key) {
    return Tools::getLocalizedString(QLatin1String(key));
}

class ReaderPairing : public ServedTerminal {
protected:
    // Only writes the page; the terminal starts later, in openInformation, when the test has set
    // up its devices.
    void SetUp() override { write(QStringLiteral("index"), rfidSettingsPage()); }

    QWidget* top() const { return delegate.navi()->topViewController(); }
    // Gives null when the screen does not come in time, so callers check the result before they
    // use it.
    template <class Screen> Screen* waitForTop() {
        waitUntil([&] { return qobject_cast<Screen*>(top()) != nullptr; });
        return qobject_cast<Screen*>(top());
    }
    // Handles the events the click has queued, so that a second call finds the bar of the screen
    // below.
    void back() const {
        delegate.navi()->navigationBar()->leftButton()->click();
        QCoreApplication::processEvents();
    }
    static void choose(SettingScreen* screen, int row) {
        screen->settingTable()->selectRow(0, row);
        QCoreApplication::processEvents();
    }
    // From the served page through the settings to the reader information screen.
    BluetoothInfoViewController* openInformation() {
        startTerminal();
        Button* settings = nullptr;
        // Waits for the button and also for the end of the page request, so that the click doesn't
        // fall into a running one.
        waitUntil([&] {
            for (Button* button : controller->findChildren<Button*>())
                if (button->text() == QLatin1String("Settings"))
                    settings = button;
            return settings && !Globe::getInstall()->isCommit;
        });
        if (!settings)
            return nullptr;
        settings->click();
        auto* main = waitForTop<SettingMainController>();
        if (!main)
            return nullptr;
        choose(main, SettingMainController::bluetooth);
        return waitForTop<BluetoothInfoViewController>();
    }
    AlertPanel* shownAlert() const { return shownAlertUnder(delegate.navi()->window()); }
    // An empty string stands for a row that is missing or has another kind of cell.
    static QString rowText(SettingScreen* screen, int row) {
        auto* cell = qobject_cast<SettingTableCell*>(screen->settingTable()->cellForRow(0, row));
        return cell ? cell->textLabel()->text() : QString();
    }
};

TEST_F(ReaderPairing, AUF3000TakesThePagesRfidSettingsAndItsShutDownIsReported) {
    SimulatedTecSuite* library = SimulatedTecSuite::getInstance();
    library->setCapabilities(true, true);
    // The name has fourteen characters; the screens and the stored serial number use the first
    // twelve, A1B2C3D4E5F6.
    library->addBleReader(QStringLiteral("A1B2C3D4E5F6GH"));
    BluetoothInfoViewController* info = openInformation();
    ASSERT_TRUE(info);
    // The footer describes the paired reader, and there is none yet.
    EXPECT_FALSE(info->footerView->isVisible());

    choose(info, 0);
    auto* choice = waitForTop<BluetoothTypeViewController>();
    ASSERT_TRUE(choice);
    choose(choice, BluetoothTypeViewController::uf3000);
    auto* pairing = waitForTop<UFReaderViewController>();
    ASSERT_TRUE(pairing);
    ASSERT_TRUE(waitUntil([&] { return !pairing->dataArray.isEmpty(); }));
    EXPECT_EQ(rowText(pairing, 0), "No.A1B2C3D4E5F6");
    choose(pairing, 0);
    pressAlertAction(shownAlert(), localized("UF2200_bluetooth_connection"));
    // The settings are applied after the alert is closed, so a first save is the sign that they
    // got there. They are copied after drain(), and the checks below work on that copy.
    ASSERT_TRUE(waitUntil([&] { return library->readerSettings().saves > 0; }));
    library->drain();
    const SimulatedTecReaderSettings applied = library->readerSettings();
    EXPECT_EQ(applied.frequency, 1);
    EXPECT_EQ(applied.power, 27);
    EXPECT_EQ(applied.q, 4);
    EXPECT_EQ(applied.session, 0);
    EXPECT_EQ(applied.tagSpeed, 2);
    EXPECT_EQ(applied.millerSubCarrier, 1);
    // The pairing is also written to the application's stored settings, under the type and the
    // shortened serial number.
    const QSettings defaults;
    EXPECT_TRUE(defaults.value("BluetoothSwitch").toBool());
    EXPECT_EQ(defaults.value("BluetoothType").toString(), "UF-3000");
    EXPECT_EQ(defaults.value("BluetoothSerialNumber").toString(), "A1B2C3D4E5F6");

    // One step back leads to the choice of type, the second to the information screen, which is
    // still the same object as before.
    back();
    back();
    ASSERT_EQ(top(), info);
    ASSERT_TRUE(info->footerView->isVisible());
    EXPECT_EQ(info->footerView->content_Label1->text(), "UF-3000");
    EXPECT_EQ(info->footerView->content_Label2->text(), "A1B2C3D4E5F6");

    // Opens the pairing screen again, so that the loss of the reader can be seen in its list as
    // well as in the footer below it.
    choose(info, 0);
    choose(waitForTop<BluetoothTypeViewController>(), BluetoothTypeViewController::uf3000);
    pairing = waitForTop<UFReaderViewController>();
    ASSERT_TRUE(pairing);
    ASSERT_TRUE(waitUntil([&] { return !pairing->dataArray.isEmpty(); }));
    ASSERT_FALSE(library->loseReader());
    ASSERT_TRUE(waitUntil([&] { return pairing->dataArray.isEmpty(); }));
    // Checked right after the list has emptied, while the footer still fades; it is hidden only
    // when the fade has ended, hence the wait at the end.
    EXPECT_TRUE(info->footerView->isFading());
    ASSERT_TRUE(shownAlert());
    EXPECT_EQ(shownAlert()->title(), localized("UF2200_bluetooth_error"));
    EXPECT_TRUE(waitUntil([&] { return info->footerView->isHidden(); }));
}

TEST_F(ReaderPairing, ABluetoothScannerIsPairedFromTheListOfNamedPeripherals) {
    SimulatedBleRadio* radio = SimulatedBleRadio::getInstance();
    // A peripheral without a name must stay out of the list, so one of the two is expected there.
    radio->addPeripheral({QStringLiteral("AA:00:00:00:00:01"), QString()});
    radio->addPeripheral({QStringLiteral("C0:FF:EE:00:00:01"), QStringLiteral("Ring scanner")});
    BluetoothInfoViewController* info = openInformation();
    ASSERT_TRUE(info);
    choose(info, 0);
    choose(waitForTop<BluetoothTypeViewController>(), BluetoothTypeViewController::universalScanner);
    auto* list = waitForTop<BlueToothViewController>();
    ASSERT_TRUE(list);
    // The spinner in the navigation bar runs during the search and has to stop once the scanner is
    // connected.
    auto* spinner = qobject_cast<ActivityIndicatorView*>(delegate.navi()->navigationBar()->rightView());
    ASSERT_TRUE(spinner);
    EXPECT_TRUE(spinner->isAnimating());
    ASSERT_TRUE(waitUntil([&] { return list->blueToothDevice.size() == 1; }));
    EXPECT_EQ(rowText(list, 0), "Ring scanner");

    QStringList states;
    // The list shows the connecting row before the radio answers.
    list->settingTable()->selectRow(0, 0);
    // The row is selected directly and not through choose(), which would handle events and could
    // let the state pass "1" before it is noted. value(0) gives an empty entry if the list has no
    // row.
    states << list->blueToothDevice.value(0).state;
    ASSERT_TRUE(waitUntil([&] { return list->blueToothDevice.value(0).state == "2"; }));
    states << list->blueToothDevice.value(0).state;
    EXPECT_EQ(states, QStringList({"1", "2"}));
    EXPECT_FALSE(spinner->isAnimating());
    EXPECT_TRUE(Globe::getInstall()->universalScanner);

    back();
    back();
    ASSERT_EQ(top(), info);
    EXPECT_TRUE(info->footerView->isVisible());
    // A scanner is shown by its name, where the UF-3000 has its serial number.
    EXPECT_EQ(info->footerView->content_Label2->text(), "Ring scanner");
}

} // namespace
