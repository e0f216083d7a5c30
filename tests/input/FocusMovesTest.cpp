/*
 * Follows the focus as it moves by toNextInput(), Tab, Shift+Tab or a tap. The input being left is
 * checked first and keeps the focus if its text is refused; otherwise the border, the key focus
 * and the page's scroll offset follow the new input. Two notions of focus are compared throughout:
 * current(), which changes at once, and Qt's hasFocus(), which may come later and is therefore
 * often waited for. Entities are mostly changed before arrive() shows the page.
 */
#include "InputSideFixture.h"

#include "controls/ScrollView.h"
#include "core/Tools.h"
#include "input/PageScrollFit.h"

#include <QScrollBar>
#include <QVariantAnimation>

// The focus moving from input to input: one focus border, the input that is left checked first and
// keeping the focus when refused, and the page scrolled so that the focused input can be seen.

namespace {

// The border is read from the input's look, so it can be checked apart from hasFocus().
bool bordered(const Input* input) {
    return input->look().glow;
}

TEST_F(InputSideTest, TheFocusMovesOnWithOneBorderAndStaysOnTheLastInput) {
    arrive(threeInputs());
    focus(field(0));
    ASSERT_EQ(current(), field(0));

    controller->toNextInput();
    EXPECT_EQ(current(), field(1));
    EXPECT_TRUE(waitUntil([&] { return field(1)->hasFocus(); }));
    EXPECT_FALSE(bordered(field(0)));
    EXPECT_TRUE(bordered(field(1)));

    controller->toNextInput();
    // This call starts on the last input and has nowhere to go: the input stays current but gives
    // up the key focus, and the keyboard flag goes down.
    controller->toNextInput();
    EXPECT_EQ(current(), field(2));
    EXPECT_TRUE(waitUntil([&] { return !field(2)->hasFocus(); }));
    EXPECT_FALSE(globe()->isKeyBoardShowed);
}

// Tab carries the text "\t" as a real key press does, so an input that typed it instead of moving
// on would be caught. Pending events are run so that queued focus changes take effect before the
// checks.
void pressKey(QWidget* to, int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
    QKeyEvent press(QEvent::KeyPress, key, modifiers, key == Qt::Key_Tab ? QStringLiteral("\t") : QString());
    QCoreApplication::sendEvent(to, &press);
    QCoreApplication::processEvents();
}

TEST_F(InputSideTest, TabMovesOnAsReturnDoesWithoutSubmittingAndShiftTabMovesBack) {
    PageArray page = threeInputs();
    // A value of 1 hides the input, so Tab goes from the first to the third, and Shift+Tab goes
    // back the same way.
    b->visible = 1;
    arrive(page);
    focus(field(0));
    field(0)->setText(QStringLiteral("a1"));

    pressKey(field(0), Qt::Key_Tab);
    EXPECT_EQ(current(), field(2)) << "the hidden input is skipped";
    EXPECT_TRUE(waitUntil([&] { return field(2)->hasFocus(); }));
    EXPECT_EQ(scripts.finished, QList<QWidget*>{field(0)}) << "the edit-finished listener runs";
    EXPECT_FALSE(bordered(field(0)));
    EXPECT_TRUE(bordered(field(2)));
    EXPECT_EQ(field(0)->text(), QStringLiteral("a1"));

    // Unlike toNextInput() on the last input, Tab leaves the key focus where it is.
    pressKey(field(2), Qt::Key_Tab);
    EXPECT_EQ(current(), field(2)) << "the last input keeps the focus";
    EXPECT_TRUE(field(2)->hasFocus());
    EXPECT_TRUE(recorder->presses.isEmpty());
    EXPECT_FALSE(globe()->isSendCommenRequest);
    EXPECT_FALSE(globe()->mProgress.get()) << "nothing is submitted";

    pressKey(field(2), Qt::Key_Backtab, Qt::ShiftModifier);
    EXPECT_EQ(current(), field(0));
    EXPECT_TRUE(waitUntil([&] { return field(0)->hasFocus(); }));
    pressKey(field(0), Qt::Key_Backtab, Qt::ShiftModifier);
    EXPECT_EQ(current(), field(0)) << "the first input keeps the focus";
    for (int i : {0, 2})
        EXPECT_FALSE(field(i)->text().contains(QLatin1Char('\t')));
}

TEST_F(InputSideTest, TabLeavesARefusedInputFocusedWithItsBadHint) {
    PageArray page = threeInputs();
    auto bad = std::make_shared<HintEntity>();
    a->badHintEntity = bad;
    // Format 1 takes digits but no letters, so "A" is refused. The check stops the move before the
    // edit-finished listener would run.
    a->format = 1;
    arrive(page);
    focus(field(0));
    field(0)->setText(QStringLiteral("A"));
    pressKey(field(0), Qt::Key_Tab);
    EXPECT_EQ(current(), field(0));
    EXPECT_FALSE(field(1)->hasFocus());
    ASSERT_FALSE(recorder->hints.isEmpty());
    EXPECT_EQ(recorder->hints.first(), bad);
    EXPECT_TRUE(scripts.finished.isEmpty());
}

TEST_F(InputSideTest, HiddenAndDisabledInputsAreSkipped) {
    PageArray page = threeInputs();
    b->visible = 1;
    arrive(page);
    focus(field(0));
    controller->toNextInput();
    EXPECT_EQ(current(), field(2));

    // The entities are built anew, so c below belongs to the second page.
    PageArray second = threeInputs();
    c->disable = 1;
    arrive(second);
    focus(field(1));
    controller->toNextInput();
    EXPECT_EQ(current(), field(1)) << "nothing usable after it: the focus stays";
}

TEST_F(InputSideTest, ARefusedInputKeepsTheFocusWhenAnotherIsTapped) {
    PageArray page = threeInputs();
    a->exclude = QStringLiteral("x");
    // Refused because it contains the excluded "x". The tapped input must not keep the key focus
    // it was given.
    a->defaultValue = QStringLiteral("x1");
    arrive(page);
    focus(field(0));

    field(2)->setFocus();
    QCoreApplication::processEvents();
    EXPECT_FALSE(field(2)->hasFocus());
    EXPECT_EQ(current(), field(0));
    ASSERT_FALSE(recorder->toasts.isEmpty());
    // Only the start is compared, as the toast may go on after the localized text.
    EXPECT_TRUE(
        recorder->toasts.first().startsWith(Tools::getLocalizedString(QStringLiteral("input_exclude"))));
}

TEST_F(InputSideTest, AScannedTextIsLeftWithoutItsCharacterCheck) {
    PageArray page = threeInputs();
    a->format = 1;
    a->defaultValue = QStringLiteral("AB12");
    arrive(page);
    focus(field(0));
    // "AB12" does not fit format 1, but the scan flag lets the input be left anyway. The second
    // half types the same text without the flag, and there the focus is held.
    field(0)->isScanCode = true;
    field(1)->setFocus();
    EXPECT_TRUE(waitUntil([&] { return field(1)->hasFocus(); }));

    field(1)->isScanCode = false;
    field(1)->setText(QStringLiteral("AB12"));
    // Changed while the page is already showing, so the check has to read the entity at the time
    // the input is left.
    b->format = 1;
    field(2)->setFocus();
    QCoreApplication::processEvents();
    EXPECT_FALSE(field(2)->hasFocus());
    EXPECT_EQ(current(), field(1));
}

TEST_F(InputSideTest, FocusChangesReachTheScriptAndTheLeftInputIsCheckedWhenItsEditingEnds) {
    PageArray page = threeInputs();
    auto bad = std::make_shared<HintEntity>();
    bad->name = QStringLiteral("bad");
    a->badHintEntity = bad;
    a->format = 1;
    arrive(page);
    focus(field(0));
    field(0)->setText(QStringLiteral("A"));
    field(1)->setFocus();
    QCoreApplication::processEvents();
    ASSERT_FALSE(recorder->hints.isEmpty());
    EXPECT_EQ(recorder->hints.first(), bad);
    ASSERT_GE(scripts.focusChanges.size(), 1);
    // The first entry comes from focus(field(0)) above, so true stands for gaining the focus.
    EXPECT_EQ(scripts.focusChanges.first(), qMakePair(static_cast<QWidget*>(field(0)), true));
}

TEST_F(InputSideTest, TheNextInputBelowTheScreenIsScrolledIntoSight) {
    PageArray page = threeInputs();
    // Puts the third input below the screen; the assertion on top below guards this, as otherwise
    // no scrolling would be needed.
    c->point_y = 80;
    arrive(page);
    focus(field(1));
    controller->toNextInput();
    const double top = Tools::getPointy(80, 0);
    ASSERT_GT(top, globe()->screenHight);
    const int expected = qRound(top - globe()->screenHight + globe()->clospan_height);
    const int maximum = controller->contentView()->verticalScrollBar()->maximum();
    // The wanted offset brings the input up by the distance it lies below the screen plus
    // clospan_height. A scroll bar never goes past its maximum, so the smaller of the two is
    // expected.
    EXPECT_EQ(controller->contentView()->verticalScrollBar()->value(), std::min(expected, maximum));
    EXPECT_GT(controller->contentView()->verticalScrollBar()->value(), 0);
}

TEST_F(InputSideTest, ThePageScrollGlidesBackWhenTheKeyboardBandGoes) {
    arrive(threeInputs());
    ScrollView* page = controller->contentView();
    globe()->isKeyBoardShowed = true;
    controller->changeScrolView();
    // Scrolls as far down as the shown keyboard allows. This offset lies beyond the range left
    // once the keyboard is gone, so the page has a way to go back.
    page->verticalScrollBar()->setValue(page->verticalScrollBar()->maximum());
    const int lifted = page->verticalScrollBar()->value();
    ASSERT_GT(lifted, 0);

    globe()->isKeyBoardShowed = false;
    controller->restoreScrolView();
    QVariantAnimation* glide = page->glide();
    ASSERT_TRUE(glide) << "the offset does not jump back";
    // Right after the restore the offset is still the old one: the glide has to start from there,
    // not from the new maximum.
    EXPECT_EQ(page->verticalScrollBar()->value(), lifted);
    EXPECT_EQ(glide->duration(), 275);
    EXPECT_EQ(glide->easingCurve(), PageScrollFit::restoreCurve());
    // Moves the animation straight to its end, so the test need not wait out the 275 ms. The page
    // must then rest at the maximum that applies without the keyboard.
    glide->setCurrentTime(glide->duration());
    EXPECT_EQ(page->verticalScrollBar()->value(), page->verticalScrollBar()->maximum());
    EXPECT_LT(page->verticalScrollBar()->value(), lifted);
}

} // namespace
