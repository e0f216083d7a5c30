/*
 * Takes the identifiers screen through what a user does on it: open it from the main settings
 * screen, switch editing on, type or scan a new UI, save it, go back. The UI lives in two places,
 * globe() and a keychain item kept in a file, and a save has to change both or neither. A scan
 * fills the text field alone, so neither place changes until the save button is used. The fixture
 * starts both at OLD-UI and puts a folder of pictures in the camera's place. Editing has to be
 * switched on before the save and scan buttons show.
 */
#include "SettingsFixture.h"

#include "BarcodePictures.h"
#include "ShownInWindow.h"
#include "WindowPointer.h"

#include "controls/GroupedTable.h"
#include "controls/ScrollView.h"
#include "controls/SettingSwitch.h"
#include "controls/SettingTableCell.h"
#include "controls/UIToast.h"
#include "core/DataRoot.h"
#include "core/NotificationCenter.h"
#include "core/Tools.h"
#include "platform/CameraFrameSource.h"
#include "platform/KeyboardNotifications.h"
#include "platform/KeychainItemStore.h"
#include "settings/SettingUISIViewController.h"

#include <QDir>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTest>

namespace {

using Screen = SettingUISIViewController;

// Opens the identifiers screen on known values before each test. The asserts in SetUp() are fatal,
// so a test body runs only with a writable keychain file and a screen that really is the
// identifiers screen.
class IdentifierSettings : public SettingsTest {
protected:
    void SetUp() override {
        SettingsTest::SetUp();
        // The keychain path can hold a directory or a file, since one test puts a directory there
        // to make writing fail. Each call removes only its own kind, so both are needed to start
        // clean.
        QDir(keychain().filePath()).removeRecursively();
        QFile::remove(keychain().filePath());
        ASSERT_TRUE(keychain().setValueData(QStringLiteral("OLD-UI")));
        globe()->si = QStringLiteral("0A1B2C");
        globe()->ui = QStringLiteral("OLD-UI");
        globe()->uiPrefixValue = QStringLiteral("PX-");
        globe()->isUIToastShow = false;
        ASSERT_TRUE(pictures.isValid());
        // The folder is new and empty, so the reader finds no barcode unless a test saves a
        // picture into it.
        CameraFrameSource::usePictureFolder(pictures.path());
        controller->menuSetting();
        QCoreApplication::processEvents();
        ASSERT_TRUE(mainScreen());
        mainScreen()->settingTable()->selectRow(0, SettingMainController::identifiers);
        QCoreApplication::processEvents();
        screen = qobject_cast<Screen*>(top());
        ASSERT_TRUE(screen);
    }
    // The picture folder and the keychain file outlive a test, so both are undone here. This runs
    // before the fixture's members are destroyed, so the camera source lets go of the folder
    // before QTemporaryDir deletes it.
    void TearDown() override {
        CameraFrameSource::usePictureFolder(QString());
        QFile::remove(keychain().filePath());
        QDir(keychain().filePath()).removeRecursively();
        SettingsTest::TearDown();
    }

    static KeychainItemStore keychain() {
        return KeychainItemStore(QStringLiteral("TarvoBrowserForIphoneUUID"));
    }
    // Gives null when the row has no SettingTableCell. The row must exist in the table as it is
    // currently built.
    QLineEdit* rowField(int section, int row) const {
        auto* cell = qobject_cast<SettingTableCell*>(screen->settingTable()->cellForRow(section, row));
        return cell ? cell->textField() : nullptr;
    }
    // Looked up again on each call, so no pointer to a cell is kept across a reloadData().
    SettingSwitch* uiSwitch() const {
        return qobject_cast<SettingSwitch*>(GroupedTable::viewWithTag(
            screen->settingTable()->cellForRow(Screen::uiSection, 0), SettingTableCell::uiSwitchTag));
    }
    // This is a click on the switch, so it toggles: the first call in a test turns editing on, a
    // second turns it off again.
    void switchOn() const {
        QTest::mouseClick(uiSwitch(), Qt::LeftButton);
        QCoreApplication::processEvents();
    }
    // The texts of the toasts made since the last call.
    QStringList toasts() {
        QStringList texts;
        // findChildren() returns a list of its own, so deleting a toast does not disturb the loop.
        // The deletion is also what keeps a toast from being reported twice.
        for (UIToast* toast : screen->window()->findChildren<UIToast*>()) {
            texts.append(toast->showMessage);
            delete toast;
        }
        globe()->isUIToastShow = false;
        return texts;
    }
    // Finds a button by the title it has now, so the torch button answers to ON or OFF depending
    // on its state. The panel must be open; with no match the result is null.
    QPushButton* panelButton(const QString& title) const {
        for (QPushButton* button : screen->cameraPanel()->findChildren<QPushButton*>())
            if (button->text() == title)
                return button;
        return nullptr;
    }

    QTemporaryDir pictures;
    Screen* screen = nullptr;
};

TEST_F(IdentifierSettings, TheRowsShowTheIdentifiersAndOnlyTheUIBecomesEditable) {
    // The row puts "ia" before the stored value 0A1B2C.
    EXPECT_EQ(rowField(Screen::siSection, 0)->text(), "ia0A1B2C");
    // Compares pointers: the row has to show the very field the screen holds, since the tests type
    // into uiValue directly.
    EXPECT_EQ(rowField(Screen::uiSection, 0), screen->uiValue.data());
    EXPECT_EQ(screen->uiValue->text(), "OLD-UI");
    EXPECT_EQ(screen->uiValue->property("tag").toInt(), Screen::uiFieldTag);
    EXPECT_EQ(screen->prefixValue->text(), "PX-");
    // The number serves as both section and row, so this checks row 0 of section 0 and row 1 of
    // section 1.
    for (int section : {0, 1})
        EXPECT_FALSE(GroupedTable::viewWithTag(screen->settingTable()->cellForRow(section, section),
                                               SettingTableCell::uiSwitchTag));
    EXPECT_TRUE(screen->uiValue->isReadOnly());
    EXPECT_FALSE(screen->saveBt->isVisible());
    EXPECT_FALSE(screen->openCaremaBt->isVisible());

    switchOn();
    EXPECT_FALSE(screen->uiValue->isReadOnly());
    EXPECT_TRUE(rowField(Screen::siSection, 0)->isReadOnly());
    EXPECT_TRUE(screen->prefixValue->isReadOnly());
    EXPECT_TRUE(screen->saveBt->isVisible());
    // Both buttons leave 10 on either side of a 375 wide screen (10 + 355 + 10). The scan button
    // ends at 280 + 44 = 324, which leaves 36 above the save button.
    EXPECT_EQ(screen->saveBt->geometry(), QRect(10, 360, 355, 44));
    EXPECT_EQ(screen->openCaremaBt->geometry(), QRect(10, 280, 355, 44));
    EXPECT_EQ(screen->saveBt->parentWidget(), screen->settingScrollView()->contentView());

    // The typed text is not saved yet, so a reload that filled the field from globe() would bring
    // back OLD-UI.
    screen->uiValue->setText(QStringLiteral("TYPED"));
    screen->settingTable()->reloadData();
    EXPECT_EQ(screen->uiValue->text(), "TYPED") << "a rebuilt table keeps the typed UI";
    EXPECT_FALSE(screen->uiValue->isReadOnly());

    switchOn();
    EXPECT_TRUE(screen->uiValue->isReadOnly());
    EXPECT_FALSE(screen->saveBt->isVisible());
}

TEST_F(IdentifierSettings, SavingStoresAChangedUIOnlyAfterTheKeychainTookIt) {
    const QString longUI = QString(10000, QLatin1Char('7'));
    const QString success = Tools::getLocalizedString(QStringLiteral("save_ui_notice_success"));
    const QString failure = Tools::getLocalizedString(QStringLiteral("save_ui_notice_failer"));
    // Here ui is the value expected after the save in globe() and, where the keychain works, in
    // its file too; shown lists the expected toasts. An unchanged UI is expected to give no toast
    // at all.
    struct {
        const char* name;
        QString typed;
        bool brokenKeychain;
        QString ui;
        QStringList shown;
    } cases[] = {
        {"changed", QStringLiteral("NEW-UI"), false, QStringLiteral("NEW-UI"), {success}},
        {"unchanged", QStringLiteral("OLD-UI"), false, QStringLiteral("OLD-UI"), {}},
        {"empty", QString(), false, QStringLiteral("OLD-UI"), {failure}},
        {"keychain fails", QStringLiteral("NEW-UI"), true, QStringLiteral("OLD-UI"), {failure}},
        {"long", longUI, false, longUI, {success}},
    };
    // Switched once for the whole loop, because a call in each case would turn editing off every
    // second time.
    switchOn();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        globe()->ui = QStringLiteral("OLD-UI");
        QFile::remove(keychain().filePath());
        ASSERT_TRUE(keychain().setValueData(QStringLiteral("OLD-UI")));
        // A directory at the file's path makes the write fail. The file has to go first, since
        // mkpath() cannot make a directory where a file stands. With NEW-UI typed, globe() must
        // then still hold OLD-UI, which shows that it is not changed ahead of the keychain.
        if (c.brokenKeychain) {
            QFile::remove(keychain().filePath());
            ASSERT_TRUE(QDir().mkpath(keychain().filePath()));
        }
        // Taken after the preset value is written, so a later time can only come from the save
        // itself.
        const QDateTime written = QFileInfo(keychain().filePath()).lastModified();
        screen->uiValue->setText(c.typed);
        screen->saveBt->click();
        QCoreApplication::processEvents();
        EXPECT_EQ(globe()->ui.get(), c.ui);
        EXPECT_EQ(toasts(), c.shown);
        if (!c.brokenKeychain) {
            EXPECT_EQ(keychain().valueData().value_or(QString()), c.ui);
        }
        // Only the unchanged case expects no toast; there the file must not have been written
        // again.
        if (c.shown.isEmpty()) {
            EXPECT_EQ(QFileInfo(keychain().filePath()).lastModified(), written);
        }
        // Clears the directory of the failing case. QFile::remove() at the top of the loop would
        // leave it in place, and the next case could not write its preset value.
        QDir(keychain().filePath()).removeRecursively();
    }
}

// The UI field tapped on a screen turned to landscape comes up from under the keyboard, and the
// save button scrolls up over the keyboard, where a tap saves what was typed: the tap leaves the
// editing alone, so the keyboard stays and nothing moves under the finger.
TEST_F(IdentifierSettings, TheFieldAndTheSaveButtonComeAboveTheKeyboardOfATurnedScreen) {
    constexpr int keyboardHeight = 216;
    // The keyboard covers the foot of the turned screen, from 375 - 216 = 159 down to 375, so
    // whatever must stay visible has to end above 159.
    const QRect keyboard(0, 375 - keyboardHeight, 667, keyboardHeight);
    const auto keyboardPosts = [=](const QString& name) {
        NotificationCenter::defaultCenter().post(
            name, {}, {{KeyboardNotifications::keyboardHeightKey, keyboardHeight}});
        QCoreApplication::processEvents();
    };
    navigation->resize(667, 375);
    screen->viewWillTransitionToSize(QSize(667, 375));
    switchOn();
    QTest::mouseClick(screen->uiValue, Qt::LeftButton);
    // The keyboard is announced only once the field has the focus, the order in which a real tap
    // would bring it up.
    ASSERT_TRUE(waitUntil([&] { return screen->uiValue->hasFocus(); }));
    keyboardPosts(KeyboardNotifications::keyboardWillShow);
    keyboardPosts(KeyboardNotifications::keyboardDidShow);
    EXPECT_TRUE(wholeAbove(screen->uiValue, keyboard.top())) << shownInWindow(screen->uiValue).y();
    // The click leaves the cursor wherever it hit the text. End moves it behind the last
    // character, so the typed 7 gives OLD-UI7, the value looked for in the keychain below.
    QTest::keyClick(screen->uiValue, Qt::Key_End);
    QTest::keyClicks(screen->uiValue, QStringLiteral("7"));

    QScrollBar* bar = screen->settingScrollView()->verticalScrollBar();
    bar->setValue(bar->maximum());
    ASSERT_TRUE(wholeAbove(screen->saveBt, keyboard.top())) << shownInWindow(screen->saveBt).y();
    QTest::mouseClick(screen->saveBt, Qt::LeftButton);
    QCoreApplication::processEvents();
    EXPECT_EQ(toasts(), QStringList{Tools::getLocalizedString(QStringLiteral("save_ui_notice_success"))});
    EXPECT_EQ(keychain().valueData().value_or(QString()), QStringLiteral("OLD-UI7"));
    EXPECT_TRUE(screen->uiValue->hasFocus()) << "the keyboard stays";

    // Once the keyboard goes down, the screen scrolls no further than to its buttons.
    keyboardPosts(KeyboardNotifications::keyboardWillHide);
    // With the keyboard gone the limit is the window's full height, 375, instead of 159.
    EXPECT_TRUE(wholeAbove(screen->openCaremaBt, 375)) << shownInWindow(screen->openCaremaBt).y();
}

TEST_F(IdentifierSettings, TheScanPanelOpensOnceUnderTheBarWithItsButtons) {
    switchOn();
    screen->openCaremaBt->click();
    QWidget* panel = screen->cameraPanel();
    ASSERT_TRUE(panel);
    // The panel reaches from 64 to 64 + 166 = 230. Inside it the buttons start at 122 and are 44
    // high, so they end on its lower edge at 166.
    EXPECT_EQ(panel->geometry(), QRect(0, 64, 375, 166));
    EXPECT_EQ(globe()->zbarHight.load(), 166.0f);
    ASSERT_TRUE(screen->reader());
    EXPECT_EQ(screen->reader()->geometry(), QRect(0, 0, 375, 166));
    EXPECT_TRUE(screen->reader()->isStarted());
    // Asserted first because panelButton() may give null and the next line uses the result.
    ASSERT_TRUE(panelButton(QStringLiteral("Cancel")));
    EXPECT_EQ(panelButton(QStringLiteral("Cancel"))->geometry(), QRect(10, 122, 60, 44));
    ASSERT_TRUE(panelButton(QStringLiteral("ON")));
    EXPECT_EQ(panelButton(QStringLiteral("ON"))->geometry(), QRect(240, 122, 60, 44));

    screen->openCaremaBt->click();
    EXPECT_EQ(screen->findChildren<ZbarReaderView*>().size(), 1) << "a second tap opens nothing";

    // The picture folder has no torch: the title changes only.
    panelButton(QStringLiteral("ON"))->click();
    ASSERT_TRUE(panelButton(QStringLiteral("OFF")));
    panelButton(QStringLiteral("OFF"))->click();
    EXPECT_TRUE(panelButton(QStringLiteral("ON")));

    panelButton(QStringLiteral("Cancel"))->click();
    // Checked with no events processed in between: the panel has to be gone by the time the click
    // returns.
    EXPECT_FALSE(screen->cameraPanel());
    EXPECT_FALSE(screen->isOpenCarema);
}

// Of two symbols the first one fills the field. An empty result leaves the text as it was but
// still closes the panel.
TEST_F(IdentifierSettings, AReadReplacesTheFieldOnlyAndClosesThePanel) {
    switchOn();
    struct {
        const char* name;
        QList<ZbarSymbol> symbols;
        const char* field;
    } cases[] = {
        {"no symbol", {}, "OLD-UI"},
        {"two symbols", {ZbarSymbol{"TERM-0042", "CODE-128"}, ZbarSymbol{"OTHER", "QR-Code"}}, "TERM-0042"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        screen->uiValue->setText(QStringLiteral("OLD-UI"));
        screen->scanButtonTapped();
        ASSERT_TRUE(screen->reader());
        // Hands the result over directly, in the reader's place, so the case needs no picture.
        screen->readerView(screen->reader(), c.symbols, QImage());
        EXPECT_EQ(screen->uiValue->text(), c.field);
        EXPECT_FALSE(screen->cameraPanel());
        EXPECT_FALSE(screen->isOpenCarema);
        EXPECT_EQ(globe()->ui.get(), "OLD-UI");
        EXPECT_EQ(keychain().valueData().value_or(QString()), "OLD-UI");
        QCoreApplication::processEvents();
    }
}

TEST_F(IdentifierSettings, ABarcodeInFrontOfTheCameraFillsTheField) {
    ASSERT_TRUE(BarcodePictures::code128(QStringLiteral("TERM-0042")).save(pictures.filePath("ui.png")));
    switchOn();
    screen->openCaremaBt->click();
    ASSERT_TRUE(waitUntil([&] { return screen->uiValue->text() == QLatin1String("TERM-0042"); }));
    // Waited for separately, since the field may be filled before the panel has gone.
    EXPECT_TRUE(waitUntil([&] { return !screen->cameraPanel(); }));
}

TEST_F(IdentifierSettings, ThePanelFollowsADrag) {
    switchOn();
    screen->scanButtonTapped();
    QWidget* panel = screen->cameraPanel();
    ASSERT_TRUE(panel);
    const QPoint start = panel->pos();
    // The point is local to the panel, and its global position is worked out when the event is
    // sent, so it takes in any move the panel has already made.
    const auto send = [&](QEvent::Type type, QPointF at) {
        QMouseEvent event(type, at, panel->mapToGlobal(at), Qt::LeftButton,
                          type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton, {});
        QCoreApplication::sendEvent(panel, &event);
    };
    send(QEvent::MouseButtonPress, QPointF(100, 50));
    send(QEvent::MouseMove, QPointF(130, 90));
    EXPECT_EQ(panel->pos(), start + QPoint(30, 40));
    // The same touch, now 30 and 40 points nearer the panel's corner.
    send(QEvent::MouseMove, QPointF(90, 40));
    // The panel already stands 30 and 40 further on, so the local point (90, 40) lies at (120, 80)
    // as seen from the start. Less the press at (100, 50), that leaves (20, 30).
    EXPECT_EQ(panel->pos(), start + QPoint(20, 30));
    screen->colseCarema();
}

// Through the window, as a finger or the mouse gives it: the panel follows the finger wherever the
// drag starts on it, on its picture or on a button, which does not act; a tap on Cancel closes it.
TEST_F(IdentifierSettings, ThePanelFollowsADragFromAnyPointOfIt) {
    switchOn();
    screen->scanButtonTapped();
    QWidget* panel = screen->cameraPanel();
    ASSERT_TRUE(panel);
    const QPoint start = panel->pos();
    using By = WindowPointer::By;
    for (const By by : {By::Mouse, By::Finger}) {
        for (const QString& on :
             {QStringLiteral("picture"), QStringLiteral("Cancel"), QStringLiteral("ON")}) {
            SCOPED_TRACE(testing::Message() << WindowPointer::nameOf(by) << " from " << on.toStdString());
            QWidget* from =
                on == QLatin1String("picture") ? static_cast<QWidget*>(screen->reader()) : panelButton(on);
            ASSERT_TRUE(from);
            // Mapped anew for each drag. The panel is back at its start by then, so the drags
            // begin from the same layout.
            const QPoint at = from->mapTo(navigation, from->rect().center());
            WindowPointer(navigation->windowHandle(), by).drag(at, QPoint(0, 100));
            // A drag that starts on Cancel must not close the panel. The assert is fatal because
            // the lines after it use the panel.
            ASSERT_EQ(screen->cameraPanel(), panel);
            EXPECT_EQ(panel->pos(), start + QPoint(0, 100));
            // Had the drag from the torch button counted as a tap, its title would now be OFF.
            EXPECT_TRUE(panelButton(QStringLiteral("ON")));
            panel->move(start);
        }
    }
    QPushButton* cancel = panelButton(QStringLiteral("Cancel"));
    WindowPointer(navigation->windowHandle(), By::Finger)
        .tap(cancel->mapTo(navigation, cancel->rect().center()));
    EXPECT_FALSE(screen->cameraPanel());
}

TEST_F(IdentifierSettings, BackReturnsToTheMainSettingsScreen) {
    // Set to true first, so that the false found at the end can only come from going back.
    globe()->isGotoContentView = true;
    screen->backAction();
    QCoreApplication::processEvents();
    EXPECT_TRUE(mainScreen());
    EXPECT_FALSE(globe()->isGotoContentView);
}

} // namespace
