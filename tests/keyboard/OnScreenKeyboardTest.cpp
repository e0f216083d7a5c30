#include "PageStreamBuilder.h"
#include "PhoneScreen.h"
#include "e2e/ServedTerminal.h"

#include "controls/AlertPanel.h"
#include "controls/FooterView.h"
#include "controls/HeaderView.h"
#include "controls/Input.h"
#include "controls/RichBox.h"
#include "controls/RichBoxTextView.h"
#include "controls/ScrollView.h"
#include "controls/UIToast.h"
#include "core/Globe.h"
#include "core/NotificationCenter.h"
#include "core/Tools.h"
#include "input/DoneButton.h"
#include "platform/KeyboardNotifications.h"
#include "platform/KeyboardPanel.h"
#include "platform/OnScreenKeyboard.h"

#include <QDir>
#include <QEvent>
#include <QGuiApplication>
#include <QInputMethod>
#include <QInputMethodEvent>
#include <QLineEdit>
#include <QMainWindow>
#include <QPointer>
#include <QPushButton>
#include <QQuickItem>
#include <QScreen>
#include <QSet>
#include <QTest>
#include <QVBoxLayout>

#include <functional>
#include <optional>

// The terminal with Qt Virtual Keyboard as its on-screen keyboard, against the page server: the
// number pad with its Done button, the masked multi-line input typed through the keyboard, and
// the page turned to landscape.

namespace {

// The input method is chosen when the application starts, before the test main makes it.
const bool onScreenKeyboard = [] {
    qunsetenv("QT_IM_MODULE");
    OnScreenKeyboard::chooseVirtualKeyboard();
    return true;
}();

} // namespace

// Qt Virtual Keyboard leaves its panel's scene to the platform's end, which frees none of it; with
// the panel in this program leaks are not checked (memory errors still are).
extern "C" int __lsan_is_turned_off() {
    return 1;
}

namespace {

QString artifactPath(const QString& name) {
    const QString folder = QDir::current().filePath(QStringLiteral("artifacts"));
    QDir().mkpath(folder);
    return QDir(folder).filePath(name);
}

InputEntity input(const QString& param, int type, int format, int row, int height = 1) {
    InputEntity e;
    e.param = param;
    e.type = type;
    e.format = format;
    e.point_x = 2;
    e.point_y = row;
    e.size = 1;
    e.width = 12;
    e.height = height;
    e.bgColor = QStringLiteral("#FFFFFF");
    return e;
}

TextEntity label(const QString& value, int row) {
    TextEntity e;
    e.value = value;
    e.point_x = 2;
    e.point_y = row;
    e.size = 1;
    e.fgColor = QStringLiteral("#FFFFFF");
    return e;
}

// A header and a footer, a number input low on the page, a text input, a two-row masked input, a
// submitting button and a screen that may turn.
QByteArray keyboardPage() {
    XMLEntity header;
    header.bitmap = 1;
    header.bgColor = QStringLiteral("#ECEFF1");
    SettingEntity act;
    act.name = QStringLiteral("SCREEN_ACT");
    act.value = QStringLiteral("1");
    ButtonEntity submit;
    submit.type = 6;
    submit.value = QStringLiteral("Send");
    submit.url = QStringLiteral("done");
    submit.point_x = 2;
    submit.point_y = 30;
    submit.size = 1;
    submit.width = 10;
    submit.bgColor = QStringLiteral("#2E7D32");
    SubXmlEntity head;
    head.name = QStringLiteral("HEAD");
    head.dialog = 5;
    head.bitmap = 1;
    head.height = 1;
    head.bgColor = QStringLiteral("#1565C0");
    SubXmlEntity foot = head;
    foot.name = QStringLiteral("FOOT");
    foot.bgColor = QStringLiteral("#37474F");
    PageStreamBuilder builder;
    builder.header(header)
        .add(act)
        .add(input(QStringLiteral("qty"), 1, 1, 26))
        .add(input(QStringLiteral("name"), 1, 3, 4))
        .add(input(QStringLiteral("pin"), 2, 3, 8, 2))
        .add(submit)
        .add(head)
        .add(label(QStringLiteral("Keyboard"), 1))
        .add(foot)
        .add(label(QStringLiteral("Footer"), 1));
    return builder.data();
}

// Whether the keyboard's panel was loaded when the window first painted the page.
class FirstPagePaint : public QObject {
public:
    FirstPagePaint(QWidget* window, std::function<bool()> pageBuilt)
        : QObject(window), pageBuilt_(std::move(pageBuilt)) {
        window->installEventFilter(this);
    }
    std::optional<bool> panelLoaded;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::UpdateRequest && !panelLoaded && pageBuilt_())
            panelLoaded = OnScreenKeyboard::instance().isPanelLoaded();
        return QObject::eventFilter(watched, event);
    }

private:
    std::function<bool()> pageBuilt_;
};

class OnScreenKeyboardTest : public ServedTerminal {
protected:
    void SetUp() override {
        write(QStringLiteral("index"), keyboardPage());
        write(QStringLiteral("done"), keyboardPage());
        startTerminal();
        firstPaint =
            new FirstPagePaint(delegate.window(), [this] { return controller->allInputs().size() == 3; });
        ASSERT_TRUE(waitUntil([this] { return controller->allInputs().size() == 3; }));
        ASSERT_TRUE(waitUntil([] { return !Globe::getInstall()->isCommit; }));
        NotificationCenter& center = NotificationCenter::defaultCenter();
        for (const QString& name :
             {KeyboardNotifications::keyboardWillShow, KeyboardNotifications::keyboardDidShow,
              KeyboardNotifications::keyboardWillHide, KeyboardNotifications::keyboardDidHide})
            center.addObserver(this, name, [this](const Notification& n) { posted.append(n.name); });
        // The window is a handheld's whole screen, a phone's: the panel shows at its bottom, and the
        // number pad has its Done key.
        QWidget* window = delegate.window();
        window->setGeometry(QRect(window->screen()->geometry().topLeft(), QSize(375, 667)));
        ASSERT_TRUE(waitUntil([window] { return Globe::getInstall()->screenHight == window->height(); }));
        window->activateWindow();
        QApplication::setActiveWindow(window);
        ASSERT_TRUE(waitUntil([window] { return window->isActiveWindow(); }));
    }
    // The next case starts with no request of this one in flight.
    void TearDown() override {
        NotificationCenter::defaultCenter().removeObserver(this);
        waitUntil([] { return !Globe::getInstall()->isCommit; });
        waitUntil([this] { return controller->allInputs().size() == 3; });
    }

    QWidget* field(int index) const { return controller->allInputs().value(index); }
    static Globe* globe() { return Globe::getInstall(); }

    // A press on the control, as a finger gives it.
    static void press(QWidget* control) {
        const QPoint at(8, control->height() / 2);
        QTest::mousePress(control, Qt::LeftButton, {}, at);
        QTest::mouseRelease(control, Qt::LeftButton, {}, at);
    }

    bool keyboardShows() {
        return waitUntil(
            [] { return OnScreenKeyboard::instance().isShown() && Globe::getInstall()->mDoneButton.get(); });
    }

    // The window and the panel as the screen shows them, once drawn.
    void saveScreen(const QString& name) {
        QTest::qWait(200);
        QWidget* window = delegate.window();
        QImage shot = window->screen()
                          ->grabWindow(0, window->x(), window->y(), window->width(), window->height())
                          .toImage();
        if (shot.isNull() || shot.width() == 0)
            shot = window->grab().toImage();
        EXPECT_TRUE(shot.save(artifactPath(name)));
    }

    QStringList posted;
    QPointer<FirstPagePaint> firstPaint;
};

// Loading the keyboard holds the main thread for a while: not before the first page has painted.
TEST_F(OnScreenKeyboardTest, ThePanelLoadsAfterTheFirstPageHasPaintedWithoutATouch) {
    ASSERT_TRUE(waitUntil([this] { return firstPaint->panelLoaded.has_value(); }));
    EXPECT_FALSE(*firstPaint->panelLoaded);
    EXPECT_TRUE(waitUntil([] { return OnScreenKeyboard::instance().isPanelLoaded(); }));
    EXPECT_FALSE(OnScreenKeyboard::instance().isShown()) << "loaded, not shown";
}

TEST_F(OnScreenKeyboardTest, ANumberInputGetsTheNumberPadWithItsDoneButtonAboveThePage) {
    QWidget* quantity = field(0);
    press(quantity);
    ASSERT_TRUE(keyboardShows()) << posted.join(QLatin1Char(' ')).toStdString();
    EXPECT_TRUE(waitUntil([this] { return posted.contains(KeyboardNotifications::keyboardDidShow); }));
    EXPECT_EQ(posted.mid(0, 2),
              (QStringList{KeyboardNotifications::keyboardWillShow, KeyboardNotifications::keyboardDidShow}));
    EXPECT_TRUE(QGuiApplication::inputMethod()->isVisible());
    EXPECT_TRUE(quantity->inputMethodHints() & Qt::ImhDigitsOnly);

    auto* done = qobject_cast<DoneButton*>(globe()->mDoneButton.get().data());
    ASSERT_TRUE(done);
    const QRect keyboard = OnScreenKeyboard::instance().frame();
    EXPECT_EQ(keyboard,
              QRect(0, globe()->screenHight - keyboard.height(), globe()->screenWidth, keyboard.height()))
        << "at the bottom of the window, as wide as it";
    EXPECT_EQ(done->frameInWindow(), QRect(keyboard.x(), keyboard.y() + keyboard.height() - 53, 106, 53))
        << "over the lower left of the keyboard";
    if (delegate.window()->mapToGlobal(QPoint(0, 0)) == QPoint(0, 0)) {
        EXPECT_EQ(done->frameInWindow(), QRect(0, globe()->screenHight - 53, 106, 53));
    }
    EXPECT_TRUE(done->isVisible());
    EXPECT_EQ(delegate.window()->childAt(done->geometry().center()), done) << "over the panel";
    EXPECT_EQ(globe()->mKeyBoardHeight.load(), float(keyboard.height()));
    const int bottom = quantity->mapTo(delegate.window(), QPoint(0, quantity->height())).y();
    EXPECT_LT(bottom, globe()->screenHight - keyboard.height()) << "the input shows above the keyboard";
    saveScreen(QStringLiteral("keyboard-number-pad.png"));

    QTest::mouseClick(done, Qt::LeftButton);
    EXPECT_TRUE(waitUntil([this] { return globe()->currentInput.get() == field(1); }));
    EXPECT_FALSE(quantity->hasFocus());
    EXPECT_TRUE(waitUntil([] { return !Globe::getInstall()->mDoneButton.get(); }))
        << "a text keyboard has no Done button";

    controller->buttonClickAction(controller->allButtons().value(0));
    EXPECT_TRUE(waitUntil([this] { return posted.contains(KeyboardNotifications::keyboardDidHide); }));
    const qsizetype hide = posted.lastIndexOf(KeyboardNotifications::keyboardWillHide);
    ASSERT_GE(hide, 0);
    EXPECT_EQ(posted.value(hide + 1), KeyboardNotifications::keyboardDidHide);
}

// The Done key lies over the number pad's lower left, where the pad has a key of its own: that key
// gives it its place, so that no key shows half covered and a tap there is the Done key's.
TEST_F(OnScreenKeyboardTest, NoKeyOfTheNumberPadLiesUnderItsDoneKey) {
    QWidget* window = delegate.window();
    window->resize(375, 667);
    ASSERT_TRUE(waitUntil([] { return Globe::getInstall()->screenWidth == 375; }));
    // A focus that comes while the panel prepares its first show may keep the letters.
    ASSERT_TRUE(waitUntil([window] {
        const auto* panel = window->findChild<KeyboardPanel*>();
        return panel && panel->isPrepared();
    }));
    for (const bool finger : {false, true}) {
        SCOPED_TRACE(finger ? "finger" : "mouse");
        press(field(0));
        ASSERT_TRUE(keyboardShows());
        ASSERT_TRUE(waitUntil([] { return OnScreenKeyboard::instance().frame().width() == 375; }));
        auto* done = qobject_cast<DoneButton*>(globe()->mDoneButton.get().data());
        ASSERT_TRUE(done);
        auto* panel = window->findChild<KeyboardPanel*>();
        ASSERT_TRUE(panel);
        const QObject* keyboard = panel->rootObject()->property("keyboard").value<QObject*>();
        ASSERT_TRUE(keyboard);
        ASSERT_TRUE(waitUntil([keyboard] { return keyboard->property("layoutType").toString() == "digits"; }))
            << "the number pad";
        QCoreApplication::processEvents();
        const QRect doneFrame = done->frameInWindow();
        QRect covered;
        int shownKeys = 0;
        QList<QQuickItem*> items{panel->rootObject()};
        while (!items.isEmpty()) {
            QQuickItem* item = items.takeLast();
            items << item->childItems();
            if (!item->property("key").isValid() || !item->isVisible() || item->width() <= 0)
                continue;
            const QRect key = item->mapRectToScene(item->boundingRect()).toRect().translated(panel->pos());
            const bool shown = item->opacity() > 0 && item->isEnabled();
            shownKeys += shown ? 1 : 0;
            if (key.intersects(doneFrame)) {
                EXPECT_FALSE(shown) << "a key half under the Done key: "
                                    << item->property("objectName").toString().toStdString();
                covered = key & doneFrame;
            }
        }
        EXPECT_GT(shownKeys, 10) << "the number pad's keys";
        const QString language = keyboard->property("locale").toString();
        const QPoint where = covered.isEmpty() ? doneFrame.center() : covered.center();
        if (finger) {
            static QPointingDevice* const screen = QTest::createTouchDevice();
            QTest::touchEvent(window->windowHandle(), screen).press(0, where);
            QTest::touchEvent(window->windowHandle(), screen).release(0, where);
        } else {
            QTest::mouseClick(window->windowHandle(), Qt::LeftButton, {}, where);
        }
        EXPECT_TRUE(waitUntil([this] { return globe()->currentInput.get() == field(1); }))
            << "the tap is the Done key's";
        EXPECT_EQ(keyboard->property("locale").toString(), language);
        EXPECT_TRUE(waitUntil([] { return !Globe::getInstall()->mDoneButton.get(); }));
    }
    saveScreen(QStringLiteral("keyboard-number-pad-phone.png"));
}

TEST_F(OnScreenKeyboardTest, TheMaskedInputShowsBulletsAndTheSubmitSendsWhatWasTyped) {
    auto* pin = qobject_cast<RichBox*>(field(2));
    ASSERT_TRUE(pin);
    press(pin->textView->viewport());
    ASSERT_TRUE(waitUntil([pin] { return pin->textView->hasFocus(); }));
    ASSERT_TRUE(waitUntil([] { return OnScreenKeyboard::instance().isShown(); }));
    for (const QChar key : QStringLiteral("s3cret")) {
        QInputMethodEvent commit;
        commit.setCommitString(QString(key));
        QApplication::sendEvent(QGuiApplication::focusObject(), &commit);
    }
    EXPECT_EQ(pin->text(), QStringLiteral("s3cret"));
    EXPECT_EQ(pin->textView->toPlainText(), QStringLiteral("••••••"));
    EXPECT_TRUE(pin->grab().save(artifactPath(QStringLiteral("keyboard-masked-input.png"))));
    saveScreen(QStringLiteral("keyboard-masked-page.png"));

    QTest::keyClick(qobject_cast<QWidget*>(QGuiApplication::focusObject()), Qt::Key_Return);
    EXPECT_TRUE(waitUntil([pin] { return !pin->textView->hasFocus(); }));
    EXPECT_EQ(globe()->currentInput.get(), pin) << "Return only ends the editing";
    EXPECT_EQ(server.requests().size(), 1) << "nothing is submitted by Return";

    controller->buttonClickAction(controller->allButtons().value(0));
    ASSERT_TRUE(waitUntil([this] { return server.requests().size() == 2; }));
    EXPECT_EQ(server.requests().last()["keys"].toObject()["pin"].toString(), QStringLiteral("s3cret"));
}

TEST_F(OnScreenKeyboardTest, AWindowTurnedToLandscapeLaysOutHeaderScrollViewAndFooter) {
    delegate.window()->resize(667, 375);
    ASSERT_TRUE(waitUntil([] { return Globe::getInstall()->screenWidth == 667; }));
    EXPECT_EQ(globe()->ios7StartPos.load(), 0.0f);
    ASSERT_TRUE(controller->mHeaderView && controller->mFooterView);
    const QRect head = controller->mHeaderView->geometry();
    const QRect scroll = controller->contentView()->geometry();
    const QRect foot = controller->mFooterView->geometry();
    EXPECT_EQ(head.topLeft(), QPoint(0, 0));
    EXPECT_EQ(head.width(), 667);
    EXPECT_EQ(scroll, QRect(0, head.height(), 667, 375 - head.height() - foot.height()));
    EXPECT_EQ(foot, QRect(0, scroll.bottom() + 1, 667, foot.height()));
    QCoreApplication::processEvents();
    saveScreen(QStringLiteral("keyboard-landscape.png"));
}

// The gun's notice comes while the number pad is up; a tap on its OK leaves the number input as it
// was, edited with the pad and its Done key, and the next key goes into it.
TEST_F(OnScreenKeyboardTest, TheNumberPadStaysWithItsInputThroughAnAlertClosedByATap) {
    QWidget* quantity = field(0);
    press(quantity);
    ASSERT_TRUE(keyboardShows());
    NotificationCenter::defaultCenter().post(QStringLiteral("ShowAlert"), {},
                                             {{QStringLiteral("DATA"), QStringLiteral("Battery low")}});
    QPointer<AlertPanel> alert;
    ASSERT_TRUE(waitUntil([&] { return (alert = delegate.window()->findChild<AlertPanel*>()); }));
    ASSERT_EQ(alert->message(), QStringLiteral("Battery low"));
    QPushButton* ok = alert->findChild<QPushButton*>();
    ASSERT_TRUE(ok);
    const QPoint at = ok->mapTo(delegate.window(), ok->rect().center());
    QTest::mousePress(delegate.window()->windowHandle(), Qt::LeftButton, {}, at);
    QTest::mouseRelease(delegate.window()->windowHandle(), Qt::LeftButton, {}, at);
    ASSERT_TRUE(waitUntil([&alert] { return !alert || alert->isHidden(); }));
    QCoreApplication::processEvents();
    EXPECT_TRUE(quantity->hasFocus());
    EXPECT_EQ(globe()->currentInput.get(), quantity);
    EXPECT_TRUE(OnScreenKeyboard::instance().isShown());
    EXPECT_TRUE(globe()->mDoneButton.get());
    QTest::keyClick(delegate.window()->windowHandle(), Qt::Key_7);
    EXPECT_TRUE(
        waitUntil([quantity] { return qobject_cast<Input*>(quantity)->text().endsWith(QLatin1Char('7')); }));
}

TEST_F(OnScreenKeyboardTest, APageReplacedWhileTheKeyboardShowsHidesIt) {
    press(field(1));
    ASSERT_TRUE(waitUntil([] { return OnScreenKeyboard::instance().isShown(); }));
    controller->buttonClickAction(controller->allButtons().value(0));
    ASSERT_TRUE(waitUntil([this] { return server.requests().size() == 2; }));
    EXPECT_TRUE(waitUntil([] { return !OnScreenKeyboard::instance().isShown(); }));
    ASSERT_TRUE(waitUntil([this] { return controller->allInputs().size() == 3; }));
    EXPECT_FALSE(QGuiApplication::inputMethod()->isVisible());
}

} // namespace

namespace {

// A window of its own with two editors, which the keyboard service follows as it follows the
// terminal's.
class KeyboardPanelInAWindow : public ::testing::Test {
protected:
    void SetUp() override {
        usePhoneScreen();
        auto* editors = new QWidget;
        auto* column = new QVBoxLayout(editors);
        column->addWidget(first);
        column->addWidget(second);
        column->addStretch();
        window.setCentralWidget(editors);
        window.setGeometry(QRect(QPoint(0, 0), QSize(600, 800)));
        window.show();
        window.activateWindow();
        QApplication::setActiveWindow(&window);
        // The input method types into the focus window's focus object.
        ASSERT_TRUE(waitUntil([this] {
            return window.isActiveWindow() && QGuiApplication::focusWindow() == window.windowHandle();
        }));
        OnScreenKeyboard::instance().attach(&window);
        // The activation put the focus on the first editor; each case gives it itself.
        editors->setFocus();
    }

    static QRect panel() { return OnScreenKeyboard::instance().frame(); }
    // The widget the window shows at the middle of the given one.
    // No shown widget of the window is stacked over this one where it lies.
    bool uncovered(const QWidget* widget) const {
        const QObjectList& order = window.children();
        for (qsizetype i = order.indexOf(widget) + 1; i < order.size(); ++i) {
            const auto* other = qobject_cast<const QWidget*>(order[i]);
            if (other && other->isVisible() && other->geometry().intersects(widget->geometry()))
                return false;
        }
        return true;
    }

    KeyboardPanel* view() { return window.findChild<KeyboardPanel*>(); }

    // The file of the layout the keyboard has in place.
    QString layout() {
        const QObject* keyboard = view()->rootObject()->property("keyboard").value<QObject*>();
        return keyboard ? keyboard->property("layout").toString() : QString();
    }

    // Waits for the panel to be drawn with keys at its size, not a blank of some other size.
    bool drawnKeys() {
        QImage keys;
        const auto drawn = [&] {
            keys = view()->grabFramebuffer();
            QSet<QRgb> colours;
            for (int y = 0; y < keys.height(); y += 4)
                for (int x = 0; x < keys.width(); x += 4)
                    colours.insert(keys.pixel(x, y));
            return colours.size() > 2;
        };
        return waitUntil(drawn) && keys.size() == panel().size();
    }

    // Whether the window shows the widget over the other, both its children.
    bool stacksOver(const QWidget* over, const QWidget* under) const {
        const QObjectList& order = window.children();
        return order.indexOf(over) > order.indexOf(under);
    }

    // Records the keyboard's notifications, each with the height it carries, until the case ends.
    void recordPosts() {
        for (const QString& name :
             {KeyboardNotifications::keyboardWillShow, KeyboardNotifications::keyboardDidShow,
              KeyboardNotifications::keyboardWillHide, KeyboardNotifications::keyboardDidHide})
            NotificationCenter::defaultCenter().addObserver(this, name, [this](const Notification& n) {
                posted.append(n.name);
                heights.append(n.userInfo.value(KeyboardNotifications::keyboardHeightKey).toInt());
            });
    }
    void TearDown() override { NotificationCenter::defaultCenter().removeObserver(this); }

    QStringList posted;
    QList<int> heights;
    QMainWindow window;
    QLineEdit* first = new QLineEdit;
    QLineEdit* second = new QLineEdit;
};

TEST_F(KeyboardPanelInAWindow, AFocusDoesNotWaitForThePanelWhichLiesAtTheBottomAsWideAsTheWindow) {
    first->setFocus();
    EXPECT_FALSE(OnScreenKeyboard::instance().isPanelLoaded()) << "the focus did not wait for the panel";
    ASSERT_TRUE(waitUntil([] { return OnScreenKeyboard::instance().isShown(); }));
    const int height = panel().height();
    EXPECT_GT(height, 100);
    EXPECT_LT(height, 800 / 2);
    EXPECT_EQ(panel(), QRect(0, 800 - height, 600, height));
    ASSERT_TRUE(view());
    EXPECT_TRUE(drawnKeys());

    // A window turned wider: the panel follows it, and its height follows its width past the
    // tablet's least height.
    window.resize(1280, 800);
    ASSERT_TRUE(waitUntil([] { return panel().width() == 1280; }));
    EXPECT_EQ(panel().bottom(), 799);
    EXPECT_GT(panel().height(), height);

    first->clearFocus();
    EXPECT_TRUE(waitUntil([] { return !OnScreenKeyboard::instance().isShown(); }));
}

// A panel loaded while no editor asks for it does the work of its first show while hidden; each
// editor then gets its own layout, drawn at the panel's size.
TEST_F(KeyboardPanelInAWindow, APanelPreparedWhileHiddenShowsEachEditorItsLayout) {
    second->setInputMethodHints(Qt::ImhDigitsOnly);
    OnScreenKeyboard::instance().requestShow();
    ASSERT_TRUE(waitUntil([this] { return view() && view()->isPrepared(); }));
    EXPECT_FALSE(view()->isVisible());
    EXPECT_TRUE(panel().isEmpty());

    const struct {
        QLineEdit* editor;
        QString layout;
    } cases[] = {{first, QStringLiteral("/main.qml")},
                 {second, QStringLiteral("/digits.qml")},
                 {first, QStringLiteral("/main.qml")}};
    for (const auto& each : cases) {
        each.editor->setFocus();
        ASSERT_TRUE(waitUntil([] { return OnScreenKeyboard::instance().isShown(); }));
        EXPECT_TRUE(layout().endsWith(each.layout)) << layout().toStdString();
        EXPECT_TRUE(drawnKeys()) << each.layout.toStdString();
        each.editor->clearFocus();
        ASSERT_TRUE(waitUntil([] { return !OnScreenKeyboard::instance().isShown(); }));
    }
}

// A window of a phone's width gets a keyboard as tall as a phone's, whose keys a finger can use; a
// wider one keeps the keyboard's own proportions. The notifications carry the height it has.
TEST_F(KeyboardPanelInAWindow, TheKeyboardIsAtLeastTheDevicesDefaultHeightAndReportsItsHeight) {
    const struct {
        QSize window;
        float defaultHeight;
        int height;
    } cases[] = {{{375, 667}, 216, 216}, {{1280, 800}, 318, 400}};
    recordPosts();
    for (const auto& each : cases) {
        Globe::getInstall()->mDefaultKeyBoardHeight = each.defaultHeight;
        window.resize(each.window);
        first->setFocus();
        ASSERT_TRUE(waitUntil([] { return OnScreenKeyboard::instance().isShown(); }));
        const QSize size = each.window;
        EXPECT_TRUE(waitUntil([size] { return panel().width() == size.width(); }));
        EXPECT_EQ(panel(), QRect(0, size.height() - each.height, size.width(), each.height));
        EXPECT_TRUE(drawnKeys());
        ASSERT_TRUE(waitUntil([this] { return posted.contains(KeyboardNotifications::keyboardDidShow); }));
        EXPECT_EQ(heights.value(posted.lastIndexOf(KeyboardNotifications::keyboardDidShow)), each.height);
        first->clearFocus();
        ASSERT_TRUE(waitUntil([] { return !OnScreenKeyboard::instance().isShown(); }));
        posted.clear();
        heights.clear();
    }
}

// An editor that gives up the focus and another that takes it within one turn, as a scan moves the
// focus on, leave the keyboard up; it is shown anew to the next editor all the same.
TEST_F(KeyboardPanelInAWindow, AFocusHandedOnWithinATurnShowsTheKeyboardAnew) {
    recordPosts();
    first->setFocus();
    ASSERT_TRUE(waitUntil([] { return OnScreenKeyboard::instance().isShown(); }));
    ASSERT_TRUE(waitUntil([this] { return posted.contains(KeyboardNotifications::keyboardDidShow); }));
    const int height = panel().height();
    posted.clear();
    heights.clear();

    first->clearFocus();
    second->setFocus();
    EXPECT_TRUE(waitUntil([this] { return posted.size() == 2; }));
    EXPECT_EQ(posted,
              (QStringList{KeyboardNotifications::keyboardWillShow, KeyboardNotifications::keyboardDidShow}));
    EXPECT_EQ(heights, (QList<int>{height, height}));
    EXPECT_TRUE(OnScreenKeyboard::instance().isShown());

    // A focus moved straight on is no new show.
    posted.clear();
    first->setFocus();
    QCoreApplication::processEvents();
    QCoreApplication::processEvents();
    EXPECT_TRUE(posted.isEmpty()) << posted.join(QLatin1Char(' ')).toStdString();
}

// The text-only toast stands a third of the window below its middle, and above the keyboard while
// the keyboard shows.
TEST_F(KeyboardPanelInAWindow, TheTextToastStandsAboveTheKeyboard) {
    window.resize(375, 667);
    Globe::getInstall()->mDefaultKeyBoardHeight = 216;
    for (const bool keyboardShows : {false, true}) {
        if (keyboardShows) {
            first->setFocus();
            ASSERT_TRUE(waitUntil([] { return OnScreenKeyboard::instance().isShown(); }));
        }
        Tools::showTextToast(QStringLiteral("DensoSP1 Disconnect"));
        QWidget* box = nullptr;
        ASSERT_TRUE(waitUntil([&] {
            box = window.findChild<QWidget*>(QStringLiteral("ProgressOverlayBox"));
            return box && box->isVisible();
        }));
        const QRect frame(box->mapTo(&window, QPoint(0, 0)), box->size());
        if (keyboardShows)
            EXPECT_LT(frame.bottom(), panel().top()) << "over the keys";
        else
            EXPECT_NEAR(frame.center().y(), 667 / 2 + 667 / 3, 1);
        delete box->parentWidget();
    }
}

TEST_F(KeyboardPanelInAWindow, ToastsAndAlertsStayOverThePanel) {
    first->setFocus();
    ASSERT_TRUE(waitUntil([] { return OnScreenKeyboard::instance().isShown(); }));
    UIToast* toast = UIToast::initWithWindow(&window, QStringLiteral("Over the keys"), 0);
    toast->show();
    ASSERT_TRUE(waitUntil([toast] { return toast->isVisible(); }));
    toast->move(10, panel().top() + 10);
    auto* alert = new AlertPanel(QStringLiteral("Check"), QStringLiteral("Over the keys"));
    alert->present(&window);

    // Another editor asks for the keyboard again, which comes over the page once more.
    second->setFocus();
    QCoreApplication::processEvents();
    ASSERT_TRUE(OnScreenKeyboard::instance().isShown());
    const auto* keys = window.findChild<KeyboardPanel*>();
    ASSERT_TRUE(keys);
    EXPECT_TRUE(stacksOver(toast, keys));
    EXPECT_TRUE(stacksOver(alert, keys));
    alert->dismiss();
    EXPECT_TRUE(uncovered(toast));
}

} // namespace
