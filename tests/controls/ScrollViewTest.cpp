/*
 * Checks how the scroll offset moves when content shrinks under a scrolled view. The new size is
 * reported at once, while the content widget keeps its old height until the glide ends, because a
 * shorter one would clamp the offset immediately. The tests set the animation's time by hand, so
 * the results do not depend on the clock.
 */
#include "controls/ScrollView.h"
#include "input/PageScrollFit.h"

#include <QScrollBar>
#include <QVariantAnimation>

#include <gtest/gtest.h>

// The scroll offset gliding back when the content becomes shorter than where the view is scrolled.

namespace {

class ScrollViewGlide : public ::testing::Test {
protected:
    void SetUp() override {
        view.resize(100, 200);
        view.setContentSize(QSizeF(100, 1000));
        view.show();
        // The furthest offset there is: 1000 of content less 200 of view.
        view.verticalScrollBar()->setValue(800);
        ASSERT_EQ(offset(), 800);
    }
    int offset() const { return view.verticalScrollBar()->value(); }

    ScrollView view;
};

TEST_F(ScrollViewGlide, TheOffsetEasesBackAndTheContentShrinksWhenItIsThere) {
    view.glideToContentSize(QSizeF(100, 300), PageScrollFit::restoreMilliseconds,
                            PageScrollFit::restoreCurve());
    EXPECT_EQ(view.contentSize(), QSizeF(100, 300)) << "the size is the new one at once";
    EXPECT_EQ(offset(), 800);
    QVariantAnimation* glide = view.glide();
    ASSERT_TRUE(glide);
    EXPECT_EQ(glide->duration(), 275);

    // 800 back to 100: slow at first, half way at half time.
    glide->setCurrentTime(27);
    // 27 of 275 ms is about a tenth of the time. A linear glide would have covered about 69 of the
    // 700 points by then, so staying above 730 shows the slow start.
    EXPECT_GT(offset(), 800 - 70);
    EXPECT_LT(offset(), 800);
    glide->setCurrentTime(137);
    EXPECT_NEAR(offset(), 450, 5);
    EXPECT_EQ(view.contentView()->height(), 1000) << "the content keeps its room while the offset glides";
    glide->setCurrentTime(275);
    EXPECT_EQ(offset(), 100);
    EXPECT_EQ(view.contentView()->height(), 300);
    EXPECT_EQ(view.glide(), nullptr);
}

// The new furthest offset is 400 - 200 = 200, so 50 remains valid and the new height applies
// without an animation.
TEST_F(ScrollViewGlide, AnOffsetThatStaysInsideTheNewContentDoesNotMove) {
    view.verticalScrollBar()->setValue(50);
    view.glideToContentSize(QSizeF(100, 400), PageScrollFit::restoreMilliseconds,
                            PageScrollFit::restoreCurve());
    EXPECT_EQ(view.glide(), nullptr);
    EXPECT_EQ(offset(), 50);
    EXPECT_EQ(view.contentView()->height(), 400);
}

TEST_F(ScrollViewGlide, ASizeSetWhileGlidingStopsTheGlideWhereItIs) {
    view.glideToContentSize(QSizeF(100, 300), PageScrollFit::restoreMilliseconds,
                            PageScrollFit::restoreCurve());
    view.glide()->setCurrentTime(137);
    const int halfWay = offset();
    view.setContentSize(QSizeF(100, 2000));
    EXPECT_EQ(view.glide(), nullptr);
    EXPECT_EQ(offset(), halfWay);
    EXPECT_EQ(view.contentView()->height(), 2000);
}

} // namespace
