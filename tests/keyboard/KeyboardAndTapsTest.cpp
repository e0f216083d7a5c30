#include "NmeaLog.h"
#include "PageStreamBuilder.h"
#include "WindowPointer.h"
#include "e2e/ServedTerminal.h"

#include "controls/BaseNavigationController.h"
#include "controls/Button.h"
#include "controls/GroupedTable.h"
#include "controls/Input.h"
#include "controls/NavigationBar.h"
#include "controls/PopUpView.h"
#include "controls/RichBox.h"
#include "controls/RichBoxTextView.h"
#include "controls/ScrollView.h"
#include "controls/SettingSwitch.h"
#include "controls/SettingTableCell.h"
#include "controls/TarvoCalendar.h"
#include "controls/UIScanImageTapGestureRecognizer.h"
#include "controls/UIToast.h"
#include "core/Globe.h"
#include "core/RWFile.h"
#include "devices/GPSModel.h"
#include "devices/GPSPositionFeed.h"
#include "input/InputValidator.h"
#include "pagelink/RequestFlow.h"
#include "pagerunner/DialogViewController.h"
#include "platform/KeyboardPanel.h"
#include "platform/OnScreenKeyboard.h"
#include "settings/CommSettingRules.h"
#include "settings/GPSSettingViewController.h"
#include "settings/SettingCommViewController.h"
#include "settings/SettingMainController.h"
#include "settings/SettingUISIViewController.h"

#include <QApplication>
#include <QCalendarWidget>
#include <QDateTime>
#include <QFileInfo>
#include <QJsonObject>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMainWindow>
#include <QPushButton>
#include <QQuickItem>
#include <QScrollBar>
#include <QSpinBox>
#include <QStyleOptionSpinBox>
#include <QTest>
#include <QTimer>
#include <QToolButton>

// The terminal with its on-screen keyboard against the page server, tapped and dragged through the
// window as a finger and the mouse that stands for it give it: the keyboard lies over every panel,
// an input that takes the focus while it shows is lifted above it, and a tap reaches the button it
// pressed even where the press ends the editing and the page moves back.

namespace {

using By = WindowPointer::By;

constexpr int jumpButton = 1;
constexpr int commitButton = 2;
constexpr int closeButton = 31;
constexpr int settingsButton = 97;
constexpr int textInput = 1;
constexpr int passwordInput = 2;
constexpr int dateInput = 9;
constexpr int yearMonthDay = 2;
constexpr int digitsFormat = 1;
constexpr int anyTextFormat = 3;
constexpr int takesFocusWithKeyboard = 3;

InputEntity input(const QString& param, int row, int type = textInput, int format = anyTextFormat) {
    InputEntity e;
    e.param = param;
    e.type = type;
    e.format = format;
    e.point_x = 2;
    e.point_y = row;
    e.size = 1;
    e.width = 8;
    e.len1 = 20;
    e.len2 = 1;
    e.len3 = 1;
    e.bgColor = QStringLiteral("#FFFFFF");
    return e;
}

ButtonEntity button(const QString& title, int kind, const QString& url, int row) {
    ButtonEntity e;
    e.type = kind;
    e.value = title;
    e.url = url;
    e.point_x = 2;
    e.point_y = row;
    e.size = 1;
    e.width = 8;
    e.height = 2;
    e.bgColor = QStringLiteral("#1565C0");
    return e;
}

// A page on the sample pages' grid, under a header bar of two rows; a bar takes the entities after
// it, so it closes the page.
class Page {
public:
    Page() {
        XMLEntity header;
        header.bitmap = 1;
        header.bgColor = QStringLiteral("#ECEFF1");
        builder_.header(header);
    }
    template <typename Entity> Page& add(const Entity& entity) {
        builder_.add(entity);
        return *this;
    }
    // The sub-page DETAIL, 17 columns wide and `rows` rows high, centred over the page.
    Page& detail(int rows) {
        SubXmlEntity sub;
        sub.name = QStringLiteral("DETAIL");
        sub.dialog = 2;
        sub.bitmap = 1;
        sub.width = 17;
        sub.height = rows;
        sub.bgColor = QStringLiteral("#FFFDE7");
        builder_.add(sub);
        return *this;
    }
    QByteArray data() {
        SubXmlEntity head;
        head.name = QStringLiteral("HEAD");
        head.dialog = 5;
        head.bitmap = 1;
        head.height = 2;
        head.bgColor = QStringLiteral("#1565C0");
        return builder_.add(head).data();
    }

private:
    PageStreamBuilder builder_;
};

class KeyboardAndTaps : public ServedTerminal {
protected:
    // Serves the page as the start page and as the answer to each of its buttons.
    void startOn(QByteArray page, const QStringList& answers, QSize window = QSize(375, 667)) {
        write(QStringLiteral("index"), page);
        for (const QString& answer : answers)
            write(answer, page);
        startTerminal();
        resizeTo(window);
        ASSERT_TRUE(waitUntil([this] { return !controller->allInputs().isEmpty(); }));
        ASSERT_TRUE(waitUntil([] { return !Globe::getInstall()->isCommit; }));
        QWidget* top = delegate.window();
        top->activateWindow();
        QApplication::setActiveWindow(top);
        ASSERT_TRUE(waitUntil([top] { return top->isActiveWindow(); }));
        ASSERT_TRUE(waitUntil([] { return OnScreenKeyboard::instance().isPanelLoaded(); }));
    }

    void resizeTo(QSize size) {
        delegate.window()->resize(size);
        ASSERT_TRUE(waitUntil([size] {
            const Globe* globe = Globe::getInstall();
            return globe->screenWidth == size.width() && globe->screenHight == size.height();
        }));
        QTest::qWait(100);
    }

    WindowPointer pointer(By by) const { return WindowPointer(delegate.window()->windowHandle(), by); }

    // A press that rests longer than a surface holds it back, as a hurried or gloved finger's does;
    // `meanwhile` looks at the screen before it lifts.
    void restingTap(By by, QPoint at, const std::function<void()>& meanwhile = {}) const {
        WindowPointer resting = pointer(by);
        resting.press(at);
        QTest::qWait(700);
        if (meanwhile)
            meanwhile();
        resting.release(at);
        QCoreApplication::processEvents();
    }

    // The tap after `before` requests sent one request, to the page with the key's value, and the
    // page came to rest with the keys gone.
    void expectSentOnce(qsizetype before, const QString& page, const QString& key, const QString& value) {
        ASSERT_TRUE(waitUntil([&] { return server.requests().size() == before + 1; })) << "one tap sends";
        EXPECT_EQ(server.requests().last()[QStringLiteral("page")].toString(), page);
        EXPECT_EQ(server.requests().last()[QStringLiteral("keys")].toObject()[key].toString(), value);
        ASSERT_TRUE(keyboardGone());
        ASSERT_TRUE(waitUntil([] { return !Globe::getInstall()->isCommit; }));
        settle();
    }

    QRect frameOf(const QWidget* widget) const {
        return {widget->mapTo(delegate.window(), QPoint(0, 0)), widget->size()};
    }

    static QRect keyboard() { return OnScreenKeyboard::instance().frame(); }
    static bool keyboardShows() {
        return waitUntil([] { return OnScreenKeyboard::instance().isShown(); });
    }
    static bool keyboardGone() {
        return waitUntil([] { return !OnScreenKeyboard::instance().isShown(); });
    }

    // The keyboard's keys are what the window shows where they lie.
    bool keysShowAt(QPoint at) const {
        const QWidget* shown = delegate.window()->childAt(at);
        const auto* keys = delegate.window()->findChild<KeyboardPanel*>();
        return keys && shown && (shown == keys || keys->isAncestorOf(shown));
    }

    Button* buttonTitled(const QString& title) const {
        for (Button* shown : liveControls(controller->controls().allButtons))
            if (shown->isVisible() && shown->text() == title)
                return shown;
        return nullptr;
    }

    PopUpView* popup() const { return qobject_cast<PopUpView*>(controller->mPopup.data()); }
    bool popupShown() const {
        return waitUntil([this] { return popup() && popup()->isVisible() && !popup()->graphicsEffect(); });
    }

    // Waits for the page to come to rest after a drag, a lift or a glide back.
    void settle() const {
        WindowPointer::stopGlides();
        QTest::qWait(400);
    }

    int pageOffset() const { return controller->contentView()->verticalScrollBar()->value(); }

    BaseNavigationController* navigation() const { return delegate.navi(); }
    template <typename Screen> Screen* screenOnTop() const {
        return qobject_cast<Screen*>(navigation()->topViewController());
    }
    template <typename Screen> bool showsScreen() const {
        return waitUntil([this] { return screenOnTop<Screen>() != nullptr; });
    }

    // The page's Settings button, the settings' rows and their back button, tapped.
    void openSettings(By by) {
        ASSERT_TRUE(waitUntil([this] { return buttonTitled(QStringLiteral("Settings")) != nullptr; }));
        controller->contentView()->ensureWidgetVisible(buttonTitled(QStringLiteral("Settings")));
        pointer(by).tap(frameOf(buttonTitled(QStringLiteral("Settings"))).center());
        ASSERT_TRUE(showsScreen<SettingMainController>());
    }
    void tapSettingsRow(By by, SettingMainController::Row row) {
        SettingMainController* main = screenOnTop<SettingMainController>();
        ASSERT_TRUE(main);
        pointer(by).tap(frameOf(main->settingTable()->cellForRow(0, row)).center());
    }
    void tapBack(By by) { pointer(by).tap(frameOf(navigation()->navigationBar()->leftButton()).center()); }

    // A case's window size and what taps it, for its trace.
    static std::string sizeAndPointer(QSize window, By by) {
        return QStringLiteral("%1x%2 by %3")
            .arg(window.width())
            .arg(window.height())
            .arg(QLatin1String(WindowPointer::nameOf(by)))
            .toStdString();
    }

    // The middle, in the window, of the shown key of the on-screen keyboard that the test picks.
    std::optional<QPoint> keyPlace(const std::function<bool(const QQuickItem*)>& picks) const {
        const auto* panel = delegate.window()->findChild<KeyboardPanel*>();
        if (!panel || !panel->isVisible())
            return std::nullopt;
        QList<QQuickItem*> items{panel->rootObject()};
        while (!items.isEmpty()) {
            QQuickItem* item = items.takeLast();
            items << item->childItems();
            if (!item->property("key").isValid() || !item->isVisible() || item->opacity() <= 0 ||
                !picks(item))
                continue;
            const QPoint centre = item->mapRectToScene(item->boundingRect()).toRect().center();
            return panel->mapTo(delegate.window(), centre);
        }
        return std::nullopt;
    }
    static std::function<bool(const QQuickItem*)> typing(const QString& text) {
        return [text](const QQuickItem* key) {
            return key->property("text").toString().compare(text, Qt::CaseInsensitive) == 0;
        };
    }
    // A function key by its type in the keyboard's QML: "EnterKey", "HideKeyboardKey", "SymbolModeKey".
    static std::function<bool(const QQuickItem*)> ofType(const char* type) {
        const QString typeName = QLatin1String(type) + QLatin1String("_QML");
        return [typeName](const QQuickItem* key) {
            return QLatin1String(key->metaObject()->className()).startsWith(typeName);
        };
    }

    // Clicks the key of the on-screen keyboard that types `text`.
    void tapKey(const QString& text) {
        const std::optional<QPoint> key = keyPlace(typing(text));
        ASSERT_TRUE(key) << "no key " << text.toStdString();
        pointer(By::Mouse).tap(*key);
    }
};

// With the number pad up for Count, the two-row PIN below it shows a strip above the keys; tapped, it
// takes the focus and the letters, and stands whole above the keyboard, upright, turned and on a
// tablet's screen.
TEST_F(KeyboardAndTaps, AnInputTappedWhileTheKeyboardShowsIsLiftedAboveIt) {
    InputEntity pin = input(QStringLiteral("pin"), 30, passwordInput);
    pin.width = 12;
    pin.height = 2;
    startOn(Page()
                .add(input(QStringLiteral("count"), 25, textInput, digitsFormat))
                .add(pin)
                .add(button(QStringLiteral("More"), jumpButton, QStringLiteral("more"), 35))
                .data(),
            {});
    const struct {
        QSize window;
        By by;
    } cases[] = {{{375, 667}, By::Finger},
                 {{375, 667}, By::Mouse},
                 {{667, 375}, By::Finger},
                 {{1280, 800}, By::Mouse}};
    for (const auto& each : cases) {
        SCOPED_TRACE(sizeAndPointer(each.window, each.by));
        resizeTo(each.window);
        QWidget* count = controller->allInputs().value(0);
        auto* box = qobject_cast<RichBox*>(controller->allInputs().value(1));
        ASSERT_TRUE(count && box);
        controller->contentView()->ensureWidgetVisible(count);
        pointer(each.by).tap(frameOf(count).center());
        ASSERT_TRUE(keyboardShows());
        ASSERT_TRUE(waitUntil([count] { return count->hasFocus(); }));
        settle();
        const QRect strip = frameOf(box).intersected(QRect(0, 0, each.window.width(), keyboard().top()));
        ASSERT_GT(strip.height(), 0) << "PIN is out of reach behind the keys";

        pointer(each.by).tap(strip.center());
        ASSERT_TRUE(waitUntil([box] { return box->textView->hasFocus(); }));
        settle();
        EXPECT_TRUE(OnScreenKeyboard::instance().isShown());
        EXPECT_LE(frameOf(box).bottom(), keyboard().top()) << "PIN stands above the keys";
        EXPECT_GE(frameOf(box).top(), frameOf(controller->contentView()).top()) << "PIN stays on the page";

        box->textView->clearFocus();
        ASSERT_TRUE(keyboardGone());
        settle();
    }
}

// A sub-page pop-up whose input takes the focus with the keyboard: the keys lie over the pop-up and
// its input above them; one tap on the part of Send that the keys leave sends what was typed, and the
// pop-up stays where it is under the finger. Close, under the keys, comes up with a drag of the
// pop-up.
TEST_F(KeyboardAndTaps, TheKeyboardLiesOverAPopUpWhoseSendOneTapSends) {
    InputEntity batch = input(QStringLiteral("batch"), 4);
    batch.focus = takesFocusWithKeyboard;
    startOn(Page()
                .add(input(QStringLiteral("qty"), 4))
                .add(button(QStringLiteral("Details"), jumpButton, QStringLiteral("DETAIL?qty"), 10))
                .detail(18)
                .add(batch)
                .add(button(QStringLiteral("Send"), commitButton, QStringLiteral("sent"), 25))
                .add(button(QStringLiteral("Close"), closeButton, QString(), 31))
                .data(),
            {QStringLiteral("sent")});
    for (const By by : {By::Mouse, By::Finger}) {
        SCOPED_TRACE(WindowPointer::nameOf(by));
        ASSERT_TRUE(waitUntil([this] { return buttonTitled(QStringLiteral("Details")) != nullptr; }));
        pointer(by).tap(frameOf(buttonTitled(QStringLiteral("Details"))).center());
        ASSERT_TRUE(popupShown());
        ASSERT_TRUE(keyboardShows());
        settle();
        QWidget* typing = QApplication::focusWidget();
        ASSERT_TRUE(typing && popup()->isAncestorOf(typing));
        EXPECT_LE(frameOf(typing).bottom(), keyboard().top()) << "the input stands above the keys";
        EXPECT_TRUE(keysShowAt(keyboard().center())) << "the keys lie over the pop-up";
        QTest::keyClicks(typing, QStringLiteral("B7"));

        Button* send = buttonTitled(QStringLiteral("Send"));
        ASSERT_TRUE(send);
        const QRect sendOut = frameOf(send).intersected(QRect(0, 0, 375, keyboard().top()));
        ASSERT_GT(sendOut.height(), 0);
        ASSERT_LT(sendOut.height(), send->height()) << "Send lies partly under the keys";
        const qsizetype before = server.requests().size();
        const QRect sendAt = frameOf(send);
        restingTap(by, sendOut.center(),
                   [&] { EXPECT_EQ(frameOf(send), sendAt) << "Send stays under the finger"; });
        ASSERT_NO_FATAL_FAILURE(
            expectSentOnce(before, QStringLiteral("sent"), QStringLiteral("batch"), QStringLiteral("B7")));
    }

    pointer(By::Finger).tap(frameOf(buttonTitled(QStringLiteral("Details"))).center());
    ASSERT_TRUE(popupShown());
    ASSERT_TRUE(keyboardShows());
    settle();
    Button* close = buttonTitled(QStringLiteral("Close"));
    ASSERT_TRUE(close);
    ASSERT_GT(frameOf(close).top(), keyboard().top()) << "Close lies under the keys";
    const QRect panel = frameOf(close->parentWidget());
    pointer(By::Finger).drag(QPoint(panel.right() - 20, panel.top() + 150), QPoint(0, -150));
    settle();
    ASSERT_LT(frameOf(close).bottom(), keyboard().top()) << "the drag brought Close above the keys";
    pointer(By::Mouse).tap(frameOf(close).center());
    EXPECT_TRUE(waitUntil([this] { return !popup() || !popup()->isVisible(); }));
}

// A dialog page as the sample one: a box 16 cells wide and 8 rows high with an input, and OK and
// Close side by side below it; OK sends the input to "saved".
QByteArray dialogPage() {
    XMLEntity box;
    box.bitmap = 1;
    box.dialog = 2;
    box.width = 16;
    box.height = 8;
    box.bgColor = QStringLiteral("#FFFDE7");
    InputEntity checked = input(QStringLiteral("checked"), 5);
    checked.width = 12;
    ButtonEntity ok = button(QStringLiteral("OK"), commitButton, QStringLiteral("saved"), 10);
    ok.width = 6;
    ButtonEntity close = button(QStringLiteral("Close"), closeButton, QString(), 10);
    close.point_x = 9;
    close.width = 6;
    return PageStreamBuilder().header(box).add(checked).add(ok).add(close).data();
}

// The keys up for a dialog page's input: the dialog's box stands above them, with the input in
// sight. A box taller than the room there, as in a phone's window on its side, scrolls under a drag
// until OK and Close show above the keys, and one tap on OK sends what was typed.
TEST_F(KeyboardAndTaps, ADialogPagesButtonsComeAboveTheKeysAndItsOkSends) {
    write(QStringLiteral("dialog"), dialogPage());
    write(QStringLiteral("saved"), dialogPage());
    startOn(Page()
                .add(input(QStringLiteral("ref"), 4))
                .add(button(QStringLiteral("Dialog"), jumpButton, QStringLiteral("dialog"), 8))
                .data(),
            {});
    ASSERT_TRUE(waitUntil([this] { return buttonTitled(QStringLiteral("Dialog")) != nullptr; }));
    pointer(By::Mouse).tap(frameOf(buttonTitled(QStringLiteral("Dialog"))).center());
    const auto dialog = [this] { return controller->findChild<DialogViewController*>(); };
    const auto dialogButton = [&](const QString& title) -> Button* {
        for (Button* shown : liveControls(dialog()->controls().allButtons))
            if (shown->isVisible() && shown->text() == title)
                return shown;
        return nullptr;
    };
    const struct {
        QSize window;
        By by;
    } cases[] = {
        {{667, 375}, By::Finger}, {{667, 375}, By::Mouse}, {{375, 667}, By::Finger}, {{375, 667}, By::Mouse}};
    for (const auto& each : cases) {
        SCOPED_TRACE(sizeAndPointer(each.window, each.by));
        ASSERT_TRUE(waitUntil([&] { return dialog() && dialogButton(QStringLiteral("OK")); }));
        resizeTo(each.window);
        QWidget* checked = dialog()->allInputs().value(0);
        ASSERT_TRUE(checked);
        pointer(each.by).tap(frameOf(checked).center());
        ASSERT_TRUE(keyboardShows());
        ASSERT_TRUE(waitUntil([checked] { return checked->hasFocus(); }));
        settle();
        const QRect box = frameOf(dialog()->contentView());
        EXPECT_LE(box.bottom(), keyboard().top()) << "the dialog's box stands above the keys";
        EXPECT_TRUE(box.contains(frameOf(checked))) << "the input is in sight";
        QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("12"));

        // Beside the controls, from the foot of what shows of the box up to its top.
        const QRect room = box.intersected(QRect(0, 0, each.window.width(), keyboard().top()));
        pointer(each.by).drag(QPoint(room.right() - 8, room.bottom() - 8), QPoint(0, 16 - room.height()));
        settle();
        Button* ok = dialogButton(QStringLiteral("OK"));
        Button* close = dialogButton(QStringLiteral("Close"));
        ASSERT_TRUE(ok && close);
        ASSERT_TRUE(room.contains(frameOf(ok))) << "OK shows above the keys";
        EXPECT_TRUE(room.contains(frameOf(close))) << "Close shows above the keys";

        const qsizetype before = server.requests().size();
        pointer(each.by).tap(frameOf(ok).center());
        ASSERT_NO_FATAL_FAILURE(
            expectSentOnce(before, QStringLiteral("saved"), QStringLiteral("checked"), QStringLiteral("12")));
    }
}

// After a pop-up closes, the page it covered comes back fitted, with its focused input in sight: a
// page dragged to the end of the keyboard's room while the keyboard showed does not stay there.
TEST_F(KeyboardAndTaps, AfterAPopUpClosesThePagesFocusedInputIsInSight) {
    startOn(Page()
                .add(input(QStringLiteral("ref"), 4))
                .add(button(QStringLiteral("Details"), jumpButton, QStringLiteral("DETAIL"), 30))
                .detail(8)
                .add(input(QStringLiteral("batch"), 4))
                .add(button(QStringLiteral("Close"), closeButton, QString(), 11))
                .data(),
            {});
    for (const By by : {By::Mouse, By::Finger}) {
        SCOPED_TRACE(WindowPointer::nameOf(by));
        QWidget* ref = controller->allInputs().value(0);
        ASSERT_TRUE(ref);
        pointer(by).tap(frameOf(ref).center());
        ASSERT_TRUE(keyboardShows());
        settle();
        const QRect page = frameOf(controller->contentView());
        pointer(by).drag(QPoint(page.right() - 10, keyboard().top() - 20), QPoint(0, -300));
        settle();
        ASSERT_FALSE(frameOf(ref).intersects(page)) << "the drag took the input out of sight";

        pointer(by).tap(frameOf(buttonTitled(QStringLiteral("Details"))).center());
        ASSERT_TRUE(popupShown());
        ASSERT_TRUE(keyboardGone());
        pointer(by).tap(frameOf(buttonTitled(QStringLiteral("Close"))).center());
        ASSERT_TRUE(waitUntil([this] { return !popup() || !popup()->isVisible(); }));
        settle();
        EXPECT_TRUE(page.contains(frameOf(ref))) << "offset " << pageOffset();
    }
}

// The keyboard up for Count, the page dragged up by Save until Save shows above the keys: a tap on
// Save that rests, so that its press ends the editing before it lifts, sends the page once, with
// what was typed.
TEST_F(KeyboardAndTaps, ARestingTapReachesTheButtonItPressedWhileThePageMovesBack) {
    startOn(Page()
                .add(input(QStringLiteral("count"), 25, textInput, digitsFormat))
                .add(button(QStringLiteral("Save"), commitButton, QStringLiteral("saved"), 38))
                .data(),
            {QStringLiteral("saved")});
    for (const By by : {By::Mouse, By::Finger}) {
        SCOPED_TRACE(WindowPointer::nameOf(by));
        ASSERT_TRUE(waitUntil([this] { return buttonTitled(QStringLiteral("Save")) != nullptr; }));
        QWidget* count = controller->allInputs().value(0);
        pointer(by).tap(frameOf(count).center());
        ASSERT_TRUE(keyboardShows());
        QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("7"));
        settle();
        Button* save = buttonTitled(QStringLiteral("Save"));
        const QRect page = frameOf(controller->contentView());
        pointer(by).drag(QPoint(page.right() - 10, keyboard().top() - 20), QPoint(0, -200));
        settle();
        ASSERT_LT(frameOf(save).bottom(), keyboard().top()) << "Save shows above the keys";
        const int lifted = pageOffset();

        const qsizetype before = server.requests().size();
        restingTap(by, frameOf(save).center());
        ASSERT_TRUE(waitUntil([&] { return server.requests().size() > before; }))
            << "the page moved back " << lifted - pageOffset() << " px under the finger";
        EXPECT_EQ(server.requests().size(), before + 1);
        EXPECT_EQ(server.requests().last()[QStringLiteral("page")].toString(), QStringLiteral("saved"));
        EXPECT_EQ(
            server.requests().last()[QStringLiteral("keys")].toObject()[QStringLiteral("count")].toString(),
            QStringLiteral("7"));
        ASSERT_TRUE(waitUntil([] { return !Globe::getInstall()->isCommit; }));
        ASSERT_TRUE(keyboardGone());
        settle();
    }
}

// Back from the GPS settings, the page's number input tapped is lifted above the number pad and has
// its Done key, as before the visit: the GPS screen leaves the keyboard to the page when it goes.
TEST_F(KeyboardAndTaps, BackFromTheGpsSettingsANumberInputIsLiftedWithItsDoneKey) {
    startOn(Page()
                .add(button(QStringLiteral("Settings"), settingsButton, QString(), 4))
                .add(input(QStringLiteral("count"), 12, textInput, digitsFormat))
                .data(),
            {}, QSize(667, 375));
    for (const By by : {By::Mouse, By::Finger}) {
        SCOPED_TRACE(WindowPointer::nameOf(by));
        openSettings(by);
        tapSettingsRow(by, SettingMainController::gps);
        ASSERT_TRUE(showsScreen<GPSSettingViewController>());
        tapBack(by);
        ASSERT_TRUE(showsScreen<SettingMainController>());
        tapBack(by);
        ASSERT_TRUE(showsScreen<ViewController>());

        QWidget* count = controller->allInputs().value(0);
        ASSERT_TRUE(count);
        pointer(by).tap(frameOf(count).center());
        ASSERT_TRUE(keyboardShows());
        ASSERT_TRUE(waitUntil([count] { return count->hasFocus(); }));
        settle();
        EXPECT_LE(frameOf(count).bottom(), keyboard().top()) << "the input stands above the keys";
        EXPECT_TRUE(waitUntil([] {
            const QWidget* done = Globe::getInstall()->mDoneButton.get();
            return done && done->isVisible();
        })) << "the number pad has its Done key";

        count->clearFocus();
        ASSERT_TRUE(keyboardGone());
        settle();
    }
}

// The GPS settings' intervals, which hold only digits, bring the number pad; their URL the letters.
TEST_F(KeyboardAndTaps, TheGpsIntervalsBringTheNumberPad) {
    startOn(Page()
                .add(button(QStringLiteral("Settings"), settingsButton, QString(), 4))
                .add(input(QStringLiteral("count"), 12, textInput, digitsFormat))
                .data(),
            {});
    openSettings(By::Finger);
    tapSettingsRow(By::Finger, SettingMainController::gps);
    ASSERT_TRUE(showsScreen<GPSSettingViewController>());
    auto* gps = screenOnTop<GPSSettingViewController>();
    pointer(By::Finger).tap(frameOf(gps->viewWithTag(GPSSettingViewController::sendSwitchTag)).center());
    ASSERT_TRUE(waitUntil([gps] { return gps->field(GPSSettingViewController::urlTag) != nullptr; }));
    settle();

    const struct {
        int tag;
        bool digitsOnly;
    } fields[] = {{GPSSettingViewController::sendTimeTag, true},
                  {GPSSettingViewController::urlTag, false},
                  {GPSSettingViewController::updateTimeTag, true}};
    for (const auto& typed : fields) {
        SCOPED_TRACE(typed.tag);
        QLineEdit* field = gps->field(typed.tag);
        ASSERT_TRUE(field);
        pointer(By::Finger).tap(frameOf(field).center());
        ASSERT_TRUE(keyboardShows());
        ASSERT_TRUE(waitUntil([field] { return field->hasFocus(); }));
        const QString key = typed.digitsOnly ? QStringLiteral("5") : QStringLiteral("a");
        EXPECT_TRUE(waitUntil([this, key] { return keyPlace(typing(key)).has_value(); }))
            << "no key " << key.toStdString();
        EXPECT_EQ(keyPlace(typing(QStringLiteral("a"))).has_value(), !typed.digitsOnly);

        field->clearFocus();
        ASSERT_TRUE(keyboardGone());
        settle();
    }
}

// The toast of Save UI, going, leaves the keys with the identifiers screen on top: typed while the UI
// field edits, they go into it; with no field editing, none comes up for the page's input behind.
TEST_F(KeyboardAndTaps, KeysStayWithTheSettingsScreenWhenItsToastGoes) {
    startOn(Page()
                .add(button(QStringLiteral("Settings"), settingsButton, QString(), 4))
                .add(input(QStringLiteral("name"), 12))
                .data(),
            {});
    QWidget* name = controller->allInputs().value(0);
    ASSERT_TRUE(name);
    pointer(By::Finger).tap(frameOf(name).center());
    ASSERT_TRUE(keyboardShows());
    ASSERT_TRUE(waitUntil([name] { return name->hasFocus(); }));
    openSettings(By::Finger);
    tapSettingsRow(By::Finger, SettingMainController::identifiers);
    ASSERT_TRUE(showsScreen<SettingUISIViewController>());
    auto* identifiers = screenOnTop<SettingUISIViewController>();
    QLineEdit* ui = identifiers->uiValue;
    auto* cell = qobject_cast<SettingTableCell*>(ui->parentWidget());
    ASSERT_TRUE(cell && cell->switchView());
    pointer(By::Finger).tap(frameOf(cell->switchView()).center());
    ASSERT_TRUE(waitUntil([identifiers] { return identifiers->saveBt->isVisible(); }));
    const auto toastGone = [this] {
        return waitUntil([this] { return delegate.window()->findChildren<UIToast*>().isEmpty(); });
    };

    pointer(By::Finger).tap(frameOf(ui).center());
    ASSERT_TRUE(keyboardShows());
    ASSERT_TRUE(waitUntil([ui] { return ui->hasFocus(); }));
    tapKey(QStringLiteral("x"));
    pointer(By::Finger).tap(frameOf(identifiers->saveBt).center());
    ASSERT_FALSE(delegate.window()->findChildren<UIToast*>().isEmpty()) << "Save UI tells";
    ASSERT_TRUE(toastGone());
    settle();
    EXPECT_TRUE(ui->hasFocus());
    tapKey(QStringLiteral("q"));
    EXPECT_TRUE(ui->text().contains(QLatin1String("xq"))) << ui->text().toStdString();

    settle();
    const std::optional<QPoint> enter = keyPlace(ofType("EnterKey"));
    ASSERT_TRUE(enter);
    pointer(By::Mouse).tap(*enter);
    ASSERT_TRUE(keyboardGone());
    settle();
    pointer(By::Finger).tap(frameOf(identifiers->saveBt).center());
    ASSERT_TRUE(toastGone());
    settle();
    EXPECT_FALSE(name->hasFocus());
    EXPECT_FALSE(OnScreenKeyboard::instance().isShown());
    EXPECT_TRUE(controller->inputText(name).isEmpty()) << controller->inputText(name).toStdString();
}

// The batch folder at the foot of the main settings, tapped once the list is dragged to its end, stands
// above the keyboard, upright, turned and on a tablet's screen, and takes what the keys type.
TEST_F(KeyboardAndTaps, TheSettingsBatchFolderTappedStandsAboveTheKeys) {
    startOn(Page()
                .add(button(QStringLiteral("Settings"), settingsButton, QString(), 4))
                .add(input(QStringLiteral("ref"), 8))
                .data(),
            {});
    const struct {
        QSize window;
        By by;
    } cases[] = {{{667, 375}, By::Finger}, {{375, 667}, By::Mouse}, {{1280, 800}, By::Mouse}};
    for (const auto& each : cases) {
        SCOPED_TRACE(sizeAndPointer(each.window, each.by));
        resizeTo(each.window);
        openSettings(each.by);
        SettingMainController* main = screenOnTop<SettingMainController>();
        const QRect list = frameOf(main->settingTable());
        pointer(each.by).drag(QPoint(list.center().x(), list.bottom() - 20), QPoint(0, -150));
        settle();
        auto* batch =
            qobject_cast<QLineEdit*>(GroupedTable::viewWithTag(main, SettingMainController::batchPathTag));
        ASSERT_TRUE(batch);
        ASSERT_LE(frameOf(batch).bottom(), each.window.height()) << "the list's end is in sight";

        pointer(each.by).tap(frameOf(batch).center());
        ASSERT_TRUE(keyboardShows());
        ASSERT_TRUE(waitUntil([batch] { return batch->hasFocus(); }));
        settle();
        EXPECT_LE(frameOf(batch).bottom(), keyboard().top()) << "the field stands above the keys";
        EXPECT_GE(frameOf(batch).top(), NavigationBar::bottom) << "and below the bar";
        tapKey(QStringLiteral("b"));
        EXPECT_TRUE(waitUntil([batch] {
            return batch->text().endsWith(QLatin1String("b"), Qt::CaseInsensitive);
        })) << batch->text().toStdString();

        batch->clearFocus();
        ASSERT_TRUE(keyboardGone());
        tapBack(each.by);
        ASSERT_TRUE(showsScreen<ViewController>());
    }
}

// A drag that takes the input being typed into out of sight, under the bar above it or under the
// keys: the next key tapped brings it back into sight, above the keys, and it takes the key. On the
// page upright, and on the communication settings turned.
TEST_F(KeyboardAndTaps, AKeyTypedIntoAnInputOutOfSightBringsItBack) {
    startOn(Page()
                .add(button(QStringLiteral("Settings"), settingsButton, QString(), 4))
                .add(input(QStringLiteral("count"), 12, textInput, digitsFormat))
                .add(input(QStringLiteral("qty"), 25, textInput, digitsFormat))
                .add(button(QStringLiteral("End"), jumpButton, QStringLiteral("end"), 60))
                .data(),
            {});
    constexpr int thePort = -1;
    const struct {
        const char* name;
        QSize window;
        int input;
        QPoint along;
        By by;
    } cases[] = {
        {"count, under the header", {375, 667}, 0, {0, -300}, By::Finger},
        {"qty, under the keys", {375, 667}, 1, {0, 300}, By::Mouse},
        {"port, under the bar", {667, 375}, thePort, {0, -80}, By::Mouse},
        {"port, under the bar by a finger", {667, 375}, thePort, {0, -80}, By::Finger},
    };
    for (const auto& each : cases) {
        SCOPED_TRACE(each.name);
        resizeTo(each.window);
        QWidget* field = nullptr;
        int top = 0;
        if (each.input == thePort) {
            openSettings(each.by);
            tapSettingsRow(each.by, SettingMainController::communication);
            ASSERT_TRUE(showsScreen<SettingCommViewController>());
            field = GroupedTable::viewWithTag(navigation()->topViewController(), CommSettingRules::portTag);
            top = NavigationBar::bottom;
        } else {
            field = controller->allInputs().value(each.input);
            top = frameOf(controller->contentView()).top();
        }
        ASSERT_TRUE(field);
        pointer(each.by).tap(frameOf(field).center());
        ASSERT_TRUE(keyboardShows());
        ASSERT_TRUE(waitUntil([field] { return field->hasFocus(); }));
        settle();
        const QString typed = field->inputMethodQuery(Qt::ImSurroundingText).toString();

        // Beside the fields, from the foot of the room above the keys up, or from its top down.
        const QRect room(0, top, each.window.width(), keyboard().top() - top);
        const int x = each.window.width() - 8;
        pointer(each.by).drag(each.along.y() < 0 ? QPoint(x, room.bottom() - 10) : QPoint(x, room.top() + 25),
                              each.along);
        settle();
        ASSERT_FALSE(room.contains(frameOf(field))) << "the drag took the input out of sight";
        tapKey(QStringLiteral("7"));
        EXPECT_TRUE(waitUntil([&] { return room.contains(frameOf(field)); })) << "the key brought it back";
        EXPECT_EQ(field->inputMethodQuery(Qt::ImSurroundingText).toString(), typed + QStringLiteral("7"));
        EXPECT_TRUE(field->hasFocus());

        // A port that cannot be used would hold the screen.
        if (auto* port = qobject_cast<QLineEdit*>(field); each.input == thePort)
            port->setText(typed);
        field->clearFocus();
        ASSERT_TRUE(keyboardGone());
        settle();
        if (each.input == thePort) {
            tapBack(each.by);
            ASSERT_TRUE(showsScreen<SettingMainController>());
            tapBack(each.by);
            ASSERT_TRUE(showsScreen<ViewController>());
        }
    }
}

// A multi-line input taller than the room above the keys, tapped on its last line: it comes up with
// its top in sight and that line under the keys; the next key tapped brings the line it types on
// above the keys.
TEST_F(KeyboardAndTaps, AKeyTypedOnALineOfATallInputUnderTheKeysBringsTheLineUp) {
    InputEntity note = input(QStringLiteral("note"), 14);
    note.width = 12;
    note.height = 10;
    note.len1 = 0;
    note.len2 = 0;
    note.len3 = 0;
    note.defaultValue = QStringLiteral("word ").repeated(60);
    constexpr QSize turned(667, 375);
    startOn(Page().add(note).add(button(QStringLiteral("End"), jumpButton, QStringLiteral("end"), 60)).data(),
            {}, turned);
    auto* box = qobject_cast<RichBox*>(controller->allInputs().value(0));
    ASSERT_TRUE(box);
    QWidget* view = box->textView;
    const QRect page = frameOf(controller->contentView());
    pointer(By::Mouse).drag(QPoint(turned.width() - 8, page.bottom() - 10), QPoint(0, -200));
    settle();
    const QRect text = frameOf(view).intersected(page);
    ASSERT_GT(text.height(), 100) << "the input's foot shows";

    pointer(By::Mouse).tap(QPoint(text.left() + 40, text.bottom() - 10));
    ASSERT_TRUE(keyboardShows());
    ASSERT_TRUE(waitUntil([view] { return view->hasFocus(); }));
    settle();
    const QRect room(0, page.top(), turned.width(), keyboard().top() - page.top());
    const auto typingLine = [view, this] {
        return view->inputMethodQuery(Qt::ImCursorRectangle).toRect().translated(frameOf(view).topLeft());
    };
    ASSERT_GT(frameOf(view).height(), room.height());
    ASSERT_FALSE(room.contains(typingLine())) << "the line tapped lies under the keys";
    const qsizetype length = view->inputMethodQuery(Qt::ImSurroundingText).toString().size();
    tapKey(QStringLiteral("b"));
    EXPECT_TRUE(waitUntil([&] { return room.contains(typingLine()); })) << "the key brought the line up";
    EXPECT_EQ(view->inputMethodQuery(Qt::ImSurroundingText).toString().size(), length + 1);
    view->clearFocus();
    ASSERT_TRUE(keyboardGone());
}

// The calendar's year, tapped, is chosen without keys, as on a date wheel: no keyboard comes over
// the picker (its first key ended the year's editing and was lost), the year's arrows step it, and
// OK writes the date of the year chosen at once. Upright and turned.
TEST_F(KeyboardAndTaps, TheCalendarsYearIsChosenWithoutKeys) {
    InputEntity day = input(QStringLiteral("day"), 6, dateInput);
    day.fmt = yearMonthDay;
    startOn(Page().add(day).data(), {});
    const struct {
        QSize window;
        By by;
    } cases[] = {{{375, 667}, By::Finger}, {{667, 375}, By::Mouse}};
    for (const auto& each : cases) {
        SCOPED_TRACE(sizeAndPointer(each.window, each.by));
        resizeTo(each.window);
        auto* field = qobject_cast<Input*>(controller->allInputs().value(0));
        ASSERT_TRUE(field);
        const auto* icon = field->findChild<UIScanImageTapGestureRecognizer*>();
        ASSERT_TRUE(icon);
        pointer(each.by).tap(frameOf(icon->view()).center());
        const auto shownCalendar = [] {
            const QList<QWidget*> widgets = QApplication::allWidgets();
            for (QWidget* widget : widgets)
                if (auto* calendar = qobject_cast<TarvoCalendar*>(widget);
                    calendar && calendar->popview && calendar->popview->isVisible())
                    return calendar;
            return static_cast<TarvoCalendar*>(nullptr);
        };
        TarvoCalendar* calendar = nullptr;
        ASSERT_TRUE(waitUntil([&] {
            calendar = shownCalendar();
            return calendar && !calendar->popview->graphicsEffect();
        }));
        QCalendarWidget* picker = calendar->datePicker;
        const QDate picked = picker->selectedDate();
        auto* yearButton = picker->findChild<QToolButton*>(QStringLiteral("qt_calendar_yearbutton"));
        auto* year = picker->findChild<QSpinBox*>();
        ASSERT_TRUE(yearButton && year);

        pointer(each.by).tap(frameOf(yearButton).center());
        ASSERT_TRUE(waitUntil([year] { return year->isVisible(); }));
        QStyleOptionSpinBox arrows;
        arrows.initFrom(year);
        arrows.subControls = QStyle::SC_SpinBoxUp;
        const QRect up =
            year->style()->subControlRect(QStyle::CC_SpinBox, &arrows, QStyle::SC_SpinBoxUp, year);
        pointer(each.by).tap(frameOf(year).topLeft() + up.center());
        EXPECT_TRUE(waitUntil([&] { return picker->selectedDate() == picked.addYears(1); }))
            << picker->selectedDate().toString().toStdString();
        EXPECT_FALSE(OnScreenKeyboard::instance().isShown()) << "no keys lie over the picker";

        const QList<QPushButton*> buttons = calendar->toolbar->findChildren<QPushButton*>();
        const auto ok = std::find_if(buttons.begin(), buttons.end(), [](const QPushButton* button) {
            return button->text().trimmed() == QLatin1String("OK");
        });
        ASSERT_NE(ok, buttons.end());
        pointer(each.by).tap(frameOf(*ok).center());
        EXPECT_TRUE(waitUntil([&] {
            return field->shownText() == TarvoCalendar::formatDate(picked.addYears(1), yearMonthDay);
        })) << field->shownText().toStdString();
        ASSERT_TRUE(waitUntil([&] { return shownCalendar() == nullptr; }));
    }
}

// Quick taps that a hand makes on purpose act each, as the keys and buttons they land on stay where
// they were: a number key twice 80 ms apart, letters 60 ms apart, and a key, then the page's OK
// above the keys 150 ms later.
TEST_F(KeyboardAndTaps, QuickTapsOnKeysThatStayAndOnAButtonBesideThemAct) {
    startOn(Page()
                .add(input(QStringLiteral("name"), 4))
                .add(input(QStringLiteral("qty"), 9, textInput, digitsFormat))
                .add(button(QStringLiteral("OK"), commitButton, QStringLiteral("next"), 14))
                .data(),
            {QStringLiteral("next")});
    WindowPointer mouse = pointer(By::Mouse);
    QWidget* name = controller->allInputs().value(0);
    QWidget* quantity = controller->allInputs().value(1);
    ASSERT_TRUE(name && quantity);

    mouse.tap(frameOf(quantity).center());
    ASSERT_TRUE(keyboardShows());
    ASSERT_TRUE(waitUntil([quantity] { return quantity->hasFocus(); }));
    settle();
    const std::optional<QPoint> one = keyPlace(typing(QStringLiteral("1")));
    ASSERT_TRUE(one);
    mouse.tap(*one);
    mouse.tapAfter(*one, 80);
    EXPECT_TRUE(waitUntil([&] { return controller->inputText(quantity) == QLatin1String("11"); }))
        << controller->inputText(quantity).toStdString();

    mouse.tap(frameOf(name).center());
    ASSERT_TRUE(waitUntil([name] { return name->hasFocus(); }));
    ASSERT_TRUE(waitUntil([this] { return keyPlace(typing(QStringLiteral("a"))).has_value(); }));
    settle();
    bool first = true;
    for (const QString& letter : {QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c")}) {
        const std::optional<QPoint> key = keyPlace(typing(letter));
        ASSERT_TRUE(key) << letter.toStdString();
        if (std::exchange(first, false))
            mouse.tap(*key);
        else
            mouse.tapAfter(*key, 60);
    }
    EXPECT_TRUE(waitUntil([&] {
        return controller->inputText(name).compare(QLatin1String("abc"), Qt::CaseInsensitive) == 0;
    })) << controller->inputText(name).toStdString();

    const std::optional<QPoint> d = keyPlace(typing(QStringLiteral("d")));
    Button* ok = buttonTitled(QStringLiteral("OK"));
    ASSERT_TRUE(d && ok);
    ASSERT_LT(frameOf(ok).bottom(), keyboard().top()) << "OK shows above the keys";
    const qsizetype before = server.requests().size();
    mouse.tap(*d);
    mouse.tapAfter(frameOf(ok).center(), 150);
    ASSERT_TRUE(waitUntil([&] { return server.requests().size() > before; })) << "OK did not act";
    const QJsonObject sent = server.requests().last();
    EXPECT_EQ(sent[QStringLiteral("page")].toString(), QStringLiteral("next"));
    EXPECT_EQ(sent[QStringLiteral("keys")].toObject()[QStringLiteral("qty")].toString(),
              QStringLiteral("11"));
    EXPECT_EQ(sent[QStringLiteral("keys")].toObject()[QStringLiteral("name")].toString().toLower(),
              QStringLiteral("abcd"));
}

// Keys tapped quickly one after another on other places of the keyboard, the keyboard's own layout
// keys among them, are all typed, whatever those keys drew meanwhile: a, b, &123, 1, 2, ABC and c,
// each lifted 60, 150 or 250 ms before the next lands, by the events' own times. OK then sends what
// was typed.
TEST_F(KeyboardAndTaps, KeysTappedQuicklyAfterTheLayoutKeyAreTyped) {
    startOn(Page()
                .add(input(QStringLiteral("name"), 4))
                .add(button(QStringLiteral("OK"), commitButton, QStringLiteral("next"), 9))
                .data(),
            {QStringLiteral("next")});
    WindowPointer mouse = pointer(By::Mouse);
    QWidget* name = controller->allInputs().value(0);
    ASSERT_TRUE(name);
    mouse.tap(frameOf(name).center());
    ASSERT_TRUE(keyboardShows());
    ASSERT_TRUE(waitUntil([name] { return name->hasFocus(); }));
    settle();

    const auto layoutKey = ofType("SymbolModeKey");
    const std::function<bool(const QQuickItem*)> keys[] = {
        typing(QStringLiteral("a")), typing(QStringLiteral("b")), layoutKey,
        typing(QStringLiteral("1")), typing(QStringLiteral("2")), layoutKey,
        typing(QStringLiteral("c"))};
    QString typed;
    for (const int apart : {60, 150, 250}) {
        SCOPED_TRACE(testing::Message() << apart << " ms apart");
        bool first = true;
        for (const auto& key : keys) {
            std::optional<QPoint> at;
            ASSERT_TRUE(waitUntil([&] { return (at = keyPlace(key)).has_value(); }))
                << "no such key shows; typed " << controller->inputText(name).toStdString();
            mouse.tapAfter(*at, std::exchange(first, false) ? 600 : apart);
        }
        typed += QStringLiteral("ab12c");
        EXPECT_TRUE(waitUntil([&] {
            return controller->inputText(name).compare(typed, Qt::CaseInsensitive) == 0;
        })) << controller->inputText(name).toStdString();
    }

    Button* ok = buttonTitled(QStringLiteral("OK"));
    ASSERT_TRUE(ok);
    ASSERT_LT(frameOf(ok).bottom(), keyboard().top()) << "OK shows above the keys";
    const qsizetype before = server.requests().size();
    mouse.tapAfter(frameOf(ok).center(), 600);
    ASSERT_TRUE(waitUntil([&] { return server.requests().size() > before; })) << "OK did not act";
    EXPECT_EQ(server.requests()
                  .last()[QStringLiteral("keys")]
                  .toObject()[QStringLiteral("name")]
                  .toString()
                  .toLower(),
              typed);
}

// A GPS report goes out between each key's lift and the next key's press, as reports every second
// do while a number is typed: every key typed is typed. A gloved double tap on OK then sends once.
TEST_F(KeyboardAndTaps, KeysTypedWhileGpsReportsGoAreAllTyped) {
    write(QStringLiteral("gps.do"), textPage(QStringLiteral("GPS taken")));
    const QString log = pages.filePath(QStringLiteral("standing.nmea"));
    ASSERT_TRUE(NmeaLog::write(
        log, NmeaLog::standingFixes({QDateTime::currentDateTimeUtc(), 35.5, 139.25, 0.0, 0.0}, 120)));
    GPSModel::getInstall()->usePositionSource(GPSPositionFeed::nmeaLog(log));
    RWFile* config = RWFile::getInstance();
    config->copyFile();
    config->writePropertiesToFile(QStringLiteral("GPS_SendServiceStatus"), QStringLiteral("1"));
    config->writePropertiesToFile(QStringLiteral("GPS_RequestUrl"), QStringLiteral("gps.do"));
    // The reports go when the test sends them, not on a timer.
    config->writePropertiesToFile(QStringLiteral("GPS_SendTime"), QStringLiteral("3600:3600"));
    startOn(Page()
                .add(input(QStringLiteral("qty"), 4, textInput, digitsFormat))
                .add(button(QStringLiteral("OK"), commitButton, QStringLiteral("next"), 9))
                .data(),
            {QStringLiteral("next")});
    const auto reports = [this] {
        const QList<QJsonObject> requests = server.requests();
        return std::count_if(requests.cbegin(), requests.cend(), [](const QJsonObject& request) {
            return request[QStringLiteral("page")].toString() == QLatin1String("gps.do");
        });
    };
    const auto idle = [] {
        const Globe* globe = Globe::getInstall();
        return !globe->isCommit && !globe->isSendGPS && !RequestFlow::requestOutstanding();
    };
    WindowPointer mouse = pointer(By::Mouse);
    QWidget* quantity = controller->allInputs().value(0);
    ASSERT_TRUE(quantity);
    mouse.tap(frameOf(quantity).center());
    ASSERT_TRUE(keyboardShows());
    ASSERT_TRUE(waitUntil([quantity] { return quantity->hasFocus(); }));
    settle();

    const QString digits = QStringLiteral("246813");
    for (const QChar digit : digits) {
        const std::optional<QPoint> key = keyPlace(typing(digit));
        ASSERT_TRUE(key) << "no key " << QString(digit).toStdString();
        if (digit == digits.front())
            mouse.tap(*key);
        else
            mouse.tapAfter(*key, 200);
        const auto before = reports();
        GPSModel::getInstall()->sendGps();
        ASSERT_TRUE(waitUntil([&] { return reports() > before && idle(); })) << "no report went";
    }
    EXPECT_EQ(controller->inputText(quantity), digits);

    Button* ok = buttonTitled(QStringLiteral("OK"));
    ASSERT_TRUE(ok);
    const QPoint okAt = frameOf(ok).center();
    const qsizetype before = server.requests().size();
    mouse.tapAfter(okAt, 600);
    mouse.tapAfter(okAt, 100);
    ASSERT_TRUE(waitUntil([&] { return server.requests().size() > before && idle(); }));
    waitAndSeeNothing(300);
    const QList<QJsonObject> sent = server.requests().mid(before);
    ASSERT_EQ(sent.size(), 1) << "the second tap on OK acted";
    EXPECT_EQ(sent.first()[QStringLiteral("keys")].toObject()[QStringLiteral("qty")].toString(), digits);
}

// What a tap on the terminal may change: the pages the server was asked for, the focus, the keys
// shown, what the inputs hold, the screen on top and its pop-up.
struct Acted {
    QStringList asked;
    const QWidget* focus = nullptr;
    // The keyboard's layout while it shows; empty while hidden.
    QString keys;
    QStringList typed;
    const QWidget* screen = nullptr;
    bool popUp = false;

    bool operator==(const Acted& other) const = default;
};

void PrintTo(const Acted& acted, std::ostream* out) {
    *out << "asked [" << acted.asked.join(QLatin1Char(' ')).toStdString() << "], focus on "
         << (acted.focus ? acted.focus->metaObject()->className() : "nothing") << ", keys "
         << (acted.keys.isEmpty() ? std::string("hidden") : QFileInfo(acted.keys).baseName().toStdString())
         << ", typed [" << acted.typed.join(QLatin1Char('|')).toStdString() << "]"
         << (acted.popUp ? ", pop-up shown" : "");
}

// The terminal asked for one page more since before, and only for this one.
bool asksOnce(const Acted& before, const Acted& now, const char* page) {
    return now.asked.size() == before.asked.size() + 1 && now.asked.last() == QLatin1String(page);
}

// What the deliberate tap after a double tap does.
bool asksForMore(const Acted& before, const Acted& now) {
    return asksOnce(before, now, "more");
}
bool switchesToSymbols(const Acted& before, const Acted& now) {
    return now.keys != before.keys && now.keys.contains(QLatin1String("symbols"));
}

// A button that takes the window's width and more than its height below the row, where the keys
// lie or lay.
ButtonEntity wall(const QString& title, int kind, const QString& url, int row) {
    ButtonEntity e = button(title, kind, url, row);
    e.point_x = 1;
    e.width = 19;
    e.height = 40;
    return e;
}

// Its last input's Return presses Send, which asks for "next": a page of one button under the keys.
QByteArray lotPage() {
    constexpr int submitButton = 6;
    return Page()
        .add(input(QStringLiteral("item"), 4))
        .add(input(QStringLiteral("lot"), 9))
        .add(button(QStringLiteral("Send"), submitButton, QStringLiteral("next"), 14))
        .data();
}
QByteArray morePagesPage() {
    return Page().add(wall(QStringLiteral("More pages"), jumpButton, QStringLiteral("more"), 1)).data();
}
// A number input over a button that reaches under the keys.
QByteArray countPage() {
    return Page()
        .add(input(QStringLiteral("count"), 4, textInput, digitsFormat))
        .add(wall(QStringLiteral("More pages"), jumpButton, QStringLiteral("more"), 9))
        .data();
}
// A number input, then a text input.
QByteArray countThenPinPage() {
    return Page()
        .add(input(QStringLiteral("count"), 4, textInput, digitsFormat))
        .add(input(QStringLiteral("pin"), 9, passwordInput))
        .data();
}
// An input of 19 characters at most over Send, which reaches under the keys.
QByteArray quantityPage() {
    return Page()
        .add(input(QStringLiteral("qty"), 4))
        .add(wall(QStringLiteral("Send"), commitButton, QStringLiteral("more"), 9))
        .data();
}

// The key whose first tap changes the screen: Return on the last input presses Send, the number
// pad's hide key hides the keys, the number pad's Done moves the focus to a text input, whose
// full keyboard comes, and a key that types past an input's limit makes the keys go.
enum class FirstKey { Return, Hide, Done, PastTheLimit };

// A road: the start page and the answer to "next", the input whose keys come and what is typed
// into it before the key is double-tapped, and what a deliberate tap on the key's place does once
// the keys went or changed.
struct KeyRoad {
    const char* name;
    QSize window;
    QByteArray (*startPage)();
    QByteArray (*nextPage)();
    const char* input;
    const char* typed;
    FirstKey first;
    bool (*later)(const Acted& before, const Acted& now);
};

void PrintTo(const KeyRoad& road, std::ostream* out) {
    *out << road.name << " at " << road.window.width() << "x" << road.window.height();
}

const KeyRoad keyRoads[] = {
    {"Return", {375, 667}, lotPage, morePagesPage, "lot", "x", FirstKey::Return, asksForMore},
    {"ReturnTurned", {667, 375}, lotPage, morePagesPage, "lot", "x", FirstKey::Return, asksForMore},
    {"HideKey", {375, 667}, countPage, nullptr, "count", "", FirstKey::Hide, asksForMore},
    {"HideKeyTurned", {667, 375}, countPage, nullptr, "count", "", FirstKey::Hide, asksForMore},
    {"Done", {375, 667}, countThenPinPage, nullptr, "count", "7", FirstKey::Done, switchesToSymbols},
    {"DoneTurned", {667, 375}, countThenPinPage, nullptr, "count", "7", FirstKey::Done, switchesToSymbols},
    {"PastTheLimit", {375, 667}, quantityPage, nullptr, "qty", "", FirstKey::PastTheLimit, asksForMore},
    {"PastTheLimitTurned", {667, 375}, quantityPage, nullptr, "qty", "", FirstKey::PastTheLimit, asksForMore},
};

class KeysThatChangeTheScreen : public KeyboardAndTaps, public ::testing::WithParamInterface<KeyRoad> {
protected:
    Acted acted() const {
        Acted now;
        for (const QJsonObject& request : server.requests())
            now.asked.append(request[QStringLiteral("page")].toString());
        now.focus = QApplication::focusWidget();
        const auto* panel = delegate.window()->findChild<KeyboardPanel*>();
        if (panel && panel->isVisible())
            now.keys = panel->rootObject()->property("layoutShown").toString();
        for (QWidget* input : controller->allInputs())
            now.typed.append(controller->inputText(input));
        now.screen = navigation()->topViewController();
        now.popUp = popup() && popup()->isVisible();
        return now;
    }

    QWidget* inputFor(const char* param) const {
        for (QWidget* input : controller->allInputs()) {
            const std::shared_ptr<InputEntity> entity = controller->inputEntity(input);
            if (entity && entity->param == QLatin1String(param))
                return input;
        }
        return nullptr;
    }

    std::optional<QPoint> placeOf(FirstKey key) const {
        switch (key) {
        case FirstKey::Return:
            return keyPlace(ofType("EnterKey"));
        case FirstKey::Hide:
            return keyPlace(ofType("HideKeyboardKey"));
        case FirstKey::PastTheLimit:
            return keyPlace(typing(QStringLiteral("a")));
        case FirstKey::Done:
            if (const QWidget* done = Globe::getInstall()->mDoneButton.get(); done && done->isVisible())
                return frameOf(done).center();
            return std::nullopt;
        }
        return std::nullopt;
    }

    // The screen at rest: no request under way, what came in its place.
    static bool settled() {
        const auto idle = [] { return !RequestFlow::requestOutstanding() && !Globe::getInstall()->isCommit; };
        if (!waitUntil(idle, 5000))
            return false;
        WindowPointer::stopGlides();
        QTest::qWait(600);
        return waitUntil(idle);
    }

    // Nothing changes for a while.
    bool staysAsItWas(const Acted& before) const {
        return !waitUntil([&] { return acted() != before; }, 1000);
    }

    // The message of a key refused gives the focus back to its input as it goes, two seconds on:
    // held up, it still shows when the taps that follow come, as it does for a gloved finger's.
    bool holdMessageUp() const {
        bool held = false;
        for (const UIToast* message : delegate.window()->findChildren<UIToast*>())
            for (QTimer* timer : message->findChildren<QTimer*>()) {
                timer->stop();
                held = true;
            }
        return held;
    }
};

// A key that sends the page, hides the keys or changes them, double-tapped by a gloved finger: the
// second tap, 100 ms after the first lifted and on the same place, acts on nothing, nor do the
// taps that follow it each within 300 ms of the last; a deliberate tap there 600 ms after the last
// acts on what the screen shows then.
TEST_P(KeysThatChangeTheScreen, TheSecondTapOnWhatAKeyBroughtActsOnNothing) {
    const KeyRoad& road = GetParam();
    if (road.nextPage)
        write(QStringLiteral("next"), road.nextPage());
    startOn(road.startPage(), {}, road.window);
    WindowPointer mouse = pointer(By::Mouse);
    QWidget* input = inputFor(road.input);
    ASSERT_TRUE(input);
    mouse.tap(frameOf(input).center());
    ASSERT_TRUE(keyboardShows());
    ASSERT_TRUE(waitUntil([input] { return input->hasFocus(); }));
    settle();
    QString typed = QLatin1String(road.typed);
    if (road.first == FirstKey::PastTheLimit)
        typed = QString(InputValidator::maxLength(*controller->inputEntity(input)), QLatin1Char('a'));
    QTest::keyClicks(input, typed);
    ASSERT_EQ(controller->inputText(input), typed);

    std::optional<QPoint> at;
    ASSERT_TRUE(waitUntil([&] { return (at = placeOf(road.first)).has_value(); })) << "no key to tap";
    const Acted beforeFirst = acted();
    mouse.tap(*at);
    ASSERT_TRUE(waitUntil([&] { return acted() != beforeFirst; })) << "the key changed nothing";
    if (road.first == FirstKey::PastTheLimit) {
        ASSERT_TRUE(waitUntil([this] { return holdMessageUp(); }));
    }
    ASSERT_TRUE(settled());
    const Acted afterFirst = acted();

    for (const int afterTheLast : {100, 250, 250}) {
        mouse.tapAfter(*at, afterTheLast);
        EXPECT_TRUE(staysAsItWas(afterFirst))
            << "a tap " << afterTheLast << " ms after the last acted: " << ::testing::PrintToString(acted())
            << "; before it " << ::testing::PrintToString(afterFirst);
    }
    mouse.tapAfter(*at, 600);
    EXPECT_TRUE(waitUntil([&] { return road.later(afterFirst, acted()); }))
        << "the deliberate tap: " << ::testing::PrintToString(acted()) << "; before it "
        << ::testing::PrintToString(afterFirst);
}

INSTANTIATE_TEST_SUITE_P(Roads, KeysThatChangeTheScreen, ::testing::ValuesIn(keyRoads),
                         [](const auto& info) { return std::string(info.param.name); });

// A first page whose one input takes the focus with the keyboard, of a format; the keyboard that
// input asks for, and keys tapped on it.
struct FocusedFirst {
    const char* name;
    int format;
    const char* layout;
    const char* keys;
};

void PrintTo(const FocusedFirst& first, std::ostream* out) {
    *out << first.name;
}

class FocusedFirstPage : public KeyboardAndTaps, public ::testing::WithParamInterface<FocusedFirst> {};

// The keyboard comes up for the input as the first page opens, before the terminal has shown any,
// with the keys of the input's kind, and types from the first key tapped; Send carries it.
TEST_P(FocusedFirstPage, TheOnScreenKeysTypeIntoTheInputFromTheFirstKey) {
    const FocusedFirst& first = GetParam();
    InputEntity code = input(QStringLiteral("c"), 4, textInput, first.format);
    code.focus = takesFocusWithKeyboard;
    startOn(
        Page().add(code).add(button(QStringLiteral("Send"), commitButton, QStringLiteral("next"), 8)).data(),
        {QStringLiteral("next")});
    QWidget* typing = controller->allInputs().value(0);
    ASSERT_TRUE(typing);
    ASSERT_TRUE(keyboardShows());
    ASSERT_TRUE(waitUntil([typing] { return typing->hasFocus(); }));
    settle();
    const auto* panel = delegate.window()->findChild<KeyboardPanel*>();
    ASSERT_TRUE(panel);
    EXPECT_TRUE(waitUntil([&] {
        return panel->rootObject()->property("layoutShown").toString().endsWith(QLatin1String(first.layout));
    })) << panel->rootObject()->property("layoutShown").toString().toStdString();

    const QString keys = QLatin1String(first.keys);
    for (const QChar key : keys)
        tapKey(key);
    EXPECT_TRUE(waitUntil([&] {
        return controller->inputText(typing).compare(keys, Qt::CaseInsensitive) == 0;
    })) << controller->inputText(typing).toStdString();

    Button* send = buttonTitled(QStringLiteral("Send"));
    ASSERT_TRUE(send);
    const qsizetype before = server.requests().size();
    pointer(By::Mouse).tap(frameOf(send).center());
    ASSERT_TRUE(waitUntil([&] { return server.requests().size() > before; })) << "Send did not act";
    EXPECT_EQ(
        server.requests().last()[QStringLiteral("keys")].toObject()[QStringLiteral("c")].toString().toLower(),
        keys);
}

const FocusedFirst focusedFirsts[] = {
    {"Letters", anyTextFormat, "/main.qml", "asd"},
    {"Digits", digitsFormat, "/digits.qml", "123"},
};

INSTANTIATE_TEST_SUITE_P(Inputs, FocusedFirstPage, ::testing::ValuesIn(focusedFirsts),
                         [](const auto& info) { return std::string(info.param.name); });

// A key of the hardware keyboard pressed and let go at the time, by the clock of the pointer's
// events, as the window gets it from the platform.
void pressKeyAt(QWindow* window, Qt::Key key, const QString& text, quint64 at) {
    for (const QEvent::Type type : {QEvent::KeyPress, QEvent::KeyRelease}) {
        QKeyEvent event(type, key, Qt::NoModifier, text);
        event.setTimestamp(at);
        QCoreApplication::sendEvent(window, &event);
    }
}

class ReturnThenTap : public KeyboardAndTaps, public ::testing::WithParamInterface<int> {
protected:
    QString lastAsked() const { return server.requests().last()[QStringLiteral("page")].toString(); }
};

// A Return of the hardware keyboard that sends the page is the act that sent: a tap the time after
// it, by the events' own times, where the answer's button came acts on nothing; a deliberate tap
// there 600 ms after that asks for the button's page.
TEST_P(ReturnThenTap, ATapJustAfterAHardwareReturnThatSentActsOnNothing) {
    write(QStringLiteral("next"), morePagesPage());
    startOn(lotPage(), {});
    WindowPointer mouse = pointer(By::Mouse);
    QWidget* lot = controller->allInputs().value(1);
    Button* send = buttonTitled(QStringLiteral("Send"));
    ASSERT_TRUE(lot && send);
    const QPoint sendAt = frameOf(send).center();
    mouse.tap(frameOf(lot).center());
    ASSERT_TRUE(waitUntil([lot] { return lot->hasFocus(); }));
    QTest::keyClicks(lot, QStringLiteral("s1"));
    const qsizetype before = server.requests().size();

    const quint64 returnAt = quint64(QTest::lastMouseTimestamp) + 1000;
    pressKeyAt(delegate.window()->windowHandle(), Qt::Key_Return, QStringLiteral("\r"), returnAt);
    ASSERT_TRUE(waitUntil([this] { return buttonTitled(QStringLiteral("More pages")) != nullptr; }));
    ASSERT_TRUE(keyboardGone());
    ASSERT_TRUE(
        waitUntil([] { return !RequestFlow::requestOutstanding() && !Globe::getInstall()->isCommit; }));
    ASSERT_EQ(server.requests().size(), before + 1);
    EXPECT_EQ(lastAsked(), QStringLiteral("next"));
    EXPECT_EQ(server.requests().last()[QStringLiteral("keys")].toObject()[QStringLiteral("lot")].toString(),
              QStringLiteral("s1"));

    QTest::lastMouseTimestamp = int(returnAt) + GetParam() - 1;
    mouse.tap(sendAt);
    waitAndSeeNothing(1000);
    EXPECT_EQ(server.requests().size(), before + 1)
        << "a tap " << GetParam() << " ms after Return asked for " << lastAsked().toStdString();
    mouse.tapAfter(sendAt, 600);
    EXPECT_TRUE(waitUntil([&] { return server.requests().size() > before + 1; }));
    EXPECT_EQ(lastAsked(), QStringLiteral("more"));
}

INSTANTIATE_TEST_SUITE_P(Delays, ReturnThenTap, ::testing::Values(30, 60, 100, 150),
                         [](const auto& info) { return std::to_string(info.param) + "ms"; });

} // namespace
