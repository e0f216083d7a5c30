/*
 * Tests how toasts are shown, timed, sized and placed, and what a toast's end does for the input
 * or button in use. Toasts provides a visible window and a way to end a toast through its own
 * timer; ToastFocus adds a scrolling page and a fake controller that the toast reaches through
 * Globe. Globe is the shared state: isUIToastShow marks that a toast is up, and the keyboard
 * fields decide where one stands, so they are set before a toast is created. Showing and ending
 * take a turn of the event loop, hence the waits between the steps.
 */
#include "ControlsFixture.h"

#include "controls/EntryControl.h"
#include "controls/PageControllerControls.h"
#include "controls/RichBox.h"
#include "controls/UIToast.h"
#include "core/NotificationCenter.h"
#include "pagelink/InputEntity.h"
#include "platform/KeyboardNotifications.h"

#include <QApplication>
#include <QFontMetrics>
#include <QFontMetricsF>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>

#include <cmath>
#include <cstdlib>
#include <string>

namespace {

class Toasts : public ControlsTest {
protected:
    // A child widget counts as visible only while its window is shown too, so the waits on
    // isVisible() depend on this.
    void SetUp() override {
        ControlsTest::SetUp();
        window.show();
    }

    // Ends the toast by its own timer, shortened so the test does not wait the whole seconds.
    static void runOut(UIToast* toast) {
        // Callers first wait until the toast is visible or has its timer, as show() need not have
        // started it on return.
        ASSERT_TRUE(toast->timer);
        // This overwrites the interval, so a test of the real duration has to read it before
        // calling runOut.
        toast->timer->start(1);
        // The flag marks the end of the showing, not the deletion of the object; a test that needs
        // the latter waits on a QPointer.
        ASSERT_TRUE(waitUntil([&] { return !Globe::getInstall()->isUIToastShow; }));
    }
};

TEST_F(Toasts, SecondToastWhileOneShowsIsDropped) {
    // QPointer turns null when its toast is deleted, so the test can watch toasts that delete
    // themselves without touching freed memory.
    QPointer<UIToast> first = UIToast::initWithWindow(&window, QStringLiteral("Saved"), 0);
    QPointer<UIToast> second = UIToast::initWithWindow(&window, QStringLiteral("Again"), 0);
    first->show();
    second->show();
    ASSERT_TRUE(waitUntil([&] { return first && first->isVisible(); }));
    // The dropped toast deletes itself while the first is still up, and must leave the flag set,
    // since that belongs to the first.
    EXPECT_TRUE(waitUntil([&] { return second.isNull(); }));
    EXPECT_TRUE(globe()->isUIToastShow);

    runOut(first);
    EXPECT_TRUE(waitUntil([&] { return first.isNull(); }));
    QPointer<UIToast> third = UIToast::initWithWindow(&window, QStringLiteral("Later"), 0);
    third->show();
    EXPECT_TRUE(waitUntil([&] { return third && third->isVisible(); }));
}

TEST_F(Toasts, SecondsOnScreen) {
    // Zero seconds falls back to 2000 ms; other values are multiplied by 1000, so 5 gives 5000,
    // for a toast made for a window or for a view.
    const struct {
        bool window;
        int seconds;
        int milliseconds;
    } cases[] = {{true, 0, 2000}, {true, 5, 5000}, {false, 3, 3000}};
    for (const auto& c : cases) {
        // A toast shown while the flag is set is dropped and deleted, and the wait below would
        // then read a dead object.
        globe()->isUIToastShow = false;
        UIToast* toast = c.window ? UIToast::initWithWindow(&window, QStringLiteral("T"), c.seconds)
                                  : UIToast::initWithView(&window, QStringLiteral("T"), c.seconds);
        toast->show();
        ASSERT_TRUE(waitUntil([&] { return toast->timer != nullptr; }));
        EXPECT_EQ(toast->timer->interval(), c.milliseconds);
        EXPECT_TRUE(toast->timer->isSingleShot());
        runOut(toast);
    }
    EXPECT_EQ(UIToast::initWithView(&window, QStringLiteral("T"), 0)->showTime, 0);
}

TEST_F(Toasts, ItStandsAboveTheKeyboard) {
    useScreen({320, 568});
    globe()->mDefaultKeyBoardHeight = 216;
    globe()->isKeyBoardShowed = true;
    UIToast* up = UIToast::initWithWindow(&window, QStringLiteral("Up"), 0);
    // The toast's middle stands 50 above the keyboard: 568 - 216 - 50 = 302. The 1 comes from
    // QRect: at height 30 the rows run from 287 to 316, and center() halves 603 down to 301.
    EXPECT_EQ(up->geometry().center().y(), 302 - 1);
    globe()->isKeyBoardShowed = false;
    UIToast* down = UIToast::initWithWindow(&window, QStringLiteral("Down"), 0);
    EXPECT_EQ(down->geometry().center().y(), 400 - 1);
    EXPECT_EQ(down->height(), 30);

    // A keyboard taller than the default one, as on a wide window, keeps the toast above it.
    useScreen({1280, 800});
    globe()->isKeyBoardShowed = true;
    globe()->mKeyBoardHeight = 400;
    UIToast* wide = UIToast::initWithWindow(&window, QStringLiteral("Wide"), 0);
    // Counted from the actual height, the middle is at 350. Counted from a default of 216 it would
    // be at 534, behind a keyboard whose top edge is at 400.
    EXPECT_EQ(wide->geometry().center().y(), 800 - 400 - 50 - 1);
    EXPECT_LT(wide->geometry().bottom(), 800 - 400);
}

// Centred on its window and wholly inside it, on a phone-sized window and a wide one: a message that
// fits stands on one line as wide as it, a longer one wraps and shows all its lines.
TEST_F(Toasts, ItStandsCentredOnItsWindowAndWhollyInsideIt) {
    // Three repeats are too wide for one line even in the 1280 window, so both long cases have to
    // wrap.
    const QString longMessage =
        QStringLiteral("The quantity entered is larger than what the order allows for this article. ")
            .repeated(3);
    const struct {
        ScreenSize screen;
        QString message;
        bool oneLine;
    } cases[] = {
        {portrait, QStringLiteral("Saved"), true},
        {{1280, 800}, QStringLiteral("Saved"), true},
        {portrait, longMessage, false},
        {{1280, 800}, longMessage, false},
    };
    for (const auto& c : cases) {
        useScreen(c.screen);
        // The resize has to arrive before the toast is created, because the geometry checks below
        // compare the two at once, without waiting.
        ASSERT_TRUE(waitUntil([&] { return window.size() == QSize(c.screen.width, c.screen.height); }));
        const std::string what =
            std::to_string(c.screen.width) + " wide, " + c.message.left(20).toStdString();
        UIToast* toast = UIToast::initWithWindow(&window, c.message, 0);
        const QRect frame = toast->geometry();
        EXPECT_TRUE(window.rect().contains(frame)) << what;
        // QRect's right() is left + width - 1, so this sum is twice the centre. A toast 60 wide in
        // a 375 window has left 157 and right 216, which gives 374; the tolerance of 1 covers such
        // odd remainders.
        EXPECT_LE(std::abs(frame.left() + frame.right() + 1 - c.screen.width), 1) << what;
        if (c.oneLine) {
            // The fractional text width is rounded up so that the line still fits, and 10 is the
            // room at both sides together.
            EXPECT_EQ(frame.width(),
                      std::ceil(QFontMetricsF(toast->font()).horizontalAdvance(c.message)) + 10)
                << what;
            EXPECT_EQ(frame.height(), 30) << what;
        } else {
            EXPECT_GT(frame.height(), 30) << what;
            // heightForWidth() is what the wrapped text needs at this width; a lower frame would
            // cut off lines.
            EXPECT_GE(frame.height(), toast->heightForWidth(frame.width())) << what << ": every line shows";
        }
        // These toasts are not shown, so no timer ends them and the loop deletes them itself.
        delete toast;
    }
    // With no text, just the room at the sides is left.
    EXPECT_EQ(UIToast::initWithWindow(&window, QString(), 0)->width(), 10);
}

// The window turns while a toast shows: the toast stays up, laid out again centred on the window and
// wholly inside it, a long one wrapped anew for the new width.
TEST_F(Toasts, ATurnKeepsTheShowingToastInsideTheWindow) {
    const QString longMessage =
        QStringLiteral("The quantity entered is larger than what the order allows for this article. ")
            .repeated(3);
    const struct {
        QString message;
        ScreenSize from;
        QSize to;
    } turns[] = {
        {QStringLiteral("Saved"), portrait, {667, 375}},
        {longMessage, portrait, {667, 375}},
        {longMessage, landscape, {375, 667}},
        {longMessage, {1280, 800}, {800, 1280}},
    };
    for (const auto& turn : turns) {
        globe()->isUIToastShow = false;
        useScreen(turn.from);
        const std::string what = std::to_string(turn.to.width()) + "x" + std::to_string(turn.to.height()) +
                                 ", " + turn.message.left(20).toStdString();
        // Up for longer than the test waits for it.
        UIToast* toast = UIToast::initWithWindow(&window, turn.message, 60);
        toast->show();
        ASSERT_TRUE(waitUntil([&] { return toast->isVisible(); })) << what;

        // Nothing but the window's size changes here, so the new layout has to follow from the
        // resize itself.
        window.resize(turn.to);
        EXPECT_TRUE(waitUntil([&] { return window.rect().contains(toast->geometry()); })) << what;
        const QRect frame = toast->geometry();
        EXPECT_LE(std::abs(frame.left() + frame.right() + 1 - turn.to.width()), 1) << what;
        EXPECT_GE(frame.height(), toast->heightForWidth(frame.width())) << what << ": every line shows";
        EXPECT_TRUE(toast->isVisible()) << what;
        runOut(toast);
    }
}

// A toast that shows while the keyboard comes or goes, after a turn of a tablet, stands where a
// toast shown then stands: above the keyboard that came, at its height without one.
TEST_F(Toasts, AShowingToastMovesWithTheKeyboardAsANewOneStands) {
    const struct {
        const char* what;
        bool keyboardBefore;
        bool keyboardAfter;
    } cases[] = {
        {"the keyboard comes after the turn", false, true},
        {"the keyboard goes after the turn", true, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        globe()->isUIToastShow = false;
        useScreen({1280, 800});
        globe()->isKeyBoardShowed = c.keyboardBefore;
        globe()->mKeyBoardHeight = 335;
        UIToast* toast = UIToast::initWithWindow(&window, QStringLiteral("Count the goods again"), 60);
        toast->show();
        ASSERT_TRUE(waitUntil([&] { return toast->isVisible(); }));

        useScreen({800, 1280});
        globe()->isKeyBoardShowed = c.keyboardAfter;
        // The height changes along with the turn, so a toast that kept the 335 it was created with
        // would miss the place of a new one above the keyboard.
        globe()->mKeyBoardHeight = 420;
        // Globe is updated first, since a toast that lays itself out on this notification takes
        // the keyboard's state from there.
        NotificationCenter::defaultCenter().post(c.keyboardAfter ? KeyboardNotifications::keyboardDidShow
                                                                 : KeyboardNotifications::keyboardDidHide);
        // The new toast is created but not shown: show() would drop it while the other is up, and
        // its geometry is already set on creation.
        UIToast* fresh = UIToast::initWithWindow(&window, QStringLiteral("Count the goods again"), 0);
        EXPECT_TRUE(waitUntil([&] { return toast->geometry() == fresh->geometry(); }))
            << "at " << toast->y() << ", a new one at " << fresh->y();
        delete fresh;
        runOut(toast);
    }
}

// The white text of a long, wrapped toast stands as far from the toast's sides as the text of a
// short one does, and its lines have the room above and below them that one line has in a one-line
// toast.
TEST_F(Toasts, AWrappedMessageKeepsTheRoomOfAOneLineOneAroundIt) {
    // Draws the toast and returns the smaller of the text's distances from the left and right
    // sides, in pixels. In a picture 60 wide with light pixels from 5 to 53, that is the smaller
    // of 5 and 60 - 1 - 53 = 6. Without a light pixel the start values make it the whole width.
    const auto textRoom = [](UIToast* toast) {
        const QImage picture = toast->grab().toImage();
        int left = picture.width();
        int right = -1;
        for (int y = 2; y < picture.height() - 2; ++y)
            for (int x = 0; x < picture.width(); ++x)
                if (qGray(picture.pixel(x, y)) > 0xC0) {
                    left = std::min(left, x);
                    right = std::max(right, x);
                }
        return std::min(left, picture.width() - 1 - right);
    };
    UIToast* shortOne = UIToast::initWithWindow(&window, QStringLiteral("Saved"), 0);
    // What the toast's height leaves over beside one line of text, above and below together.
    const int oneLineRoom = shortOne->height() - QFontMetrics(shortOne->font()).height();
    const QString words = QStringLiteral("an item of the order is not on the shelf ").repeated(4);
    for (const ScreenSize screen : {portrait, landscape, ScreenSize{1280, 800}}) {
        useScreen(screen);
        // Wider screens get more text so that it wraps there as well: 1280 / 300 + 1 gives 5
        // repeats.
        UIToast* wrapped = UIToast::initWithWindow(&window, words.repeated(screen.width / 300 + 1), 0);
        ASSERT_TRUE(wrapped->wordWrap()) << screen.width;
        EXPECT_GE(textRoom(wrapped), textRoom(shortOne) - 1) << screen.width;
        // Wraps the text again inside the toast's own contents rectangle; the toast's height less
        // the height of these lines is the room to compare with oneLineRoom.
        const int lines =
            QFontMetrics(wrapped->font())
                .boundingRect(wrapped->contentsRect(), Qt::TextWordWrap | Qt::AlignCenter, wrapped->text())
                .height();
        EXPECT_NEAR(wrapped->height() - lines, oneLineRoom, 1) << screen.width;
        delete wrapped;
    }
}

// An input that counts the requests to take the keyboard back instead of acting on them. It is
// both a widget and an EntryControl, as Globe holds the current input as a QWidget while the
// entity and the keyboard belong to EntryControl.
class FakeInput : public QLineEdit, public EntryControl {
public:
    FakeInput(int format, int row, QWidget* parent)
        : QLineEdit(parent), entity(std::make_shared<InputEntity>()) {
        entity->format = format;
        entity->point_y = row;
    }
    std::shared_ptr<InputEntity> entryEntity() const override { return entity; }
    void useSystemKeyboard() override { ++keyboardResets; }
    std::shared_ptr<InputEntity> entity;
    int keyboardResets = 0;
};

// Counts the calls that fit the page. It is a QObject so that Globe's viewController can point to
// it.
class FakeController : public QObject, public PageControllerControls {
public:
    void landscapeAdapter() override {}
    void changeScrolView() override { ++fits; }
    void restoreScrolView() override {}
    int fits = 0;
};

class ToastFocus : public Toasts {
protected:
    void SetUp() override {
        Toasts::SetUp();
        useScreen({375, 667});
        useGrid({16, 40, 12});
        globe()->HalfRowMode = 2;
        globe()->mKeyBoardHeight = 216;
        globe()->ios7StartPos = 20;
        // The page is a member of this fixture and is destroyed before the base's window, so the
        // window does not delete it as its child.
        page.setParent(&window);
        page.setGeometry(0, 0, 375, 667);
        auto* body = new QWidget();
        // The body is much taller than the page; without that the scroll bar would have no range
        // and its value would stay 0.
        body->resize(375, 2000);
        page.setWidget(body);
        page.show();
        // The end of a toast finds the page and the controller through these pointers, which turn
        // null once the fixture's members are gone.
        globe()->contentView = QPointer<QWidget>(&page);
        globe()->viewController = QPointer<QObject>(&controller);
    }

    // The input is a child of the page's body, which deletes it. The test calls this before the
    // toast ends, when Globe's current input is looked up.
    FakeInput* focusedInput(int format, int row) {
        auto* input = new FakeInput(format, row, page.widget());
        globe()->currentInput = QPointer<QWidget>(input);
        return input;
    }

    void showAndRunOut() {
        UIToast* toast = UIToast::initWithWindow(&window, QStringLiteral("Bad value"), 0);
        toast->show();
        ASSERT_TRUE(waitUntil([&] { return toast->timer != nullptr; }));
        runOut(toast);
    }

    QScrollArea page;
    FakeController controller;
};

TEST_F(ToastFocus, InputNearTheBottomIsScrolledAboveTheKeyboard) {
    FakeInput* input = focusedInput(1, 12);
    showAndRunOut();
    EXPECT_EQ(input->keyboardResets, 1);
    EXPECT_EQ(controller.fits, 1);
    EXPECT_TRUE(globe()->isNeedClearInput);
    // Row 12 of rows 40 high starts at 11 * 40 = 440 and ends at 480. With the keyboard's 216 that
    // is 696, 29 more than the window's 667; the two 20s cancel out, so the page scrolls by 29.
    EXPECT_EQ(page.verticalScrollBar()->value(), 440 + 40 + 216 - 667 - 20 + 20);
}

// Row 2 ends at 80, and 80 + 216 = 296 is well inside 667.
TEST_F(ToastFocus, InputNearTheTopCausesNoScroll) {
    focusedInput(1, 2);
    showAndRunOut();
    EXPECT_EQ(page.verticalScrollBar()->value(), 0);
}

// The row is that of the test above; the format, 7 instead of 1, is what withholds the keyboard
// reset.
TEST_F(ToastFocus, InputWithItsOwnEntryViewKeepsIt) {
    FakeInput* input = focusedInput(7, 2);
    showAndRunOut();
    EXPECT_EQ(input->keyboardResets, 0);
}

// The keyboard goes back to where a multi-line input is typed into, its text view.
TEST_F(ToastFocus, AMultiLineInputTakesTheKeyboardBackInItsTextView) {
    auto entity = std::make_shared<InputEntity>();
    entity->type = 1;
    entity->format = 3;
    entity->point_y = 2;
    entity->size = 1;
    entity->height = 3;
    auto* box = new RichBox(page.widget());
    box->initWithInputEntity(entity);
    // A child added to a page that is already visible stays hidden until shown, and a hidden
    // widget cannot have the focus.
    box->show();
    globe()->currentInput = QPointer<QWidget>(box);
    // hasFocus() is true only in an active window, so the window is activated before the toast
    // ends.
    QApplication::setActiveWindow(&window);
    ASSERT_TRUE(waitUntil([&] { return window.isActiveWindow(); }));
    showAndRunOut();
    EXPECT_TRUE(waitUntil([&] { return box->editor().hasFocus(); }));
}

TEST_F(ToastFocus, PressedActionButtonIsReleased) {
    // Declared on the stack, the button leaves its parent window when the test ends, and Globe's
    // pointer to it turns null.
    QPushButton pressed(&window);
    pressed.setDown(true);
    globe()->mClickActionButton = QPointer<QWidget>(&pressed);
    showAndRunOut();
    EXPECT_FALSE(pressed.isDown());
}

} // namespace
