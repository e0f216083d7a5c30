/*
 * Checks how a widget moves under a drag and where it comes to rest for the dragging types tried
 * here. The fixture holds a 300 by 400 parent with one 40 by 60 view in it. The tests feed pan
 * states straight to the view's Draggable, except the last, which sends mouse and finger input
 * through the shown window. Places reached after a release are awaited, while places during a pan
 * are checked at once.
 */
#include "ControlsFixture.h"
#include "WindowPointer.h"

#include "controls/Draggable.h"

#include <QPushButton>
#include <QSignalSpy>
#include <QTest>

namespace {

class Dragging : public ControlsTest {
protected:
    void SetUp() override {
        ControlsTest::SetUp();
        outer.setGeometry(0, 0, 300, 400);
        view = new QWidget(&outer);
        view->setGeometry(100, 100, 40, 60);
    }

    // Drags the view by the distance and lets go.
    Draggable* dragAndRelease(int type, QPointF by, bool inBounds = false) {
        // The same view gives the same state object, so type and bounds carry over from an earlier
        // case and are set again before the pan starts.
        Draggable* state = Draggable::of(view);
        state->setDraggingType(type);
        state->draggingInBounds = inBounds;
        state->pan(Qt::GestureStarted);
        state->pan(Qt::GestureUpdated, by);
        state->pan(Qt::GestureFinished);
        return state;
    }

    // Mapped to the outer widget rather than read from pos(), so the result does not depend on
    // which parent holds the view.
    QRect onScreen() const { return QRect(view->mapTo(&outer, QPoint(0, 0)), view->size()); }

    QWidget outer;
    QWidget* view = nullptr;
};

// PullOver ends at the nearer side and inside the height: a drag by (100, 0) leaves the view at x
// 200, 60 from the right edge, so it settles at 300 - 40 = 260. A drag by (-20, 330) leaves it at
// (80, 430), which settles at x 0 and y 400 - 60 = 340.
TEST_F(Dragging, ReleaseByType) {
    const struct {
        int type;
        QPointF by;
        QRect settled;
    } cases[] = {
        {Draggable::Free, {50, 20}, QRect(150, 120, 40, 60)},
        {Draggable::Revert, {50, 20}, QRect(100, 100, 40, 60)},
        {Draggable::PullOver, {100, 0}, QRect(260, 100, 40, 60)},
        {Draggable::PullOver, {-20, 330}, QRect(0, 340, 40, 60)},
    };
    for (const auto& c : cases) {
        view->setGeometry(100, 100, 40, 60);
        dragAndRelease(c.type, c.by);
        ASSERT_TRUE(waitUntil([&] { return onScreen() == c.settled; }))
            << c.type << " " << onScreen().x() << "," << onScreen().y();
        Draggable::of(view)->setDraggingType(Draggable::Disabled);
    }
}

// The view moves into a container half its size that clips it at the edge. Dragged by -99 it
// stands at x 1, so the container is 20 wide at x 0 and the view sits at -20 in it, showing its
// right half.
TEST_F(Dragging, AdsorbSnapsToTheEdgeAndHidesHalf) {
    const struct {
        QPointF by;
        QRect container;
        QPoint viewInContainer;
    } cases[] = {
        {{-99, 0}, QRect(0, 100, 20, 60), QPoint(-20, 0)}, // left edge 1 point away
        {{159, 0}, QRect(280, 100, 20, 60), QPoint(0, 0)}, // right edge
        {{0, -99}, QRect(100, 0, 40, 30), QPoint(0, -30)}, // top edge
    };
    for (const auto& c : cases) {
        view->setParent(&outer);
        view->setGeometry(100, 100, 40, 60);
        Draggable* state = dragAndRelease(Draggable::Adsorb, c.by);
        ASSERT_TRUE(waitUntil([&] { return view->parentWidget()->geometry() == c.container; }))
            << c.by.x() << " " << view->parentWidget()->geometry().x();
        EXPECT_TRUE(state->isInContainer());
        EXPECT_EQ(view->parentWidget()->property("tag").toInt(), Draggable::containerTag);
        ASSERT_TRUE(waitUntil([&] { return view->pos() == c.viewInContainer; }));
        // The next case gives its geometry in the outer widget's coordinates, so the view has to
        // leave the container first.
        state->bringViewBack();
        EXPECT_EQ(view->parentWidget(), &outer);
        state->setDraggingType(Draggable::Disabled);
    }
}

// The centre is held between (20, 30) and (280, 370), which puts the top left corner between (0,
// 0) and (260, 340) however far the pan goes.
TEST_F(Dragging, InBoundsKeepsTheCentreHalfTheSizeFromEachEdge) {
    Draggable* state = Draggable::of(view);
    state->setDraggingType(Draggable::Free);
    state->draggingInBounds = true;
    state->pan(Qt::GestureStarted);
    state->pan(Qt::GestureUpdated, {-500, -500});
    EXPECT_EQ(view->geometry(), QRect(0, 0, 40, 60));
    state->pan(Qt::GestureUpdated, {1000, 1000});
    EXPECT_EQ(view->geometry(), QRect(260, 340, 40, 60));
}

TEST_F(Dragging, TypeZeroRemovesThePanAndTellsNobody) {
    Draggable* state = Draggable::of(view);
    int began = 0;
    int ended = 0;
    QObject::connect(state, &Draggable::draggingDidBegan, [&](QWidget*) { ++began; });
    QObject::connect(state, &Draggable::draggingDidEnded, [&](QWidget*) { ++ended; });
    state->setDraggingType(Draggable::Free);
    EXPECT_TRUE(state->hasPanGesture());
    state->pan(Qt::GestureStarted);
    state->pan(Qt::GestureFinished);
    EXPECT_EQ(began, 1);
    EXPECT_EQ(ended, 1);
    state->setDraggingType(Draggable::Disabled);
    EXPECT_FALSE(state->hasPanGesture());
    // Disabling removes the gesture but not the state object, which stays with the view.
    EXPECT_EQ(Draggable::of(view), state);
}

// Through the window, as a finger or the mouse gives it: the view follows a drag that starts
// anywhere on it, also on a button lying on it, which does not act; a tap reaches the button.
TEST_F(Dragging, TheViewFollowsADragFromAnyPointOfItAndItsButtonTakesATap) {
    outer.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&outer));
    view->setGeometry(60, 100, 180, 120);
    auto* button = new QPushButton(QStringLiteral("Cancel"), view);
    button->setGeometry(10, 70, 60, 40);
    // A child added to a parent that is already visible stays hidden until it is shown.
    button->show();
    QSignalSpy clicks(button, &QAbstractButton::clicked);
    Draggable::of(view)->setDraggingType(Draggable::Free);
    using By = WindowPointer::By;
    for (const By by : {By::Mouse, By::Finger}) {
        // The first point is clear of the button; the second is its centre, (10 + 30, 70 + 20).
        for (const QPoint inView : {QPoint(120, 30), QPoint(40, 90)}) {
            SCOPED_TRACE(testing::Message()
                         << WindowPointer::nameOf(by) << " from " << inView.x() << "," << inView.y());
            const QPoint before = view->pos();
            WindowPointer(outer.windowHandle(), by).drag(view->mapTo(&outer, inView), QPoint(30, 100));
            EXPECT_EQ(view->pos(), before + QPoint(30, 100));
            view->move(before);
        }
        WindowPointer(outer.windowHandle(), by).tap(button->mapTo(&outer, button->rect().center()));
    }
    // One tap for each of the two pointers; a drag that started on the button would raise the
    // count if it clicked.
    EXPECT_EQ(clicks.size(), 2);
}

} // namespace
