/*
 * These tests walk through the GPS settings screen and its accuracy list as a user would, starting
 * from the main settings screen. The two switches act on the shared globe() values at once, while
 * intervals, URL and switch states reach the property file when the screen is left. Opening the
 * screen reads stored values, so a test prepares both the file and globe() before open(). The
 * later tests cover the way back through the navigation stack and the layout with the keyboard or
 * after a rotation.
 */
#include "FileFixtures.h"
#include "FileSizeLimit.h"
#include "SettingsFixture.h"
#include "ShownInWindow.h"

#include "controls/GroupedTable.h"
#include "controls/ScrollView.h"
#include "controls/SettingSwitch.h"
#include "controls/SettingTableCell.h"
#include "core/NotificationCenter.h"
#include "platform/KeyboardNotifications.h"
#include "settings/GPSAccuracyViewController.h"
#include "settings/GPSSettingViewController.h"

#include <QLabel>
#include <QLineEdit>
#include <QTest>

namespace {

using Screen = GPSSettingViewController;

// Starts with both switches off and the same intervals and URL in the file and in globe(), so a
// later difference comes from the test itself.
class GpsSettings : public SettingsTest {
protected:
    void SetUp() override {
        SettingsTest::SetUp();
        Globe* g = globe();
        g->isAutoSentGps = false;
        g->isNeedSendGpsByUrl = false;
        g->updateGPSTime = 30;
        g->sendGPSTime = 30;
        g->gpsRequestUrl = QStringLiteral("old.do");
        // Set so that the first test can show that opening the GPS screen clears it.
        g->isSettingComm = true;
        write("GPS_InterTime", "30");
        write("GPS_SendTime", "30:30");
        write("GPS_RequestUrl", "old.do");
        // The list spells this name "AccuracyBest"; the lower-case form checks that the current
        // entry is found regardless of case.
        write("gps_accuracy_curent", "accuracybest");
    }

    // Takes the real path over the main settings screen, which leave() later returns to. The
    // result goes into a member because the fatal checks of GoogleTest need a function returning
    // void.
    void open() {
        controller->menuSetting();
        QCoreApplication::processEvents();
        ASSERT_TRUE(mainScreen());
        mainScreen()->settingTable()->selectRow(0, SettingMainController::gps);
        QCoreApplication::processEvents();
        screen = qobject_cast<Screen*>(top());
        ASSERT_TRUE(screen);
    }
    // Leaves the GPS screen for the main settings screen, which stays.
    void leave() {
        screen->backAction();
        QCoreApplication::processEvents();
    }

    static void write(const char* key, const QString& value) {
        RWFile::getInstance()->writePropertiesToFile(QString::fromLatin1(key), value);
    }
    static QString stored(const char* key) {
        return RWFile::getInstance()->readSiglePropertiesFromFile(QString::fromLatin1(key)).toString();
    }
    SettingSwitch* switchOf(int tag) const { return qobject_cast<SettingSwitch*>(screen->viewWithTag(tag)); }
    // Puts text into a field without touching it; the screen reads it when it is left. A missing
    // row is reported with its tag.
    void type(int tag, const QString& text) const {
        QLineEdit* field = screen->field(tag);
        ASSERT_TRUE(field) << tag;
        field->setText(text);
    }
    // Sends a mouse event instead of calling a handler, so a disabled widget ignores it as it
    // would a user's tap.
    void click(QWidget* widget) const {
        QTest::mouseClick(widget, Qt::LeftButton, {}, widget->rect().center());
        QCoreApplication::processEvents();
    }

    Screen* screen = nullptr;
};

TEST_F(GpsSettings, TheSendSwitchShowsTheSendRowsAndBothSwitchesActAtOnce) {
    open();
    EXPECT_EQ(globe()->gpsSettingViewController.get(), screen);
    EXPECT_TRUE(globe()->isGPSSetting);
    EXPECT_FALSE(globe()->isSettingComm);
    EXPECT_FALSE(screen->field(Screen::sendTimeTag));
    EXPECT_FALSE(screen->field(Screen::urlTag));
    EXPECT_EQ(screen->field(Screen::updateTimeTag)->text(), "30");
    EXPECT_EQ(screen->accuracyValueLabel()->text(), "accuracybest");

    // The switch is looked up again for each click because switching rebuilds the table.
    click(switchOf(Screen::sendSwitchTag));
    EXPECT_TRUE(globe()->isAutoSentGps);
    EXPECT_EQ(screen->section0cnt, 3);
    EXPECT_EQ(screen->field(Screen::sendTimeTag)->text(), "30");
    EXPECT_EQ(screen->field(Screen::urlTag)->text(), "old.do");
    EXPECT_EQ(screen->settingScrollView()->contentSize().height(), globe()->screenHight + Screen::scrollRoom);

    // Both texts are typed before the send rows disappear. The update interval has to survive one
    // rebuild, and the URL also the time during which its row does not exist.
    type(Screen::updateTimeTag, QStringLiteral("45"));
    type(Screen::urlTag, QStringLiteral("typed.do"));
    click(switchOf(Screen::sendSwitchTag));
    EXPECT_FALSE(globe()->isAutoSentGps);
    EXPECT_FALSE(screen->field(Screen::urlTag));
    EXPECT_EQ(screen->field(Screen::updateTimeTag)->text(), "45") << "a rebuilt table keeps what was typed";
    click(switchOf(Screen::sendSwitchTag));
    EXPECT_EQ(screen->field(Screen::urlTag)->text(), "typed.do");

    click(switchOf(Screen::submitSwitchTag));
    EXPECT_TRUE(globe()->isNeedSendGpsByUrl);
    EXPECT_EQ(stored("GPS_AppendInUrlStatus"), "0") << "stored only on leaving";
}

TEST_F(GpsSettings, TheSendRowShowsTheStoredSendInterval) {
    // The send row exists only while sending is on.
    globe()->isAutoSentGps = true;
    for (const auto& [storedValue, shown] : {std::pair{"120:30", "120"}, {"45", "45"}, {"", ""}}) {
        // The stored text is the send interval, a colon and the update interval. The part before
        // the colon is shown, so "120:30" gives "120"; a text without a colon is shown whole.
        write("GPS_SendTime", QString::fromLatin1(storedValue));
        open();
        EXPECT_EQ(screen->field(Screen::sendTimeTag)->text(), shown) << storedValue;
        popToPage();
    }
}

TEST_F(GpsSettings, UpdateFieldAndAccuracyRowTakeTouchesOnlyWhileASwitchIsOn) {
    open();
    QWidget* accuracyRow = screen->settingTable()->cellForRow(Screen::accuracySection, 0);
    // With both switches off the row opens nothing, so the GPS screen must still be on top.
    click(accuracyRow);
    EXPECT_EQ(top(), screen);
    click(screen->field(Screen::updateTimeTag));
    EXPECT_FALSE(screen->field(Screen::updateTimeTag)->hasFocus());

    click(switchOf(Screen::submitSwitchTag));
    click(screen->field(Screen::updateTimeTag));
    EXPECT_TRUE(screen->field(Screen::updateTimeTag)->hasFocus());
    // The row is fetched again rather than reusing accuracyRow, since the click on the switch may
    // have replaced the cells.
    click(screen->settingTable()->cellForRow(Screen::accuracySection, 0));
    EXPECT_TRUE(qobject_cast<GPSAccuracyViewController*>(top()));
}

// Rows that take no touches do not look as if they would.
TEST_F(GpsSettings, UpdateFieldAndAccuracyRowLookOffWhileTheyTakeNoTouches) {
    open();
    // Takes pictures of the two rows, so the comparisons cover everything drawn in them and not
    // just a single property.
    const auto rows = [this] {
        QList<QImage> looks;
        for (const int section : {int(Screen::updateSection), int(Screen::accuracySection)})
            looks << screen->settingTable()->cellForRow(section, 0)->grab().toImage();
        return looks;
    };
    // How dark the darkest ink of a row's title is.
    const auto titleInk = [this](int section) {
        const auto* cell = qobject_cast<SettingTableCell*>(screen->settingTable()->cellForRow(section, 0));
        const QImage title = cell->textLabel()->grab().toImage();
        // Holds the lowest lightness found so far, from 1 for white down to 0 for black. A higher
        // result therefore means a paler title.
        float lightest = 1;
        for (int y = 0; y < title.height(); ++y)
            for (int x = 0; x < title.width(); ++x)
                lightest = std::min(lightest, title.pixelColor(x, y).lightnessF());
        return lightest;
    };
    // Both looks are captured before the switch is clicked, as the same rows are drawn differently
    // afterwards.
    const QList<QImage> off = rows();
    const float offInk = titleInk(Screen::updateSection);
    click(switchOf(Screen::submitSwitchTag));
    const QList<QImage> on = rows();
    for (int row = 0; row < 2; ++row)
        EXPECT_NE(off[row], on[row]) << "row " << row << " looks as it does when it takes touches";
    // The margin of 0.3 on a scale from 0 to 1 asks for a clear difference, not just one in the
    // smoothing of the letters.
    EXPECT_GT(offInk, titleInk(Screen::updateSection) + 0.3) << "the title is dimmed";
    click(switchOf(Screen::submitSwitchTag));
    // Switching off again must bring back the very same pixels.
    EXPECT_EQ(rows(), off);
    for (const int section : {int(Screen::updateSection), int(Screen::accuracySection)})
        EXPECT_FALSE(screen->settingTable()->cellForRow(section, 0)->isEnabled()) << section;
}

// The two typed texts, followed by what leaving makes of them: the stored texts, the seconds in
// use, the change flags and the texts the fields then show.
struct IntervalCase {
    const char* update;
    const char* send;
    const char* interTime;
    const char* sendTime;
    int updateSeconds;
    int sendSeconds;
    bool updateChanged;
    bool sendChanged;
    const char* updateShown;
    const char* sendShown;
};

// In use and stored before: 30 s each, "GPS_InterTime" "30", "GPS_SendTime" "30:30".
constexpr IntervalCase intervalCases[] = {
    {"2", "7200", "5", "3600:5", 5, 3600, true, true, "5", "3600"},
    {"60", "60", "60", "60:60", 60, 60, true, true, "60", "60"},
    {"30", "30", "30", "30:30", 30, 30, false, false, "30", "30"},
    {"0030", "0045", "0030", "45:30", 30, 45, false, true, "0030", "0045"},
    {"1a", "1a", "30", "60:60", 60, 60, true, true, "1a", "1a"},
    {"", "", "30", "30:30", 30, 30, false, false, "", ""},
    {"", "7200", "30", "3600:30", 30, 3600, false, true, "", "3600"},
    {"99999999999", "99999999999", "3600", "3600:3600", 3600, 3600, true, true, "3600", "3600"},
    {"4294967301", "-5", "3600", "60:3600", 3600, 60, true, true, "3600", "-5"},
};

// Numbers are kept within limits: "2" is raised to 5 and "7200" lowered to 3600, in the fields
// too. An empty text keeps the interval in use. "1a" puts 60 in use but leaves "GPS_InterTime" at
// "30". "0030" is stored there as typed, whereas the send interval is stored as a number, "0045"
// giving "45:30". 4294967301 is 2^32 + 5 and must give 3600, not wrap round to 5.
TEST_F(GpsSettings, LeavingStoresTheIntervalsKeptInRange) {
    for (const IntervalCase& c : intervalCases) {
        SCOPED_TRACE(std::string(c.update) + " / " + c.send);
        // Leaving changes the values in use, the flags and the file, so all of them are put back
        // before each case.
        Globe* g = globe();
        g->isAutoSentGps = true;
        g->updateGPSTime = 30;
        g->sendGPSTime = 30;
        g->isGpsUpdateTimeChanged = false;
        g->isGpsSendTimeChanged = false;
        write("GPS_InterTime", "30");
        write("GPS_SendTime", "30:30");
        open();
        type(Screen::updateTimeTag, QString::fromLatin1(c.update));
        type(Screen::sendTimeTag, QString::fromLatin1(c.send));
        // The fields are looked up while the screen is open because their corrected texts are read
        // after leave().
        QLineEdit* update = screen->field(Screen::updateTimeTag);
        QLineEdit* send = screen->field(Screen::sendTimeTag);
        leave();
        EXPECT_EQ(stored("GPS_InterTime"), c.interTime);
        EXPECT_EQ(stored("GPS_SendTime"), c.sendTime);
        EXPECT_EQ(g->updateGPSTime.load(), c.updateSeconds);
        EXPECT_EQ(g->sendGPSTime.load(), c.sendSeconds);
        EXPECT_EQ(g->isGpsUpdateTimeChanged.load(), c.updateChanged);
        EXPECT_EQ(g->isGpsSendTimeChanged.load(), c.sendChanged);
        EXPECT_EQ(update->text(), c.updateShown);
        EXPECT_EQ(send->text(), c.sendShown);
        popToPage();
    }
}

// While sending is off, the typed URL and send interval are dropped and the old ones stay both
// stored and in use. While it is on, even an empty URL replaces the old one. The state of the
// other switch is stored in either case.
TEST_F(GpsSettings, LeavingStoresTheSwitchesAndTheUrlOnlyWhileSending) {
    const QString longUrl = QString(10000, QLatin1Char('u'));
    struct {
        bool sending;
        bool inRequests;
        QString url;
        const char* status;
        const char* append;
        QString storedUrl;
        const char* sendTime;
    } cases[] = {
        {false, false, QStringLiteral("new.do"), "0", "0", QStringLiteral("old.do"), "30:30"},
        {false, true, QStringLiteral("new.do"), "0", "1", QStringLiteral("old.do"), "30:30"},
        {true, false, QString(), "1", "0", QString(), "45:30"},
        {true, true, longUrl, "1", "1", longUrl, "45:30"},
    };
    for (const auto& c : cases) {
        // Gives 0 to 3, the index of the case in the table.
        SCOPED_TRACE(c.sending * 2 + c.inRequests);
        write("GPS_RequestUrl", "old.do");
        write("GPS_SendTime", "30:30");
        globe()->gpsRequestUrl = QStringLiteral("old.do");
        // Sending starts switched on so that the URL and send rows exist to type into; cases
        // without sending switch it off only after typing.
        globe()->isAutoSentGps = true;
        globe()->isNeedSendGpsByUrl = false;
        globe()->sendGPSTime = 30;
        open();
        type(Screen::urlTag, c.url);
        type(Screen::sendTimeTag, QStringLiteral("45"));
        if (!c.sending)
            click(switchOf(Screen::sendSwitchTag));
        if (c.inRequests)
            click(switchOf(Screen::submitSwitchTag));
        leave();
        EXPECT_EQ(stored("GPS_SendServiceStatus"), c.status);
        EXPECT_EQ(stored("GPS_AppendInUrlStatus"), c.append);
        EXPECT_EQ(stored("GPS_RequestUrl"), c.storedUrl);
        EXPECT_EQ(globe()->gpsRequestUrl.get(), c.storedUrl);
        EXPECT_EQ(stored("GPS_SendTime"), c.sendTime);
        EXPECT_EQ(globe()->isAutoSentGps.load(), c.sending);
        EXPECT_EQ(globe()->isNeedSendGpsByUrl.load(), c.inRequests);
        popToPage();
    }
}

// Settings the file does not take are not used either: reports go as the stored settings say, the
// screen opened again shows them, and leaving once there is room stores what is typed then.
TEST_F(GpsSettings, SettingsTheDiskRefusesAreNotUsed) {
    // The whole file is kept for comparison, so a partly written one would be noticed as well as a
    // changed value.
    const QByteArray kept = readFileBytes(RWFile::configPath());
    // The send switch comes first because it creates the URL and send interval rows that are
    // filled in afterwards.
    const auto change = [&] {
        open();
        click(switchOf(Screen::sendSwitchTag));
        click(switchOf(Screen::submitSwitchTag));
        type(Screen::urlTag, QStringLiteral("new.do"));
        type(Screen::updateTimeTag, QStringLiteral("90"));
        type(Screen::sendTimeTag, QStringLiteral("120"));
    };
    change();
    {
        // The limit covers leave() alone, so the store made there fails and the next one has room
        // again.
        const FileSizeLimit fullDisk(1);
        leave();
    }
    EXPECT_EQ(readFileBytes(RWFile::configPath()), kept);
    Globe* g = globe();
    // The switches had already acted on these values when clicked, so leaving must take them back
    // after the failed write.
    EXPECT_FALSE(g->isAutoSentGps);
    EXPECT_FALSE(g->isNeedSendGpsByUrl);
    EXPECT_EQ(g->gpsRequestUrl.get(), "old.do");
    EXPECT_EQ(g->updateGPSTime.load(), 30);
    EXPECT_EQ(g->sendGPSTime.load(), 30);
    popToPage();
    open();
    EXPECT_FALSE(switchOf(Screen::sendSwitchTag)->isChecked()) << "the screen shows what is stored";
    popToPage();

    // Both switches are off again here, so the same clicks turn them on once more.
    change();
    leave();
    EXPECT_EQ(stored("GPS_SendServiceStatus"), "1");
    EXPECT_EQ(stored("GPS_RequestUrl"), "new.do");
    EXPECT_EQ(stored("GPS_SendTime"), "120:90");
    EXPECT_TRUE(g->isAutoSentGps);
    EXPECT_EQ(g->gpsRequestUrl.get(), "new.do");
    EXPECT_EQ(g->sendGPSTime.load(), 120);
}

TEST_F(GpsSettings, TheAccuracyListChecksTheCurrentNameAndStoresTheChoice) {
    // The accuracy row takes touches only while a switch is on.
    globe()->isNeedSendGpsByUrl = true;
    open();
    screen->settingTable()->selectRow(Screen::accuracySection, 0);
    QCoreApplication::processEvents();
    auto* list = qobject_cast<GPSAccuracyViewController*>(top());
    ASSERT_TRUE(list);
    // Collects all checked rows, so a second check mark would fail the comparison as surely as a
    // missing one.
    QStringList checked;
    for (int row = 0; row < list->numberOfRows(0); ++row) {
        auto* cell = qobject_cast<SettingTableCell*>(list->settingTable()->cellForRow(0, row));
        if (cell->isChecked())
            checked.append(cell->textLabel()->text());
    }
    EXPECT_EQ(list->numberOfRows(0), 5);
    EXPECT_EQ(checked, QStringList{"AccuracyBest"});

    // Row 3 is "1000". Choosing it stores the name, puts it in use, updates the label of the GPS
    // screen and closes the list, with no further step by the user.
    list->didSelectRow(0, 3);
    QCoreApplication::processEvents();
    EXPECT_EQ(top(), screen);
    EXPECT_EQ(stored("gps_accuracy_curent"), "1000");
    EXPECT_EQ(globe()->gpsAccuracy.get(), "1000");
    EXPECT_EQ(screen->accuracyValueLabel()->text(), "1000");
    // The list returns to another settings screen and not to the page, so this flag stays off.
    EXPECT_FALSE(globe()->isGotoContentView);
}

TEST_F(GpsSettings, AShortAccuracyListShowsItsEntriesOnly) {
    for (const QStringList& names : {QStringList{"10", "100"}, QStringList{}}) {
        auto* list = new GPSAccuracyViewController;
        // The names are set before the push, so the table is built from them.
        list->setDataArray(names);
        navigation->pushViewController(list, false);
        QCoreApplication::processEvents();
        EXPECT_EQ(list->numberOfRows(0), names.size());
        // The count is also the first index past the end. For the empty list that is row 0, so
        // even the first row must have no cell.
        EXPECT_FALSE(list->settingTable()->cellForRow(0, int(names.size())));
        list->didSelectRow(0, int(names.size()));
        EXPECT_EQ(top(), list) << "a row past the list chooses nothing";
        popToPage();
    }
}

TEST_F(GpsSettings, BackAndTheAccuracyChoiceReturnOnePositionFurtherOverTheBatchScreen) {
    globe()->isNeedSendGpsByUrl = true;
    // A plain widget is enough for the batch screen, since it only has to take up a position in
    // the stack; the flag below tells the settings screens that it is there.
    auto* batch = new QWidget;
    navigation->pushViewController(batch, false);
    globe()->isInBatchSendController = true;
    open();
    screen->settingTable()->selectRow(Screen::accuracySection, 0);
    QCoreApplication::processEvents();
    auto* list = qobject_cast<GPSAccuracyViewController*>(top());
    ASSERT_TRUE(list);
    list->didSelectRow(0, 1);
    QCoreApplication::processEvents();
    EXPECT_EQ(top(), screen);
    screen->backAction();
    QCoreApplication::processEvents();
    EXPECT_TRUE(qobject_cast<SettingMainController*>(top()));
    // The page is at 0 and the batch screen at 1, so the main settings screen must be at 2. Going
    // back to a fixed position without counting the batch screen would end one too low.
    EXPECT_EQ(navigation->viewControllers().indexOf(top()), 2);
    // globe() is shared, so the flag is cleared for whatever runs next.
    globe()->isInBatchSendController = false;
}

TEST_F(GpsSettings, EditingGrowsTheScrollAreaByTheKeyboard) {
    globe()->isNeedSendGpsByUrl = true;
    open();
    const int screenHeight = globe()->screenHight;
    const auto contentHeight = [&] { return int(screen->settingScrollView()->contentSize().height()); };
    // The height is set before the field gets the focus because the scroll area is enlarged at
    // that moment.
    globe()->mKeyBoardHeight = 200;
    screen->field(Screen::updateTimeTag)->setFocus();
    EXPECT_EQ(contentHeight(), screenHeight + Screen::editingRoom + 200);

    // The page controller's keyboard handling grows the screen by the height it takes over.
    controller->addKeyboardObservers();
    // Setting the height to 0 removes the result of the first part, so the next check can pass
    // only if the notification sets it anew.
    screen->settingScrollView()->setContentSize(QSizeF(375, 0));
    NotificationCenter::defaultCenter().post(KeyboardNotifications::keyboardWillShow, {},
                                             {{KeyboardNotifications::keyboardHeightKey, 260}});
    QCoreApplication::processEvents();
    // The expected value uses the height the handler has left in globe(), not the 260 that was
    // posted.
    EXPECT_EQ(contentHeight(), screenHeight + Screen::editingRoom + int(globe()->mKeyBoardHeight));

    // A tap outside ends editing: the field loses the focus and the room for the keyboard goes,
    // leaving just the ordinary scroll room.
    screen->handleSingleTap();
    EXPECT_FALSE(screen->field(Screen::updateTimeTag)->hasFocus());
    EXPECT_EQ(contentHeight(), screenHeight + Screen::scrollRoom);
}

// The update interval tapped upright and turned with the window stays above the keyboard in
// landscape: the table it lies in scrolls of its own, inside the screen's scroll area.
TEST_F(GpsSettings, TheEditedFieldOfATurnedScreenShowsAboveTheKeyboard) {
    constexpr int keyboardHeight = 216;
    open();
    // Turning sending on lets the update field take touches and adds the send rows to the table.
    click(switchOf(Screen::sendSwitchTag));
    QLineEdit* update = screen->field(Screen::updateTimeTag);
    ASSERT_TRUE(update);
    click(update);
    ASSERT_TRUE(update->hasFocus());
    // The window is resized as well as the screen being told, so that the positions measured later
    // are those of the turned window.
    navigation->resize(667, 375);
    screen->viewWillTransitionToSize(QSize(667, 375));

    // The page controller's keyboard handling, once the keyboard has taken its place in landscape.
    Notification shown{KeyboardNotifications::keyboardDidShow, {}, {}};
    shown.userInfo.insert(KeyboardNotifications::keyboardHeightKey, keyboardHeight);
    controller->keyboardDidedShow(shown);
    // The keyboard covers the lowest 216 of 375 pixels, so its top is at 159 and the whole field
    // has to lie above that.
    const QRect keyboard(0, 375 - keyboardHeight, 667, keyboardHeight);
    screen->showEditedField(keyboard);
    EXPECT_TRUE(wholeAbove(update, keyboard.top())) << shownInWindow(update).y();
    // Moves the cursor behind "30", so that the typed digit gives "305" wherever the click had put
    // it. The result also shows that the field can still be edited after the turn.
    QTest::keyClick(update, Qt::Key_End);
    QTest::keyClicks(update, QStringLiteral("5"));
    EXPECT_EQ(update->text(), QStringLiteral("305"));
}

// Turning there and back checks that the widths follow the size passed in and that the table does
// not keep its landscape width.
TEST_F(GpsSettings, ARotationLaysTheScreenOutForTheNewSize) {
    open();
    screen->viewWillTransitionToSize(QSize(667, 375));
    EXPECT_EQ(screen->settingScrollView()->width(), 667);
    EXPECT_EQ(screen->settingTable()->width(), 667);
    screen->viewWillTransitionToSize(QSize(375, 667));
    EXPECT_EQ(screen->settingTable()->width(), 375);
}

} // namespace
