#include "WindowPointer.h"

#include "controls/SwipeRecognizer.h"

#include <QLineEdit>
#include <QSignalSpy>
#include <QTest>
#include <QThread>

#include <gtest/gtest.h>

namespace {

TEST(SwipeRecognizer, OnlyQuickFlatLongDragsAreSwipes) {
    const struct {
        QPoint moved;
        qint64 ms;
        bool swipe;
    } cases[] = {
        {{-60, 0}, 100, true},   {{80, 40}, 300, true},  {{59, 0}, 100, false},
        {{-80, 50}, 100, false}, {{100, 0}, 501, false}, {{0, 100}, 100, false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(SwipeRecognizer::isSwipe(c.moved, c.ms), c.swipe) << c.moved.x() << "," << c.moved.y();
}

class SwipeDrags : public ::testing::Test {
protected:
    void SetUp() override {
        page = std::make_unique<QWidget>();
        page->resize(300, 300);
        list = new QWidget(page.get());
        list->setGeometry(0, 150, 300, 100);
        editor = new QLineEdit(page.get());
        editor->setGeometry(0, 0, 300, 40);
        page->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(page.get()));
    }

    // A quick drag across the widget from (x, y) by dx, through its window as a real one goes.
    void drag(QWidget* on, QPoint from, int dx) const {
        const QPoint at = on->mapTo(page.get(), from);
        WindowPointer(page->windowHandle(), WindowPointer::By::Mouse).drag(at, QPoint(dx, 0), 2);
    }

    std::unique_ptr<QWidget> page;
    QWidget* list = nullptr;
    QLineEdit* editor = nullptr;
};

TEST_F(SwipeDrags, TheInnerRecognizerTakesItsOwnSwipes) {
    auto* pageSwipes = new SwipeRecognizer(page.get());
    auto* listSwipes = new SwipeRecognizer(list);
    QSignalSpy onPage(pageSwipes, &SwipeRecognizer::swiped);
    QSignalSpy onList(listSwipes, &SwipeRecognizer::swiped);

    drag(page.get(), QPoint(200, 100), -120);
    ASSERT_EQ(onPage.size(), 1);
    EXPECT_TRUE(onPage.first().first().toBool());
    drag(list, QPoint(50, 50), 120);
    EXPECT_EQ(onPage.size(), 1);
    ASSERT_EQ(onList.size(), 1);
    EXPECT_FALSE(onList.first().first().toBool());
    drag(page.get(), QPoint(200, 100), -30);
    EXPECT_EQ(onPage.size(), 1);
    // An input is part of the page: a swipe from it turns the page, and it takes no focus.
    editor->clearFocus();
    drag(editor, QPoint(250, 20), -120);
    EXPECT_EQ(onPage.size(), 2);
    EXPECT_FALSE(editor->hasFocus());
}

// A swipe is judged by the finger's own time, the events' clock: a quick one that a busy terminal
// reads late turns the page, a slow one read at once does not.
TEST_F(SwipeDrags, TheFingersOwnTimeMakesTheSwipe) {
    const struct {
        unsigned long busyMs;
        int fingerMs;
        bool swipe;
    } cases[] = {{700, 0, true}, {0, 700, false}};
    auto* pageSwipes = new SwipeRecognizer(page.get());
    QSignalSpy swiped(pageSwipes, &SwipeRecognizer::swiped);
    for (const auto& c : cases) {
        swiped.clear();
        WindowPointer mouse(page->windowHandle(), WindowPointer::By::Mouse);
        const QPoint from(200, 100);
        const QPoint along(-120, 0);
        mouse.press(from);
        QThread::msleep(c.busyMs);
        QTest::lastMouseTimestamp += c.fingerMs;
        mouse.moveAlong(from, along, 2);
        mouse.release(from + along);
        EXPECT_EQ(swiped.size(), c.swipe ? 1 : 0)
            << "busy " << c.busyMs << " ms, finger " << c.fingerMs << " ms";
    }
}

} // namespace
