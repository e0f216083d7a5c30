/*
 * Drives the communication settings screen inside a real navigation stack and compares the field
 * texts, the values RWFile has stored and the flags in globe(). The fixture opens the screen
 * through the main settings list, so a test starts with seeded values and no alert showing. Tests
 * type into fields by tag, then end the editing, press Back or pop the page, which are the points
 * where texts are corrected, reported or written. The network switch is the exception, as it
 * writes at once.
 */
#include "FileSizeLimit.h"
#include "SettingsFixture.h"

#include "controls/AlertPanel.h"
#include "controls/GroupedTable.h"
#include "controls/ScrollView.h"
#include "controls/SettingSwitch.h"
#include "controls/SettingTableCell.h"
#include "core/Tools.h"
#include "platform/KeyboardNotifications.h"
#include "settings/CommSettingRules.h"
#include "settings/SettingCommViewController.h"

#include <QAbstractButton>
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QScrollBar>
#include <QTest>

namespace {

using Rules = CommSettingRules;

// The texts of the alerts showing in the window, oldest first.
QStringList shownAlerts(QWidget* window) {
    // Hidden alerts are skipped, so a list with one title also proves that no second alert is
    // showing.
    QStringList titles;
    for (AlertPanel* alert : window->findChildren<AlertPanel*>())
        if (alert->isVisible())
            titles.append(alert->title());
    return titles;
}

QString localised(const char* key) {
    return Tools::getLocalizedString(QLatin1String(key));
}

class CommSettings : public SettingsTest {
protected:
    void SetUp() override {
        SettingsTest::SetUp();
        seedServerSettings({{"check_network_time", "60"}, {"network_check", "0"}});
        // The flags agree with the values seeded above, check off and interval 60, so a later
        // difference comes from the test itself.
        globe()->isOpenCheckNetWork = false;
        globe()->checkNetWorkTime = 60;
        // Keyboard focus goes to widgets of the active window, which the tests that wait for
        // hasFocus() need.
        QApplication::setActiveWindow(navigation);
        // The alert of the first appearance, for the seed configuration.
        closeAlerts();
        controller->settingChangeAlert.clear();
        controller->menuSetting();
        // Events are processed after an opening so that the new screen is in place before it is
        // used.
        QCoreApplication::processEvents();
        mainScreen()->settingTable()->selectRow(0, SettingMainController::communication);
        QCoreApplication::processEvents();
        screen = qobject_cast<SettingCommViewController*>(top());
        ASSERT_TRUE(screen);
    }
    void TearDown() override {
        // findChildren returns a list of its own, so deleting alerts does not disturb the loop.
        // They go before the base class takes down its objects.
        for (AlertPanel* alert : navigation->findChildren<AlertPanel*>())
            delete alert;
        SettingsTest::TearDown();
    }

    static RWFile* config() { return RWFile::getInstance(); }
    static QString stored(const char* key) {
        return config()->readSiglePropertiesFromFile(QString::fromLatin1(key)).toString();
    }
    QLineEdit* field(int tag) const { return screen->field(tag); }
    // Looks the switch up anew on every call, because switching makes the rows again and an
    // earlier pointer may be stale. Gives null when the row is not a setting cell.
    QAbstractButton* networkSwitch() const {
        auto* cell = qobject_cast<SettingTableCell*>(screen->settingTable()->cellForRow(2, 0));
        return cell ? cell->switchView() : nullptr;
    }
    // Sets the text without touching the focus, so the checks wait until the editing ends or the
    // screen is left.
    void type(int tag, const QString& value) const { field(tag)->setText(value); }
    // Ends a field's editing as losing the focus does.
    void endEditing(int tag, const QString& value) const {
        type(tag, value);
        screen->textFieldDidEndEditing(field(tag));
    }
    QStringList alerts() const { return shownAlerts(navigation->window()); }
    void closeAlerts() const {
        for (AlertPanel* alert : navigation->findChildren<AlertPanel*>())
            delete alert;
    }

    // A test that reopens the screen must set this again, as field() and networkSwitch() read
    // through it.
    SettingCommViewController* screen = nullptr;
};

TEST_F(CommSettings, TheTableShowsTheStoredTextsWithTheirTagsAndKeyboards) {
    EXPECT_TRUE(globe()->isGotoContentView);
    EXPECT_TRUE(globe()->isSettingComm);
    EXPECT_FALSE(globe()->isGPSSetting);
    EXPECT_EQ(globe()->settingCommController.get(), screen);
    EXPECT_EQ(navigation->navigationBar()->title(), localised("setting_main_item_communcation"));
    const struct {
        int tag;
        const char* value;
        const char* label;
        Qt::InputMethodHint keyboard;
    } rows[] = {
        {Rules::ipTag, "10.0.0.1", "setting_comm_title_ip", Qt::ImhPreferNumbers},
        {Rules::portTag, "9100", "setting_comm_title_port", Qt::ImhDigitsOnly},
        {Rules::groupTag, "1", "setting_comm_title_group", Qt::ImhDigitsOnly},
        {Rules::timeoutTag, "18", "setting_comm_title_timeout", Qt::ImhDigitsOnly},
        {Rules::uploadTimeoutTag, "100", "setting_fileupload_timeout", Qt::ImhDigitsOnly},
    };
    for (const auto& row : rows) {
        QLineEdit* edit = field(row.tag);
        ASSERT_TRUE(edit) << row.tag;
        EXPECT_EQ(edit->text(), QLatin1String(row.value));
        // The hints are flags, so one bit is tested and others may be set beside it.
        EXPECT_TRUE(edit->inputMethodHints() & row.keyboard) << row.tag;
        auto* label = qobject_cast<QLabel*>(
            GroupedTable::viewWithTag(edit->parentWidget(), SettingTableCell::editLabelTag));
        EXPECT_EQ(label->text(), localised(row.label));
    }
    // With network_check stored as "0" the third section has one row, the switch, and no interval
    // field exists.
    EXPECT_FALSE(field(Rules::intervalTag));
    ASSERT_TRUE(networkSwitch());
    EXPECT_FALSE(networkSwitch()->isChecked());
    EXPECT_EQ(networkSwitch()->property("tag").toInt(), SettingTableCell::switchTag);
    EXPECT_EQ(screen->numberOfRows(2), 1);
    const char* headers[] = {"TarvoServer", "timeout_setting", "wlan_detect_title"};
    for (int section = 0; section < 3; ++section) {
        EXPECT_EQ(screen->titleForHeader(section), QStringLiteral("   ") + localised(headers[section]));
        auto* header = qobject_cast<QLabel*>(screen->viewForHeader(screen->settingTable(), section));
        EXPECT_TRUE(header->styleSheet().contains("grey"));
        // The test called viewForHeader itself, so it deletes the label it got.
        delete header;
    }
    EXPECT_EQ(screen->titleForFooter(2), localised("wlan_detect_description"));
    EXPECT_TRUE(screen->titleForFooter(0).isEmpty());
}

TEST_F(CommSettings, TheNetworkSwitchWritesAtOnceAndShowsTheIntervalRow) {
    // An odd text in another field shows whether switching touches it: it must stay on the screen
    // and stay out of the file, where htgroup is still "1".
    type(Rules::groupTag, QStringLiteral("12ab"));
    networkSwitch()->click();
    QCoreApplication::processEvents();
    EXPECT_EQ(stored("network_check"), "1");
    EXPECT_TRUE(globe()->isOpenCheckNetWork);
    ASSERT_TRUE(field(Rules::intervalTag));
    EXPECT_EQ(field(Rules::intervalTag)->text(), "60");
    EXPECT_TRUE(field(Rules::intervalTag)->inputMethodHints() & Qt::ImhDigitsOnly);
    EXPECT_TRUE(networkSwitch()->isChecked());
    // Typed texts outlive the rows made again.
    EXPECT_EQ(field(Rules::groupTag)->text(), "12ab");
    EXPECT_EQ(stored("htgroup"), "1");
    type(Rules::intervalTag, QStringLiteral("45"));

    // Switching off removes the interval row but not the text typed there, so "45" is back when
    // the row returns.
    networkSwitch()->click();
    QCoreApplication::processEvents();
    EXPECT_EQ(stored("network_check"), "0");
    EXPECT_FALSE(globe()->isOpenCheckNetWork);
    EXPECT_FALSE(field(Rules::intervalTag));
    networkSwitch()->click();
    QCoreApplication::processEvents();
    EXPECT_EQ(field(Rules::intervalTag)->text(), "45");
}

// A switch the file does not take springs back: the check would run only until the terminal quits.
TEST_F(CommSettings, TheNetworkSwitchTheDiskRefusesSpringsBack) {
    {
        // The limit holds for this block, so the second click below can write again.
        const FileSizeLimit fullDisk(1);
        // A click through mouse events at the centre takes the path of a real press, which click()
        // would skip.
        QTest::mouseClick(networkSwitch(), Qt::LeftButton, {}, networkSwitch()->rect().center());
        QCoreApplication::processEvents();
    }
    EXPECT_EQ(stored("network_check"), "0");
    EXPECT_FALSE(globe()->isOpenCheckNetWork);
    EXPECT_FALSE(networkSwitch()->isChecked());
    EXPECT_FALSE(field(Rules::intervalTag));

    QTest::mouseClick(networkSwitch(), Qt::LeftButton, {}, networkSwitch()->rect().center());
    QCoreApplication::processEvents();
    EXPECT_EQ(stored("network_check"), "1");
    EXPECT_TRUE(globe()->isOpenCheckNetWork);
}

// The group and the upload timeout are pulled into range silently: 12000 becomes 9999 and -5
// becomes 10. The address and the port keep what was typed and raise an alert instead, so the
// operator can correct it.
TEST_F(CommSettings, AFieldsEndOfEditingCorrectsOrReportsAndKeepsTheText) {
    endEditing(Rules::groupTag, QStringLiteral("12000"));
    EXPECT_EQ(field(Rules::groupTag)->text(), "9999");
    endEditing(Rules::uploadTimeoutTag, QStringLiteral("-5"));
    EXPECT_EQ(field(Rules::uploadTimeoutTag)->text(), "10");
    EXPECT_TRUE(alerts().isEmpty());

    endEditing(Rules::ipTag, QStringLiteral("localhost"));
    EXPECT_EQ(alerts(), QStringList({localised("ip_input_error")}));
    EXPECT_EQ(field(Rules::ipTag)->text(), "localhost");
    // alerts() lists what is still showing, so an old alert would be counted with the next.
    closeAlerts();
    endEditing(Rules::portTag, QString());
    EXPECT_EQ(alerts(), QStringList({localised("port_input_null_error")}));
    closeAlerts();
    // Too large for a 32-bit number as well as for a port, so it must not wrap round into a valid
    // one.
    endEditing(Rules::portTag, QStringLiteral("99999999999"));
    EXPECT_EQ(alerts(), QStringList({localised("port_input_error")}));
    EXPECT_EQ(field(Rules::portTag)->text(), "99999999999");
    AlertPanel* alert = navigation->findChild<AlertPanel*>();
    EXPECT_EQ(alert->actionTitles(), QStringList({"OK"}));
    EXPECT_TRUE(alert->message().isEmpty());
}

TEST_F(CommSettings, LosingTheFocusEndsTheEditingOnce) {
    QLineEdit* group = field(Rules::groupTag);
    group->setFocus(Qt::MouseFocusReason);
    // Focus can arrive through the event loop, so the test waits for it before typing.
    ASSERT_TRUE(waitUntil([&] { return group->hasFocus(); }));
    group->setText(QStringLiteral("-4"));
    QLineEdit* ip = field(Rules::ipTag);
    // Moving the focus ends the group's editing, and -4 is raised to 0 before the next field is
    // used.
    ip->setFocus(Qt::MouseFocusReason);
    EXPECT_EQ(group->text(), "0");
    ip->setText(QStringLiteral("nohost"));
    // The dialog's button takes the focus; the field ends its editing before the dialog shows.
    screen->backAction();
    EXPECT_FALSE(ip->hasFocus());
    // Both the end of editing and Back look at the address, yet one alert shows.
    EXPECT_EQ(alerts(), QStringList({localised("ip_input_error")}));
    EXPECT_EQ(top(), screen);
}

// Return and the keypad's Enter are separate key codes in Qt, and both must end the editing.
TEST_F(CommSettings, ReturnEndsTheEditingAndRunsTheFieldsCheck) {
    QLineEdit* group = field(Rules::groupTag);
    group->setFocus(Qt::MouseFocusReason);
    ASSERT_TRUE(waitUntil([&] { return group->hasFocus(); }));
    group->setText(QStringLiteral("12000"));
    QTest::keyClick(group, Qt::Key_Return);
    EXPECT_FALSE(group->hasFocus());
    EXPECT_EQ(group->text(), "9999");

    QLineEdit* port = field(Rules::portTag);
    port->setFocus(Qt::MouseFocusReason);
    ASSERT_TRUE(waitUntil([&] { return port->hasFocus(); }));
    port->setText(QStringLiteral("0"));
    QTest::keyClick(port, Qt::Key_Enter);
    EXPECT_EQ(alerts(), QStringList({localised("port_input_error")}));
    EXPECT_EQ(port->text(), "0");
}

// The address is looked at before the port, so "localhost" with port "0" reports the address
// alone. 65536 is one above the highest port. The stored address stays as it was while Back
// refuses.
TEST_F(CommSettings, BackStaysWhileTheAddressOrThePortCannotBeUsed) {
    const struct {
        const char* ip;
        const char* port;
        const char* alert;
    } refused[] = {
        {"localhost", "9100", "ip_input_error"},   {"10.0.0.2", "", "port_input_null_error"},
        {"10.0.0.2", "0", "port_input_error"},     {"10.0.0.2", "-5", "port_input_error"},
        {"10.0.0.2", "65536", "port_input_error"}, {"localhost", "0", "ip_input_error"},
    };
    for (const auto& c : refused) {
        type(Rules::ipTag, QLatin1String(c.ip));
        type(Rules::portTag, QLatin1String(c.port));
        navigation->navigationBar()->leftButton()->click();
        QCoreApplication::processEvents();
        EXPECT_EQ(top(), screen) << c.ip << " " << c.port;
        EXPECT_EQ(alerts(), QStringList({localised(c.alert)})) << c.ip << " " << c.port;
        closeAlerts();
    }
    EXPECT_EQ(stored("TarvoServer_ip"), "10.0.0.1");

    // With a screen inserted at index 1 and the batch flag set, Back must still go down one step
    // to the main settings, now at index 2, and not on to the batch screen.
    auto* batch = new QWidget;
    navigation->insertWidget(1, batch);
    globe()->isInBatchSendController = true;
    type(Rules::ipTag, QStringLiteral("10.0.0.2"));
    // The leading space passes the port check and is stored as typed.
    type(Rules::portTag, QStringLiteral(" 8000"));
    screen->backAction();
    QCoreApplication::processEvents();
    EXPECT_EQ(top(), mainScreen());
    EXPECT_EQ(navigation->viewControllers().indexOf(top()), 2);
    EXPECT_TRUE(alerts().isEmpty());
    EXPECT_EQ(stored("TarvoServer_port"), " 8000");
}

TEST_F(CommSettings, LeavingWritesWhatDiffersFromTheValuesInUseAsTyped) {
    auto* done = new QWidget(navigation);
    // Hidden, so that its being visible at the end shows that leaving brought it back.
    done->hide();
    globe()->mDoneButton = QPointer<QWidget>(done);
    globe()->isSettingKeyBoard = true;
    // The file now holds "01" while the value in use is still 1. Reloading puts "01" into the
    // field, and since both read as 1, leaving has nothing to change.
    config()->writePropertiesToFile(QStringLiteral("htgroup"), QStringLiteral("01"));
    screen->settingTable()->reloadData();
    type(Rules::ipTag, QStringLiteral("127.0.0.1"));
    type(Rules::portTag, QStringLiteral("9101"));
    // Compared as a number: "0018" reads as 18, the value in use, so the stored "18" stays. The
    // "12ab" below differs from 100 and is written with its letters.
    type(Rules::timeoutTag, QStringLiteral("0018"));
    type(Rules::uploadTimeoutTag, QStringLiteral("12ab"));
    screen->backAction();
    QCoreApplication::processEvents();
    EXPECT_EQ(top(), mainScreen());
    EXPECT_EQ(stored("TarvoServer_ip"), "127.0.0.1");
    EXPECT_EQ(stored("TarvoServer_port"), "9101");
    // Same readings as in use: left as stored.
    EXPECT_EQ(stored("htgroup"), "01");
    EXPECT_EQ(stored("upload_timeout_default"), "18");
    EXPECT_EQ(stored("setting_fileupload_timeout"), "12ab");
    EXPECT_FALSE(globe()->isGotoContentView);
    EXPECT_FALSE(globe()->isSettingKeyBoard);
    EXPECT_TRUE(done->isVisible());
}

TEST_F(CommSettings, AnInvalidAddressIsNeverWrittenAndTheIntervalOnlyWithItsRow) {
    // The interval in use now differs from the stored 60, which must not cause a write while the
    // interval row is missing.
    globe()->checkNetWorkTime = 30;
    type(Rules::ipTag, QStringLiteral("localhost"));
    // popToPage leaves without Back's check, so the writing on leaving has to refuse the bad
    // address itself.
    popToPage();
    EXPECT_EQ(stored("TarvoServer_ip"), "10.0.0.1");
    EXPECT_EQ(stored("check_network_time"), "60");

    controller->menuSetting();
    QCoreApplication::processEvents();
    mainScreen()->settingTable()->selectRow(0, SettingMainController::communication);
    QCoreApplication::processEvents();
    screen = qobject_cast<SettingCommViewController*>(top());
    ASSERT_TRUE(screen);
    // Brings in the interval row, without which the typed 45 would have no field.
    screen->openNetWorkService(true);
    type(Rules::intervalTag, QStringLiteral("45"));
    popToPage();
    EXPECT_EQ(stored("check_network_time"), "45");
    // It reaches the network check at the next start only.
    EXPECT_EQ(globe()->checkNetWorkTime, 30);
}

TEST_F(CommSettings, TenThousandCharacterFieldsAreCheckedAndStoredAsText) {
    // 9998 letters and ".b" make 10000 characters with a dot. Back complains about the port alone,
    // so this address passes.
    const QString address = QString(9998, QLatin1Char('a')) + QStringLiteral(".b");
    const QString digits(10000, QLatin1Char('9'));
    type(Rules::ipTag, address);
    for (int tag : {Rules::portTag, Rules::groupTag, Rules::timeoutTag, Rules::uploadTimeoutTag})
        type(tag, digits);
    screen->backAction();
    EXPECT_EQ(alerts(), QStringList({localised("port_input_error")}));
    closeAlerts();
    // Leaves past the refusal. The 10000 digits must then reach the file as text, since no
    // built-in integer could hold them.
    popToPage();
    for (const char* key : {"TarvoServer_ip"})
        EXPECT_EQ(stored(key), address);
    for (const char* key :
         {"TarvoServer_port", "htgroup", "upload_timeout_default", "setting_fileupload_timeout"})
        EXPECT_EQ(stored(key), digits) << key;
}

// The content is the screen height plus 130, and the table is 32 shorter than the content. A
// keyboard of 216 adds its height to the content, and a tap on the table takes it away again.
TEST_F(CommSettings, TheKeyboardGrowsTheScrollAreaAndATapOrARotationFitsItAgain) {
    ScrollView* scroll = screen->settingScrollView();
    const int height = globe()->screenHight;
    EXPECT_EQ(scroll->contentSize(), QSizeF(375, height + 130));
    EXPECT_EQ(screen->settingTable()->height(), height + 130 - 32);
    EXPECT_TRUE(scroll->verticalScrollBar()->isEnabled());

    auto* done = new QWidget(navigation);
    globe()->mDoneButton = QPointer<QWidget>(done);
    Notification shown{KeyboardNotifications::keyboardWillShow, {}, {}};
    shown.userInfo.insert(KeyboardNotifications::keyboardHeightKey, 216);
    controller->keyboardWillShow(&shown);
    EXPECT_EQ(scroll->contentSize(), QSizeF(375, height + 130 + 216));
    EXPECT_FALSE(globe()->mDoneButton.get());

    // Scrolled away from the top first, so that the return to 0 is seen to come from the tap.
    scroll->verticalScrollBar()->setValue(100);
    QTest::mouseClick(screen->settingTable()->viewport(), Qt::LeftButton, {}, QPoint(5, 5));
    EXPECT_EQ(scroll->contentSize(), QSizeF(375, height + 130));
    EXPECT_EQ(scroll->verticalScrollBar()->value(), 0);

    // After the rotation the content is the new size itself, without the extra 130, and the table
    // is 375 - 32 = 343 high.
    screen->viewWillTransitionToSize(QSize(667, 375));
    EXPECT_EQ(scroll->contentSize(), QSizeF(667, 375));
    EXPECT_EQ(screen->settingTable()->geometry(), QRect(0, 0, 667, 375 - 32));
}

} // namespace
