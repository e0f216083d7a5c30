/*
 * Builds multi-line inputs from entities and checks the frame, text area, alignment, stored text
 * and edit hooks that come out. A test fills in an entity, hands it to initWithInputEntity, then
 * measures the box or sends its text view key and focus events. Fields are set before that call,
 * because the box is laid out from them there. Sizes are points on the fixture's grid, so the
 * expected numbers follow from cells, rows and the screen width.
 */
#include "controls/RichBox.h"
#include "controls/RichBoxTextView.h"

#include "InputFixture.h"
#include "ScrollIndicatorCheck.h"

#include <QApplication>
#include <QClipboard>
#include <QFocusEvent>
#include <QFontMetricsF>
#include <QLabel>

#include <gtest/gtest.h>

// The multi-line input: its frame with and without the scan image, its relayout, its alignment
// and its value.

namespace {

class RichBoxTest : public ControlsTest {
protected:
    // With the default height of 3 rows of 40 points the box is 120 high, the number the frame and
    // inset tests count on.
    std::shared_ptr<InputEntity> boxEntity(int column, int bar, int height = 3) {
        auto entity = inputEntity(1, column);
        entity->bar = bar;
        entity->height = height;
        return entity;
    }
};

TEST_F(RichBoxTest, FrameByScanModeAndScreenEdge) {
    // Cells of 16 points, rows of 40, a screen 375 points wide: 10 cells and one icon cell.
    const struct {
        // Column 20 starts at 19 * 16 = 304, which leaves 375 - 304 = 71 points, the whole width
        // for bar 0. In column 1 the image rows are 11 cells, 176 points, and the bar 12 and 23
        // rows are 2 points wider.
        int column, bar;
        int width;
        bool image;
    } rows[] = {
        {1, 0, 162, false},  {1, 2, 176, true}, {1, 3, 176, true},   {1, 12, 178, false},
        {1, 23, 178, false}, {20, 2, 37, true}, {20, 12, 39, false}, {20, 0, 71, false},
    };
    for (const auto& row : rows) {
        RichBox box;
        box.initWithInputEntity(boxEntity(row.column, row.bar));
        EXPECT_EQ(box.width(), row.width) << row.column << " " << row.bar;
        EXPECT_EQ(box.height(), 120);
        EXPECT_EQ(box.imageView->isVisibleTo(&box), row.image) << row.bar;
        // The image takes 40 points off the text: 176 leaves 136. A box of 37 is narrower than the
        // image, so the text width stops at 0 instead of going negative.
        EXPECT_EQ(box.textView->geometry(),
                  QRect(0, 0, row.image ? std::max(0, row.width - 40) : row.width, 120))
            << row.bar;
    }
}

// Size 2 scales a row by 1.5, so the image side is 40 * 1.5 = 60 and its left edge is 176 - 60 =
// 116. The recorded bottom stays at three unscaled rows, 120.
TEST_F(RichBoxTest, ScanImageIsOneScaledRowSquareAtTheTopRight) {
    auto entity = boxEntity(1, 2);
    entity->size = 2;
    RichBox box;
    box.initWithInputEntity(entity);
    EXPECT_EQ(box.imageView->geometry(), QRect(176 - 60, 0, 60, 60));
    EXPECT_EQ(box.imageView->pixmap().size(), QSize(60, 60));
    EXPECT_FLOAT_EQ(globe()->highestUI, 120);
}

// The width falls from 176 to the 160 of ten cells, and the text still leaves 40 points for the
// image: 160 - 40 = 120.
TEST_F(RichBoxTest, RebuildDropsTheIconCellAndKeepsTheText) {
    RichBox box;
    box.initWithInputEntity(boxEntity(1, 2));
    box.setText(QStringLiteral("kept"));
    box.reBuild();
    EXPECT_EQ(box.width(), 160);
    EXPECT_EQ(box.textView->width(), 120);
    EXPECT_EQ(box.text(), QStringLiteral("kept"));
}

TEST_F(RichBoxTest, ValueKeepsSeparatorsWhateverTheFormat) {
    auto entity = boxEntity(1, 0);
    entity->format = 11;
    RichBox box;
    box.initWithInputEntity(entity);
    box.setText(QStringLiteral("5,678"));
    EXPECT_EQ(box.text(), QStringLiteral("5,678"));
}

TEST_F(RichBoxTest, VerticalCodeSetsTheTopInset) {
    const struct {
        int position;
        double fraction;
        Qt::Alignment horizontal;
    } rows[] = {{12, 0.5, Qt::AlignLeft},
                {8, 1.0, Qt::AlignLeft},
                {6, 0.0, Qt::AlignRight},
                {15, 0.5, Qt::AlignHCenter}};
    for (const auto& row : rows) {
        auto entity = boxEntity(1, 0);
        entity->position = row.position;
        entity->defaultValue = QStringLiteral("line");
        RichBox box;
        box.initWithInputEntity(entity);
        // Measured with the view's own font, so the expectation holds whichever font the machine
        // supplies.
        const qreal line = QFontMetricsF(box.textView->font()).height();
        EXPECT_NEAR(box.topInset(), (120 - line) * row.fraction, 0.01) << row.position;
        EXPECT_EQ(box.textView->document()->defaultTextOption().alignment(), row.horizontal) << row.position;
    }
    // Without a position the text starts at the very top. QTextDocument has a margin of its own by
    // default, which would shift the text unless it were set to 0.
    RichBox plain;
    plain.initWithInputEntity(boxEntity(1, 0));
    EXPECT_EQ(plain.topInset(), 0);
    EXPECT_EQ(plain.textView->document()->documentMargin(), 0);
}

// Text that runs past the input's rows shows where it stands as a phone's text view does.
TEST_F(RichBoxTest, TextPastItsRowsShowsAThinIndicator) {
    RichBox box;
    box.initWithInputEntity(boxEntity(1, 0, 2));
    box.setText(QStringLiteral("one two three four five six seven eight nine ten eleven twelve").repeated(4));
    box.show();
    // Fatal on failure, since the indicator check below measures a bar that has to be on screen.
    ASSERT_TRUE(waitUntil([&box] { return box.textView->verticalScrollBar()->isVisible(); }));
    expectThinIndicator(box.textView->verticalScrollBar(), "down");
    EXPECT_FALSE(box.textView->horizontalScrollBar()->isVisible()) << "lines wrap at the input's width";
}

TEST_F(RichBoxTest, HooksSeeEditsPastesFocusAndTheDoneKey) {
    // Declared before the box, so the hooks are destroyed after the box that was given a pointer
    // to them.
    RecordingHooks hooks;
    hooks.refused = QStringLiteral("x");
    RichBox box;
    box.initWithInputEntity(boxEntity(1, 0));
    box.setEditHooks(&hooks);
    type(*box.textView, Qt::Key_A, QStringLiteral("a"));
    type(*box.textView, Qt::Key_X, QStringLiteral("x"));
    EXPECT_EQ(box.text(), QStringLiteral("a"));
    type(*box.textView, Qt::Key_Return, QStringLiteral("\r"));
    EXPECT_EQ(box.text(), QStringLiteral("a"));
    EXPECT_EQ(hooks.returns, 1);
    type(*box.textView, Qt::Key_Tab, QStringLiteral("\t"));
    type(*box.textView, Qt::Key_Backtab, QString(), Qt::ShiftModifier);
    EXPECT_EQ(hooks.tabs, (QList<bool>{true, false}));
    EXPECT_EQ(box.text(), QStringLiteral("a"));
    // The accepted a and the refused x are both reported; Return and the tabs add no change. The x
    // was aimed at position 1, behind the a.
    ASSERT_EQ(hooks.changes.size(), 2);
    EXPECT_EQ(hooks.changes[1].start, 1);
    EXPECT_FALSE(hooks.changes[1].pasted);

    globe()->isPasteboardEnable = true;
    QApplication::clipboard()->setText(QStringLiteral("bc"));
    // Some platforms give a test process no working clipboard. The paste is checked only when the
    // text can be read back.
    if (QApplication::clipboard()->text() == QStringLiteral("bc")) {
        type(*box.textView, Qt::Key_V, QStringLiteral("v"), Qt::ControlModifier);
        EXPECT_EQ(box.text(), QStringLiteral("abc"));
        // Both pasted characters arrive as one change, the third in the list.
        ASSERT_EQ(hooks.changes.size(), 3);
        EXPECT_TRUE(hooks.changes[2].pasted);
        EXPECT_EQ(hooks.changes[2].replacement, QStringLiteral("bc"));
    }

    hooks.vetoFocus = true;
    QFocusEvent vetoed(QEvent::FocusIn);
    QCoreApplication::sendEvent(box.textView, &vetoed);
    EXPECT_EQ(hooks.began, 0);
    hooks.vetoFocus = false;
    QFocusEvent in(QEvent::FocusIn);
    QCoreApplication::sendEvent(box.textView, &in);
    QFocusEvent out(QEvent::FocusOut);
    QCoreApplication::sendEvent(box.textView, &out);
    // Two focus-ins were sent, but the vetoed one is not counted.
    EXPECT_EQ(hooks.began, 1);
    EXPECT_EQ(hooks.ended, 1);
}

} // namespace
