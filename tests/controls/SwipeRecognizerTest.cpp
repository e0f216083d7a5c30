#include "WindowPointer.h"

#include "controls/SwipeRecognizer.h"

#include <QLineEdit>
#include <QSignalSpy>
#include <QTest>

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

} // namespace
