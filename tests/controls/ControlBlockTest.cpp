#include "controls/ControlBlock.h"
#include "EventWait.h"

#include <QApplication>
#include <QPointer>

#include <gtest/gtest.h>

namespace {

class ControlBlocks : public ::testing::Test {
protected:
    void SetUp() override {
        window.resize(375, 667);
        content = new QWidget(&window);
        content->setGeometry(0, 20, 375, 2000);
        window.show();
    }

    // A control at its page frame, placed the way the page build places one.
    QWidget* place(int at) {
        auto* control = new QWidget(ControlBlock::holderFor(content));
        control->setGeometry(10, 30 * at, 100, 25);
        control->show();
        return control;
    }

    QWidget window;
    QWidget* content = nullptr;
};

TEST_F(ControlBlocks, ControlsKeepPageCoordinatesInBlocksOfBoundedSize) {
    QList<QWidget*> placed;
    for (int at = 0; at <= ControlBlock::capacity; ++at)
        placed << place(at);

    const auto blocks = content->findChildren<ControlBlock*>(Qt::FindDirectChildrenOnly);
    ASSERT_EQ(blocks.size(), 2);
    // A block shows its controls once full, the last one when the build pass ends.
    EXPECT_TRUE(placed.first()->isVisible());
    EXPECT_FALSE(placed.last()->isVisible());
    ControlBlock::showBlocks(content);
    EXPECT_EQ(blocks[0]->children().size(), ControlBlock::capacity);
    EXPECT_EQ(blocks[1]->children().size(), 1);
    for (QWidget* control : placed) {
        EXPECT_TRUE(control->isVisible());
        EXPECT_EQ(control->mapTo(content, QPoint()), control->pos());
    }
    content->resize(375, 3000);
    for (ControlBlock* block : blocks)
        EXPECT_EQ(block->geometry(), content->rect());
    EXPECT_EQ(ControlBlock::controlsOf(content), placed);
}

TEST_F(ControlBlocks, AControlPlacedDirectlyClosesTheBlockAndKeepsItsPlaceInTheOrder) {
    QWidget* first = place(0);
    auto* list = new QWidget(content);
    QWidget* after = place(1);

    EXPECT_EQ(content->findChildren<ControlBlock*>(Qt::FindDirectChildrenOnly).size(), 2);
    EXPECT_NE(first->parentWidget(), after->parentWidget());
    EXPECT_EQ(ControlBlock::controlsOf(content), (QList<QWidget*>{first, list, after}));
}

TEST_F(ControlBlocks, ReleasedControlsLeaveAtOnceWithinTheWindowAndGoLater) {
    QList<QPointer<QWidget>> placed;
    for (int at = 0; at < 2 * ControlBlock::capacity; ++at)
        placed << place(at);
    placed.first()->setFocusPolicy(Qt::StrongFocus);
    placed.first()->setFocus();
    const qsizetype topLevels = QApplication::topLevelWidgets().size();

    ControlBlock::releaseChildren(content);

    EXPECT_TRUE(content->children().isEmpty());
    EXPECT_EQ(QApplication::topLevelWidgets().size(), topLevels);
    for (const QPointer<QWidget>& control : placed) {
        ASSERT_TRUE(control);
        EXPECT_EQ(control->window(), &window);
        EXPECT_FALSE(control->isVisible());
    }
    EXPECT_FALSE(placed.first()->hasFocus());
    EXPECT_TRUE(waitUntil([&] { return placed.last().isNull(); }));
    for (const QPointer<QWidget>& control : placed)
        EXPECT_TRUE(control.isNull());
}

// Every block covers the whole content: the one on top must leave a click on a control of a block
// below to that control, also after the control has moved.
TEST_F(ControlBlocks, ControlsOfEveryBlockTakeThePointerWhereTheyStand) {
    QList<QWidget*> placed;
    for (int at = 0; at <= ControlBlock::capacity; ++at)
        placed << place(at);
    ControlBlock::showBlocks(content);
    const auto hit = [this](QWidget* control) {
        return content->childAt(control->geometry().center()) == control;
    };
    EXPECT_TRUE(hit(placed.first()));
    EXPECT_TRUE(hit(placed.last()));
    placed.first()->move(200, 1500);
    QCoreApplication::processEvents();
    EXPECT_TRUE(hit(placed.first()));
    EXPECT_EQ(content->childAt(QPoint(60, 12)), nullptr);

    // A control placed on the content itself, then a block that is never given a control.
    auto* own = new QWidget(content);
    own->setGeometry(10, 1800, 100, 25);
    own->show();
    ControlBlock::holderFor(content);
    ControlBlock::showBlocks(content);
    EXPECT_TRUE(hit(own));
}

} // namespace
