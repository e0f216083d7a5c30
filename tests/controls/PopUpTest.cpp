/*
 * Checks the popup panel HPopup and the container PopUpView around it: size, background, fading,
 * keyboard and taps. initBuildHPopup makes both together and leaves the container hidden. Showing
 * the container sets isShowPopup in globe() and fades it into the window; dismissing clears the
 * flag at once and deletes the container later. Keyboard notifications change the height of the
 * container's content, and gestureRecognizer tells from the tapped widget whether the keyboard is
 * to close.
 */
#include "ControlsFixture.h"

#include "controls/EntryControl.h"
#include "controls/HPopup.h"
#include "controls/PopUpView.h"
#include "controls/RichBox.h"
#include "controls/RichBoxTextView.h"
#include "core/NotificationCenter.h"
#include "pagelink/InputEntity.h"
#include "platform/KeyboardNotifications.h"

#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QTableWidget>

namespace {

class PopUps : public ControlsTest {
protected:
    void SetUp() override {
        ControlsTest::SetUp();
        // Cells 30 points wide and rows 40 high; the panel sizes below are multiples of these.
        useGrid({30, 40, 12});
        // A widget reports focus only in an active window, which the end-of-editing test depends
        // on.
        showActive();
    }

    static std::shared_ptr<SubXmlEntity> popup(int dialog, int width, int height) {
        auto entity = subPage(QStringLiteral("pick"), 1, width, height);
        entity->dialog = dialog;
        return entity;
    }
};

TEST_F(PopUps, ShowSetsTheFlagAndFadesIntoTheWindow) {
    auto* container = new PopUpView(QRectF(0, 0, 375, 667));
    container->show();
    // The flag is already set when show() returns, while the container itself becomes visible
    // through the event loop.
    EXPECT_TRUE(globe()->isShowPopup);
    ASSERT_TRUE(waitUntil([&] { return container->isVisible(); }));
    EXPECT_EQ(container->parentWidget(), &window);
    ASSERT_TRUE(waitUntil([&] { return container->graphicsEffect() == nullptr; }));
}

TEST_F(PopUps, DismissRightAfterShowClearsTheFlagAndRemovesTheContainer) {
    QPointer<PopUpView> container = new PopUpView(QRectF(0, 0, 375, 667));
    container->show();
    // Dismissed before the event loop has run, so the show is still under way. It must neither
    // bring the container back nor set the flag again, hence the second look at the flag after the
    // deletion.
    container->dismiss();
    EXPECT_FALSE(globe()->isShowPopup);
    EXPECT_TRUE(container);
    EXPECT_TRUE(waitUntil([&] { return container.isNull(); }, 3 * PopUpView::fadeMilliseconds + 1000));
    EXPECT_FALSE(globe()->isShowPopup);
}

TEST_F(PopUps, DialogTwoIsACentredPanelOfTheSubPageSize) {
    HPopup* panel = HPopup::initBuildHPopup(popup(2, 10, 5));
    // 10 cells of 30 and 5 rows of 40 give 300 by 200; half of the space left over puts the corner
    // at 37.5 and 233.5 before rounding.
    EXPECT_EQ(panel->geometry(), QRectF((375 - 300) / 2.0, (667 - 200) / 2.0, 300, 200).toRect());
    ASSERT_TRUE(panel->popupView);
    // Panel and container point at each other.
    EXPECT_EQ(panel->popupView->mHPopup, panel);
    EXPECT_EQ(panel->popupView->geometry(), QRect(0, 0, 375, 667));
    EXPECT_FALSE(panel->popupView->isVisible());
}

TEST_F(PopUps, OtherDialogsCoverTheApplicationFrame) {
    globe()->systemStatusBarHight = 20;
    HPopup* panel = HPopup::initBuildHPopup(popup(1, 3, 2));
    // The 3 by 2 cells asked for play no part: the panel fills the screen below the status bar,
    // 667 - 20 = 647 points.
    EXPECT_EQ(panel->geometry(), QRect(0, 20, 375, 647));
}

TEST_F(PopUps, TallSubPagesAreCutAndEmptySizesCountOne) {
    // 30 rows would need 1200 points, more than the screen has, so the height is cut to 627. In
    // the next line a zero width and height count as one cell and one row.
    EXPECT_EQ(HPopup::initBuildHPopup(popup(2, 10, 30))->height(), 667 - 40);
    EXPECT_EQ(HPopup::initBuildHPopup(popup(2, 0, 0))->size(), QSize(30, 40));
}

TEST_F(PopUps, LayoutNumberSwitchesTheGridForTheSubPage) {
    useTables(phoneTables());
    auto entity = popup(2, 10, 2);
    // In the sub page this field is a layout number, while in globe() the same name holds the cell
    // width. Layout 2 gives 10 * 14.0625 = 140.625, rounded to 141, and two rows of 25.
    entity->bitmap = 2;
    HPopup* panel = HPopup::initBuildHPopup(entity);
    EXPECT_FLOAT_EQ(globe()->bitmap, 14.0625f);
    EXPECT_EQ(panel->size(), QSize(qRound(10 * 14.0625), 50));
}

TEST_F(PopUps, BackgroundIsBlackUnlessTheSubPageSaysOtherwise) {
    EXPECT_EQ(HPopup::initBuildHPopup(popup(2, 4, 4))->background().color(), QColor(Qt::black));
    auto coloured = popup(2, 4, 4);
    // A hex value is accepted without its "#", but a colour name is not: "green" ends up
    // transparent, not black as an unset colour would.
    coloured->bgColor = QStringLiteral("00FF00");
    EXPECT_EQ(HPopup::initBuildHPopup(coloured)->background().color(), QColor(Qt::green));
    coloured->bgColor = QStringLiteral("green");
    EXPECT_EQ(HPopup::initBuildHPopup(coloured)->background().color().alpha(), 0);
}

// The content grows by the keyboard's height while it shows, however often a will-show comes for it
// (a focus handed on within one turn shows the keyboard anew), and shrinks back as it goes.
TEST_F(PopUps, KeyboardGrowsAndShrinksTheContainerContent) {
    const struct {
        const char* name;
        QList<int> shownHeights;
    } cases[] = {
        {"one show", {216}},
        {"shown anew for another input", {216, 216, 216}},
        {"a new height", {216, 300}},
    };
    // Growth is measured from the starting height and not added up: 216 followed by 300 leaves the
    // content 300 taller, not 516.
    for (const auto& c : cases) {
        HPopup* panel = HPopup::initBuildHPopup(popup(2, 4, 4));
        const qreal start = panel->popupView->contentSize().height();
        QVariantMap keyboard;
        for (int height : c.shownHeights) {
            keyboard = {{KeyboardNotifications::keyboardHeightKey, height}};
            NotificationCenter::defaultCenter().post(KeyboardNotifications::keyboardWillShow, {}, keyboard);
        }
        EXPECT_EQ(panel->popupView->contentSize().height(), start + c.shownHeights.last()) << c.name;
        // This call alone leaves the height as it is; the content shrinks only with the will-hide
        // notification below.
        panel->keyboardWillHidden();
        EXPECT_EQ(panel->popupView->contentSize().height(), start + c.shownHeights.last()) << c.name;
        NotificationCenter::defaultCenter().post(KeyboardNotifications::keyboardWillHide, {}, keyboard);
        EXPECT_EQ(panel->popupView->contentSize().height(), start) << c.name;
        // The panel goes before the next case posts keyboard notifications of its own.
        delete panel;
    }
}

// An input that counts how often it is told to return to the system keyboard; `format` is what the
// tests vary.
class FakeInput : public QLineEdit, public EntryControl {
public:
    FakeInput(int format, QWidget* parent) : QLineEdit(parent), entity(std::make_shared<InputEntity>()) {
        entity->format = format;
    }
    std::shared_ptr<InputEntity> entryEntity() const override { return entity; }
    void useSystemKeyboard() override { ++keyboardResets; }
    std::shared_ptr<InputEntity> entity;
    int keyboardResets = 0;
};

// A tap on an input leaves it the focus and the keyboard that the press gave it.
TEST_F(PopUps, TapsCloseTheKeyboardExceptOnInputsButtonsImagesAndTableCells) {
    HPopup* panel = HPopup::initBuildHPopup(popup(2, 8, 8));
    QWidget* content = panel->contentView();
    auto* button = new QPushButton(QStringLiteral("B"), content);
    auto* image = new QLabel(content);
    QPixmap picture(4, 4);
    picture.fill(Qt::red);
    // The pixmap is what makes this label an image. The plain text label further down is the same
    // class, yet a tap on it closes the keyboard.
    image->setPixmap(picture);
    auto* table = new QTableWidget(2, 2, content);
    auto* cellWidget = new QLabel(QStringLiteral("cell"));
    table->setCellWidget(0, 0, cellWidget);
    auto* label = new QLabel(QStringLiteral("text"), content);
    auto* input = new FakeInput(1, content);
    auto* multiLine = new RichBox(content);

    EXPECT_FALSE(panel->gestureRecognizer(input));
    // A tap on a multi-line input lands on the viewport of its inner text view, so the check has
    // to recognize the input from a widget nested inside it.
    EXPECT_FALSE(panel->gestureRecognizer(multiLine->textView->viewport()));
    EXPECT_FALSE(panel->gestureRecognizer(button));
    EXPECT_FALSE(panel->gestureRecognizer(image));
    EXPECT_FALSE(panel->gestureRecognizer(cellWidget));
    EXPECT_TRUE(panel->gestureRecognizer(label));
    EXPECT_TRUE(panel->gestureRecognizer(content));
}

TEST_F(PopUps, TappedInputsGetTheSystemKeyboardBackUnlessTheyKeepTheirOwn) {
    HPopup* panel = HPopup::initBuildHPopup(popup(2, 8, 8));
    auto* typed = new FakeInput(1, panel->contentView());
    // Format 128 marks an input that keeps its own keyboard, so the same tap must not reset it.
    auto* own = new FakeInput(128, panel->contentView());
    panel->gestureRecognizer(typed);
    panel->gestureRecognizer(own);
    EXPECT_EQ(typed->keyboardResets, 1);
    EXPECT_EQ(own->keyboardResets, 0);
}

TEST_F(PopUps, TapOnAnEmptyPartEndsEditingInsideThePanel) {
    HPopup* panel = HPopup::initBuildHPopup(popup(2, 8, 8));
    // Shows the container directly, because the field can take the focus only once it is visible.
    panel->popupView->showInMainThread();
    auto* field = new QLineEdit(panel->contentView());
    field->show();
    field->setFocus();
    ASSERT_TRUE(waitUntil([&] { return field->hasFocus(); }));
    // The panel is 240 by 320 points, so (150, 150) lies inside it and away from the small field
    // in the top left corner.
    QMouseEvent press(QEvent::MouseButtonPress, QPointF(150, 150), QPointF(150, 150), Qt::LeftButton,
                      Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(panel->contentView(), &press);
    EXPECT_FALSE(field->hasFocus());
}

} // namespace
