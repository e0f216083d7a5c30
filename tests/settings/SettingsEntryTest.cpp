/*
 * Drives the ways from the page into the settings and about screens and checks what they leave on
 * the navigation stack, in posted notifications and in the shared globe() flags. The page sits at
 * the bottom of the stack, so a count of 2 means that a screen opened and 1 that none did. Strokes
 * run through draw() as a touch sequence, while the threshold test swaps in a stub matcher and
 * calls processGestureData() directly. Loops that may open a screen go back with popToPage()
 * before the next case, since the counts rely on it.
 */
#include "SettingsFixture.h"

#include "core/DataRoot.h"
#include "core/NotificationCenter.h"
#include "core/UserActivity.h"
#include "settings/AboutViewController.h"

#include <QDir>
#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QTimer>

namespace {

class SettingsEntry : public SettingsTest {};

// The screen is a class name for QObject::inherits(), so one table can name different screens
// without casts.
struct WayIn {
    const char* name;
    std::function<void()> enter;
    const char* screen;
};

// With y growing downwards, the points run right along the top, slant back to the lower left and
// run right again.
QList<QPointF> zStroke() {
    return {{40, 200}, {170, 203}, {300, 205}, {180, 310}, {60, 420}, {190, 425}, {310, 430}};
}

// The stroke must not be empty, because first() and last() need an element. The end points go to
// began and ended alone, so a two-point stroke sends no move.
void draw(SettingGestureRecognizer* recognizer, const QList<QPointF>& stroke, int fingers = 1) {
    recognizer->touchesBegan(stroke.first(), fingers);
    // For the seven points of zStroke() this sends indexes 1 to 5.
    for (qsizetype i = 1; i + 1 < stroke.size(); ++i)
        recognizer->touchesMoved(stroke[i], fingers);
    recognizer->touchesEnded(stroke.last(), fingers);
}

TEST_F(SettingsEntry, EveryWayInShowsItsScreenUnderTheNavigationBar) {
    // Comes before the loop because two of the ways in only post a notification and call nothing
    // on the controller.
    controller->addNSNotificationCenter();
    const WayIn ways[] = {
        {"menuSetting", [this] { controller->menuSetting(); }, "SettingMainController"},
        {"SETTING_WINDOW", [] { NotificationCenter::defaultCenter().post(QStringLiteral("SETTING_WINDOW")); },
         "SettingMainController"},
        {"message dialog set",
         [] { NotificationCenter::defaultCenter().post(QStringLiteral("tarvo_viewcontroller_msg_set")); },
         "SettingMainController"},
        {"alert button 2", [this] { controller->alertViewClickedButtonAtIndex(2); }, "SettingMainController"},
        {"button 97",
         [this] {
             // The button has to be on the page before buttonAt(0) can find it. Its number picks
             // the screen: 97 leads to the settings, 100 below to the about screen.
             arrive({header(), button(QStringLiteral("S"), 97)});
             controller->buttonClickAction(buttonAt(0));
         },
         "SettingMainController"},
        {"button 100",
         [this] {
             arrive({header(), button(QStringLiteral("A"), 100)});
             controller->buttonClickAction(buttonAt(0));
         },
         "AboutViewController"},
        {"drawn stroke", [this] { draw(gesture(), zStroke()); }, "SettingMainController"},
    };
    for (const WayIn& way : ways) {
        way.enter();
        QCoreApplication::processEvents();
        // Asserted, because with no screen pushed top() would still be the page and the checks
        // below would describe the wrong widget.
        ASSERT_EQ(navigation->count(), 2) << way.name;
        EXPECT_TRUE(top()->inherits(way.screen)) << way.name;
        EXPECT_FALSE(navigation->isNavigationBarHidden()) << way.name;
        const bool about = QLatin1String(way.screen) == QLatin1String("AboutViewController");
        EXPECT_EQ(navigation->navigationBar()->title(), about ? "About" : "Settings") << way.name;
        EXPECT_EQ(navigation->navigationBar()->leftButtonTitle(), about ? "‹ Back" : "Back") << way.name;
        // Takes the count back to 1 for the next way in, and shows that the bar hides again on the
        // page.
        popToPage();
        EXPECT_TRUE(navigation->isNavigationBarHidden()) << way.name;
    }
}

TEST_F(SettingsEntry, TheAboutScreenShowsTheSIAndVersionAndRestartsTheSplash) {
    globe()->si = QStringLiteral("SI-0042");
    globe()->hasSplash = true;
    int posted = 0;
    NotificationCenter::defaultCenter().addObserver(this, globe()->ALL_FILE_DOWNLOADED_SPLASH,
                                                    [&](const Notification&) { ++posted; });
    controller->aboutButton();
    auto* about = qobject_cast<AboutViewController*>(top());
    // The cast gives null for a screen of another class, and the labels are read through it next.
    ASSERT_TRUE(about);
    EXPECT_EQ(about->si->text(), "SI-0042");
    EXPECT_EQ(about->version->text(), TCPSocketClient::getInstall()->getCV());
    // Leaves through the bar's own button instead of popToPage(), so the path an operator takes is
    // the one tested.
    navigation->navigationBar()->leftButton()->click();
    QCoreApplication::processEvents();
    EXPECT_EQ(top(), controller);
    // Once as About goes, once as the page returns.
    EXPECT_EQ(posted, 2);
    NotificationCenter::defaultCenter().removeObserver(this);
}

// Returns a prepared match in place of comparing strokes, which lets a case sit exactly on a
// threshold.
struct Stub : GestureTemplateRecognizer {
    Match answer;
    Match findBestMatch() const override { return answer; }
};

// The first five fields set the scene; opens and dismisses are the expected results.
struct ThresholdCase {
    const char* name;
    float score;
    bool gestureOn;
    bool keyboardShows;
    bool focused;
    bool opens;
    bool dismisses;
};

TEST_F(SettingsEntry, MatchesActOnlyPastTheirThresholds) {
    arrive({header(), typed(QStringLiteral("qty"), 1)});
    const ThresholdCase cases[] = {
        {"setting", 0.49f, true, false, false, true, false},
        {"setting", 0.5f, true, false, false, false, false},
        {"setting", 0.1f, false, false, false, false, false},
        {"line", 0.6f, true, true, true, false, true},
        {"line", 0.6f, false, true, true, false, true},
        {"line", 0.59f, true, true, true, false, false},
        {"line", 0.9f, true, false, true, false, false},
        {"line", 0.9f, true, true, false, false, false},
        {"setting", 0.9f, true, true, true, false, false},
    };
    for (const ThresholdCase& c : cases) {
        // A new stub per case, as setRecognizer() takes ownership; the answer is filled in before
        // the move leaves the local pointer null.
        auto stub = std::make_unique<Stub>();
        stub->answer.name = QLatin1String(c.name);
        stub->answer.score = c.score;
        gesture()->setRecognizer(std::move(stub));
        globe()->isControllByGesture = c.gestureOn;
        globe()->isKeyBoardShowed = c.keyboardShows;
        globe()->currentInput = QPointer<QWidget>(c.focused ? inputAt(0) : nullptr);
        // Set to true so that clearing it can be seen: it must fall when the settings open and
        // stay up otherwise.
        globe()->isGpsSendTimeChanged = true;
        gesture()->processGestureData();
        EXPECT_EQ(navigation->count() == 2, c.opens) << c.name << " " << c.score;
        EXPECT_EQ(globe()->isSettingComm.load(), c.opens) << c.name << " " << c.score;
        EXPECT_EQ(globe()->isGpsSendTimeChanged.load(), !c.opens) << c.name << " " << c.score;
        // The flag may be down for two reasons, a dismissal or a keyboard that never showed. For
        // "line" at 0.59 neither holds, so it must still be up.
        EXPECT_EQ(!globe()->isKeyBoardShowed, c.dismisses || !c.keyboardShows) << c.name << " " << c.score;
        popToPage();
    }
    // The empty input's hint plays out while its page lives.
    EXPECT_TRUE(waitUntil([] { return !globe()->isHint; }));
}

TEST_F(SettingsEntry, TwoFingersAndHintsAreIgnoredAndEveryStrokeIsActivity) {
    // The same stroke opens the settings in the tests above, so the hint alone holds it back here.
    globe()->isHint = true;
    draw(gesture(), zStroke());
    EXPECT_EQ(navigation->count(), 1);
    globe()->isHint = false;
    draw(gesture(), zStroke(), 2);
    EXPECT_EQ(navigation->count(), 1);
    // Cleared after the earlier strokes, so the value checked below can only come from the next
    // one.
    globe()->autoPowerOffStartTime = 0;
    // Two equal points make a stroke without length: it counts as activity but yields no type and
    // no screen.
    draw(gesture(), {{50, 50}, {50, 50}});
    EXPECT_GT(globe()->autoPowerOffStartTime, 0);
    EXPECT_EQ(navigation->count(), 1);
    EXPECT_TRUE(gesture()->type.isEmpty());
}

TEST_F(SettingsEntry, TheGestureStopsTheSplashAndResumesItOnce) {
    controller->hasSplash = true;
    controller->splashTime = 600;
    QTimer splash;
    // A repeating timer stays active after it fires, so finding it inactive means that something
    // stopped it.
    splash.start(60000);
    globe()->splashTimer = QPointer<QTimer>(&splash);
    draw(gesture(), zStroke());
    EXPECT_FALSE(splash.isActive());
    popToPage();
    // Running again so that the second stroke has a splash to stop too; the log must still show
    // one count-down.
    splash.start(60000);
    draw(gesture(), zStroke());
    popToPage();
    // The page's splash count-down runs once however often the gesture stopped it.
    LogCapture log("tarvo.pagerunner");
    NotificationCenter::defaultCenter().post(globe()->ALL_FILE_DOWNLOADED_SPLASH);
    QCoreApplication::processEvents();
    EXPECT_EQ(log.count(QStringLiteral("splash")), 1);
}

TEST_F(SettingsEntry, MissingOrBrokenTemplatesSwitchTheGestureOff) {
    const QString broken = QDir(DataRoot::documentsPath()).filePath(QStringLiteral("broken.json"));
    QFile file(broken);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    // Cut off inside the array, so the file opens but does not parse, unlike the first path, which
    // does not exist.
    file.write("{\"templates\": [");
    // Flushes the text to disk before load() reads the file by its path.
    file.close();
    for (const QString& path : {QStringLiteral("/no/such/Gestures.json"), broken}) {
        LogCapture log("tarvo.settings");
        gesture()->load(path);
        EXPECT_EQ(log.count(QStringLiteral("gesture is off")), 1) << path.toStdString();
        draw(gesture(), zStroke());
        EXPECT_EQ(navigation->count(), 1);
    }
}

} // namespace
