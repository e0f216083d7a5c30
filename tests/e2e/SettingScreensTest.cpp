/*
 * Drives the settings screens end to end: a terminal loads a page from a local server, a page
 * button opens the settings, and the tests work the identifiers and GPS screens through their
 * widgets. SettingScreens prepares the pages, a picture folder standing in for the camera, and the
 * walk to a screen and back; TurnedCameraPanel adds window sizes as parameters. Results are
 * checked where they end up: in Globe, the stored properties, the keychain item and the keys of
 * the requests received. Globe is shared, so the fields a test depends on are set before the
 * terminal starts.
 */
#include "BarcodePictures.h"
#include "LogCapture.h"
#include "ServedTerminal.h"
#include "WindowPointer.h"

#include "controls/Button.h"
#include "controls/GroupedTable.h"
#include "controls/NavigationBar.h"
#include "controls/SettingSwitch.h"
#include "controls/SettingTableCell.h"
#include "core/Globe.h"
#include "platform/CameraFrameSource.h"
#include "platform/KeychainItemStore.h"
#include "settings/GPSSettingViewController.h"
#include "settings/SettingMainController.h"
#include "settings/SettingUISIViewController.h"

#include <QLineEdit>
#include <QPushButton>
#include <QTest>

namespace {

// The opening page: a button of kind 97 that opens the settings and one of kind 1 asking for "next".
QByteArray settingsAndRequestPage() {
    XMLEntity header;
    header.bitmap = 1;
    return PageStreamBuilder()
        .header(header)
        .add(pageButton(QStringLiteral("Settings"), 97, QString(), 3))
        .add(pageButton(QStringLiteral("Next"), 1, QStringLiteral("next"), 6))
        .data();
}

class SettingScreens : public ServedTerminal {
protected:
    void SetUp() override {
        Globe* globe = Globe::getInstall();
        globe->isCommit = false;
        globe->hasMessage = false;
        globe->isUIHasPrefix = false;
        ASSERT_TRUE(pictures.isValid());
        CameraFrameSource::usePictureFolder(pictures.path());
        // Both names serve the same page, so the answer to "next" has a Next button again and a
        // test can press it in each pass of a loop.
        write(QStringLiteral("index"), settingsAndRequestPage());
        write(QStringLiteral("next"), settingsAndRequestPage());
    }
    // Replaces the folder set in SetUp while the temporary directory still exists, since members
    // are destroyed only after TearDown.
    void TearDown() override { CameraFrameSource::usePictureFolder(QString()); }

    QWidget* top() const { return delegate.navi()->topViewController(); }
    // Runs the queued events once after the click, so callers can check what leaving the screen
    // has done.
    void back() const {
        delegate.navi()->navigationBar()->leftButton()->click();
        QCoreApplication::processEvents();
    }
    // Searches anew at each call, so it can be polled while a page loads; null means that the
    // button is not there yet.
    Button* pageButtonTitled(const QString& title) const {
        for (Button* button : controller->findChildren<Button*>())
            if (button->text() == title)
                return button;
        return nullptr;
    }
    // From the started page into the settings screen of the main screen's row.
    template <class Screen> Screen* openSettings(int row) {
        // Waits at each step, because the page comes from the server and the screens open in turn.
        // The result is null if a step times out or the row opens a screen of another type, so
        // callers assert it before use.
        startTerminal();
        if (!waitUntil([&] { return pageButtonTitled(QStringLiteral("Settings")) != nullptr; }))
            return nullptr;
        pageButtonTitled(QStringLiteral("Settings"))->click();
        if (!waitUntil([&] { return qobject_cast<SettingMainController*>(top()) != nullptr; }))
            return nullptr;
        qobject_cast<SettingMainController*>(top())->settingTable()->selectRow(0, row);
        waitUntil([&] { return qobject_cast<Screen*>(top()) != nullptr; });
        return qobject_cast<Screen*>(top());
    }
    // Toggles from whatever state the switch has, so the caller must know the starting state. The
    // assertion leaves only this function: a missing switch marks the test failed, but the caller
    // goes on.
    static void flip(QWidget* cell, int tag) {
        auto* toggle = qobject_cast<SettingSwitch*>(GroupedTable::viewWithTag(cell, tag));
        ASSERT_TRUE(toggle);
        QTest::mouseClick(toggle, Qt::LeftButton);
        QCoreApplication::processEvents();
    }
    // Reads back through RWFile, so the tests compare what was stored and not what a field
    // displays.
    static QString stored(const char* key) {
        return RWFile::getInstance()->readSiglePropertiesFromFile(QString::fromLatin1(key)).toString();
    }

    // GoogleTest builds a new fixture for each test, so no test's camera sees another's pictures.
    QTemporaryDir pictures;
};

// Follows one value from a barcode picture through the camera into the text field, by Save into
// Globe and the keychain item, and on into the _ui key of the requests.
TEST_F(SettingScreens, AScannedAndSavedUIGoesIntoTheNextRequests) {
    ASSERT_TRUE(BarcodePictures::code128(QStringLiteral("TERM-0042")).save(pictures.filePath("ui.png")));
    Globe* globe = Globe::getInstall();
    auto* screen = openSettings<SettingUISIViewController>(SettingMainController::identifiers);
    ASSERT_TRUE(screen);
    flip(screen->settingTable()->cellForRow(SettingUISIViewController::uiSection, 0),
         SettingTableCell::uiSwitchTag);
    screen->openCaremaBt->click();
    ASSERT_TRUE(waitUntil([&] { return screen->uiValue->text() == QLatin1String("TERM-0042"); }));
    screen->saveBt->click();
    EXPECT_EQ(globe->ui.get(), "TERM-0042");
    // The first step back reaches the main settings screen, the second the page.
    back();
    back();
    ASSERT_EQ(top(), controller);
    // A missing keychain item becomes an empty string here, so it shows up as an ordinary
    // mismatch.
    EXPECT_EQ(KeychainItemStore(QStringLiteral("TarvoBrowserForIphoneUUID")).valueData().value_or(QString()),
              QStringLiteral("TERM-0042"));
    // The next page is the same page again, with its button to press once more.
    QPointer<Button> pressed;
    // The first pass must send TERM-0042, the second PX- joined to it, PX-TERM-0042. Changing
    // Globe between the passes has to be enough, without a restart.
    for (const bool withPrefix : {false, true}) {
        globe->isUIHasPrefix = withPrefix;
        globe->uiPrefixValue = withPrefix ? QStringLiteral("PX-") : QString();
        const qsizetype before = server.requests().size();
        ASSERT_TRUE(waitUntil([&] {
            Button* next = pageButtonTitled(QStringLiteral("Next"));
            // The button pressed in the last pass may still be on screen while its answer loads,
            // so only a different button with no commit under way counts as the new page. The
            // QPointer turns null if the old button is deleted, so a dead address is never
            // compared.
            return next && next != pressed && !globe->isCommit;
        }));
        pressed = pageButtonTitled(QStringLiteral("Next"));
        pressed->click();
        ASSERT_TRUE(waitUntil([&] { return server.requests().size() > before; }));
        const QJsonObject keys = server.requests().last()["keys"].toObject();
        EXPECT_EQ(keys["_ui"].toString(), withPrefix ? "PX-TERM-0042" : "TERM-0042");
    }
}

// Types values outside the ranges and expects the nearest limits: 7200 comes back as 3600 and 2 as
// 5. They are checked only after leaving the screen.
TEST_F(SettingScreens, GpsSettingsAreKeptInRangeStoredAndStartTheSendTimer) {
    Globe* globe = Globe::getInstall();
    // The flip below only toggles, and the expected status of 1 relies on sending being off
    // beforehand.
    globe->isAutoSentGps = false;
    globe->isStartedSendGPS = false;
    auto* screen = openSettings<GPSSettingViewController>(SettingMainController::gps);
    ASSERT_TRUE(screen);
    flip(screen->settingTable()->cellForRow(GPSSettingViewController::sendSection, 0),
         GPSSettingViewController::sendSwitchTag);
    ASSERT_TRUE(screen->field(GPSSettingViewController::sendTimeTag));
    screen->field(GPSSettingViewController::sendTimeTag)->setText(QStringLiteral("7200"));
    screen->field(GPSSettingViewController::urlTag)->setText(QStringLiteral("gps.do"));
    screen->field(GPSSettingViewController::updateTimeTag)->setText(QStringLiteral("2"));
    // The capture starts before Back, so that a line logged while leaving the screen is counted.
    LogCapture log("tarvo.devices");
    back();
    back();
    ASSERT_EQ(top(), controller);
    EXPECT_EQ(stored("GPS_SendServiceStatus"), "1");
    EXPECT_EQ(stored("GPS_RequestUrl"), "gps.do");
    EXPECT_EQ(stored("GPS_InterTime"), "5");
    EXPECT_EQ(stored("GPS_SendTime"), "3600:5");
    // The running value in Globe must be limited too, not just the stored text.
    EXPECT_EQ(globe->sendGPSTime.load(), 3600);
    // The GPS service runs its send timer, or its stand-in says it was asked to.
    EXPECT_TRUE(globe->gpsSendTimer.get() || log.count(QStringLiteral("send positions")) == 1);
}

// The window the identifiers screen's camera panel opens in, and the window it is turned to.
struct PanelTurn {
    QSize opened;
    QSize turned;
};

// GoogleTest finds this by argument-dependent lookup and prints, for example, "375x667 to 667x375"
// for a parameter in place of its raw bytes.
void PrintTo(const PanelTurn& turn, std::ostream* out) {
    *out << turn.opened.width() << "x" << turn.opened.height() << " to " << turn.turned.width() << "x"
         << turn.turned.height();
}

class TurnedCameraPanel : public SettingScreens, public ::testing::WithParamInterface<PanelTurn> {
protected:
    // Whether the panel lies across the window under the bar, a quarter of it high, the picture
    // filling it and its buttons at its foot, Cancel at the left and the torch at the right.
    static bool laidOutFor(const SettingUISIViewController* screen, QSize window) {
        const QWidget* panel = screen->cameraPanel();
        // The division drops the fraction: a window of 375 by 667 wants a panel 375 wide and 166
        // high, one of 667 by 375 a panel 667 wide and 93 high.
        const QRect frame(0, SettingUISIViewController::panelTop, window.width(), window.height() / 4);
        // The null checks come before the uses. The reader's geometry is in the panel's
        // coordinates, hence the comparison with rect(), which starts at 0,0.
        if (!panel || panel->geometry() != frame || !screen->reader() ||
            screen->reader()->geometry() != panel->rect())
            return false;
        const QList<QPushButton*> buttons = panel->findChildren<QPushButton*>();
        const auto torch = std::find_if(buttons.cbegin(), buttons.cend(), [](const QPushButton* button) {
            return button->text() == QLatin1String("ON");
        });
        // x() is the torch's left edge, so the distance measured runs from that edge to the
        // panel's right side.
        if (torch == buttons.cend() ||
            panel->width() - (*torch)->x() != SettingUISIViewController::torchFromRight)
            return false;
        return buttons.size() == 2 &&
               std::all_of(buttons.cbegin(), buttons.cend(), [&](const QPushButton* button) {
                   // QRect::bottom() is top + height - 1, so a button flush with the foot of a
                   // panel 166 high has its bottom at 165.
                   return panel->rect().contains(button->geometry()) &&
                          button->geometry().bottom() == panel->height() - 1;
               });
    }
};

// Each shape also appears turned as a starting shape, so the panel is opened in both upright and
// wide windows.
const PanelTurn panelTurns[] = {
    {{375, 667}, {667, 375}},
    {{667, 375}, {375, 667}},
    {{800, 1280}, {1280, 800}},
    {{1280, 800}, {800, 1280}},
};

// The panel opened in a window of one shape lays itself out for the window turned, and turned back;
// its Cancel closes it.
TEST_P(TurnedCameraPanel, TheCameraPanelLaysItselfOutForTheTurnedWindow) {
    const PanelTurn& turn = GetParam();
    auto* screen = openSettings<SettingUISIViewController>(SettingMainController::identifiers);
    ASSERT_TRUE(screen);
    QWidget* window = screen->window();
    window->resize(turn.opened);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window));
    flip(screen->settingTable()->cellForRow(SettingUISIViewController::uiSection, 0),
         SettingTableCell::uiSwitchTag);
    // The panel's layout is asserted right after it opens, so the screen must have taken the
    // window's new width first.
    ASSERT_TRUE(waitUntil(
        [&] { return screen->openCaremaBt->isVisible() && screen->width() == turn.opened.width(); }));
    screen->openCaremaBt->click();
    ASSERT_TRUE(laidOutFor(screen, turn.opened));

    // Turning back and then over again catches a layout that follows only the first change.
    for (const QSize& size : {turn.turned, turn.opened, turn.turned}) {
        window->resize(size);
        EXPECT_TRUE(waitUntil([&] { return laidOutFor(screen, size); }))
            << size.width() << "x" << size.height() << ": " << screen->cameraPanel()->width() << " by "
            << screen->cameraPanel()->height();
    }
    QPushButton* cancel = nullptr;
    for (QPushButton* button : screen->cameraPanel()->findChildren<QPushButton*>())
        if (button->text() == QLatin1String("Cancel"))
            cancel = button;
    ASSERT_TRUE(cancel);
    // The tap is given to the window at the button's position, not to the button, so the button
    // must really be reachable there.
    WindowPointer(window->windowHandle(), WindowPointer::By::Mouse)
        .tap(cancel->mapTo(window, cancel->rect().center()));
    EXPECT_TRUE(waitUntil([&] { return !screen->cameraPanel(); }));
}

// Test names must be unique and plain; no two entries share an opening size, which gives names
// such as From375x667.
INSTANTIATE_TEST_SUITE_P(Turns, TurnedCameraPanel, ::testing::ValuesIn(panelTurns), [](const auto& info) {
    const PanelTurn& turn = info.param;
    return "From" + std::to_string(turn.opened.width()) + "x" + std::to_string(turn.opened.height());
});

} // namespace
