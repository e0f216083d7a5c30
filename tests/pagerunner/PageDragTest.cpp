#include "PageAccessFixture.h"
#include "WindowPointer.h"

#include "controls/ScrollView.h"
#include "controls/Select.h"
#include "controls/SelectRowsModel.h"
#include "core/NotificationCenter.h"
#include "pagerunner/DialogViewController.h"
#include "platform/KeyboardNotifications.h"
#include "platform/OnScreenKeyboard.h"

#include <QApplication>
#include <QScrollBar>

#include <functional>

// A page taller than the window, dragged and tapped through the window as a finger on a touch screen
// and the mouse that stands for it give it.

namespace {

using By = WindowPointer::By;

class PageDrags : public PageAccessTest {
protected:
    void SetUp() override {
        PageAccessTest::SetUp();
        controller->show();
        controller->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(controller));
    }

    // Twenty inputs down the page and Send at its foot, below the window's.
    void arriveLongForm() {
        PageArray page{header()};
        for (int i = 0; i < 20; ++i) {
            auto field = input(QStringLiteral("f%1").arg(i));
            field->point_y = 4 + 4 * i;
            page << field;
        }
        auto send = button(QStringLiteral("Send"), 1, QStringLiteral("send"));
        send->point_y = 84;
        page << send;
        arrive(page);
        ASSERT_TRUE(waitUntil([this] { return !controller->pageBuildPending(); }));
    }

    WindowPointer pointer(By by) const { return WindowPointer(controller->windowHandle(), by); }

    QPoint centreOf(const QWidget* control) const {
        return control->mapTo(controller, control->rect().center());
    }

    int pageOffset() const { return controller->contentView()->verticalScrollBar()->value(); }
};

TEST_F(PageDrags, ADragFromAnInputScrollsThePageFocusesNothingAndBringsSendInReach) {
    arriveLongForm();
    Button* send = buttonAt(0);
    ASSERT_TRUE(send);
    ASSERT_FALSE(controller->rect().contains(centreOf(send)));
    const QWidget* focused = QApplication::focusWidget();
    for (const By by : {By::Mouse, By::Finger}) {
        SCOPED_TRACE(WindowPointer::nameOf(by));
        const int before = pageOffset();
        pointer(by).drag(centreOf(inputAt(by == By::Mouse ? 2 : 8)), QPoint(0, -400));
        WindowPointer::stopGlides();
        // A busy machine's scroller has drawn less of the drag when its glide is stopped; the page
        // still moves well past a tap's slop.
        EXPECT_GE(pageOffset() - before, 100);
        EXPECT_EQ(QApplication::focusWidget(), focused);
        EXPECT_FALSE(OnScreenKeyboard::instance().isShown());
    }
    ASSERT_TRUE(controller->rect().contains(centreOf(send)));
    TCPSocketClient::getInstall()->currentRequestUrl.clear();
    pointer(By::Finger).tap(centreOf(send));
    EXPECT_TRUE(TCPSocketClient::getInstall()->currentRequestUrl.contains(QLatin1String("send")));
}

TEST_F(PageDrags, TheSelectListScrollsUnderADragChoosesByATapAndTurnsByASwipe) {
    arrive({header(), selectList(40, 10)});
    Select* list = controller->selectTable;
    ASSERT_TRUE(list);
    const QPoint row = list->mapTo(controller, QPoint(list->width() / 2, 60));
    const QString chosen = globe()->selectUrl.get();
    pointer(By::Finger).drag(row, QPoint(0, -150));
    WindowPointer::stopGlides();
    EXPECT_GT(list->verticalScrollBar()->value(), 0);
    EXPECT_EQ(globe()->selectUrl.get(), chosen);

    list->verticalScrollBar()->setValue(0);
    const int tapped = list->indexAt(list->mapFrom(controller, row)).row();
    pointer(By::Mouse).tap(row);
    EXPECT_EQ(globe()->selectUrl.get(), QStringLiteral("pick%1").arg(tapped + 1));

    const QString before = globe()->selectUrl.get();
    pointer(By::Mouse).drag(row, QPoint(-120, 0), 3);
    EXPECT_EQ(list->indexAt(QPoint(1, 1)).row(), 10) << "the swipe turns to the second page";
    EXPECT_EQ(globe()->selectUrl.get(), before);
}

// The input being typed into keeps the focus under a drag from another input or a row of the select
// list, however long the finger rested first and whichever way it goes: what the drag starts on
// neither takes the focus nor selects or chooses anything.
TEST_F(PageDrags, TheInputBeingTypedIntoKeepsTheFocusUnderADragFromAnotherControl) {
    const auto selectOnPage = [this] {
        auto field = input(QStringLiteral("who"));
        field->point_y = 20;
        arrive({header(), selectList(40, 10), field});
    };
    const struct {
        const char* name;
        std::function<void()> arrive;
        std::function<QPoint()> from;
    } pages[] = {
        {"another input", [this] { arriveLongForm(); }, [this] { return centreOf(inputAt(2)); }},
        {"the bare page", [this] { arriveLongForm(); },
         [this] { return QPoint(controller->width() - 6, centreOf(inputAt(2)).y()); }},
        {"a select row", selectOnPage,
         [this] {
             const QWidget* rows = controller->selectTable->viewport();
             return rows->mapTo(controller, QPoint(rows->width() / 2, 30));
         }},
    };
    for (const auto& page : pages) {
        page.arrive();
        ASSERT_TRUE(waitUntil([this] { return !controller->pageBuildPending(); }));
        for (const By by : {By::Mouse, By::Finger}) {
            for (const bool rests : {true, false}) {
                for (const QPoint along : {QPoint(0, -150), QPoint(120, 0)}) {
                    SCOPED_TRACE(testing::Message() << page.name << " by " << WindowPointer::nameOf(by)
                                                    << (rests ? " after resting" : "") << " along "
                                                    << along.x() << "," << along.y());
                    controller->contentView()->verticalScrollBar()->setValue(0);
                    WindowPointer finger = pointer(by);
                    Input* typing = inputAt(0);
                    finger.tap(centreOf(typing));
                    ASSERT_TRUE(typing->hasFocus());
                    for (Input* field : controller->findChildren<Input*>())
                        if (field != typing)
                            field->setText(QStringLiteral("12 boxes"));
                    const QString chosen = globe()->selectUrl.get();
                    const QPoint at = page.from();
                    finger.restThenDrag(at, along, rests);
                    EXPECT_TRUE(typing->hasFocus());
                    EXPECT_EQ(globe()->selectUrl.get(), chosen);
                    for (const Input* field : controller->findChildren<Input*>())
                        EXPECT_FALSE(field->hasSelectedText());
                }
            }
        }
    }
}

// The dialog's box scrolls over its page only: not on into the screen-sized page the main page
// takes. With the keyboard up over its foot it stands on the keyboard, whole where the room above
// the keys takes it, and scrolls no further; it goes back where it stood when the keyboard goes.
TEST_F(PageDrags, TheDialogBoxScrollsOverItsPageOnly) {
    arrive({header(), text(QStringLiteral("Main page"))});
    auto box = header(1, 2);
    box->width = 16;
    box->height = 8;
    auto close = button(QStringLiteral("Close"), 31);
    close->point_y = 6;
    arrive({box, text(QStringLiteral("Count checked?")), input(QStringLiteral("checked")), close});
    QCoreApplication::processEvents();
    auto* dialog = controller->findChild<DialogViewController*>();
    ASSERT_TRUE(dialog);
    ScrollView* page = dialog->contentView();
    const QRect centred = page->geometry();
    const auto dragUp = [&](By by) {
        pointer(by).drag(page->mapTo(controller, QPoint(page->width() / 2, page->height() / 2)),
                         QPoint(0, -200));
        WindowPointer::stopGlides();
    };
    for (const By by : {By::Mouse, By::Finger}) {
        SCOPED_TRACE(WindowPointer::nameOf(by));
        dragUp(by);
        EXPECT_EQ(page->verticalScrollBar()->value(), 0);
        EXPECT_EQ(page->horizontalScrollBar()->value(), 0);
    }

    QWidget* field = dialog->allInputs().value(0);
    ASSERT_TRUE(field);
    field->setFocus();
    globe()->currentInput = QPointer<QWidget>(field);
    constexpr int keyboard = 260;
    NotificationCenter& center = NotificationCenter::defaultCenter();
    for (const QString& name :
         {KeyboardNotifications::keyboardWillShow, KeyboardNotifications::keyboardDidShow})
        center.post(name, {}, {{KeyboardNotifications::keyboardHeightKey, keyboard}});
    QCoreApplication::processEvents();
    ASSERT_TRUE(globe()->isKeyBoardShowed);
    const int keyboardTop = controller->height() - keyboard;
    const auto bottomOf = [this](const QWidget* widget) {
        return widget->mapTo(controller, QPoint(0, widget->height())).y();
    };
    ASSERT_GT(centred.bottom(), keyboardTop) << "the keyboard covers the box's foot where it stood";
    EXPECT_EQ(bottomOf(page), keyboardTop) << "the box stands on the keyboard";
    EXPECT_EQ(page->height(), centred.height()) << "the box shows whole above the keyboard";
    const QWidget* closeButton = dialog->controls().allButtons.value(0);
    ASSERT_TRUE(closeButton);
    for (const By by : {By::Mouse, By::Finger}) {
        SCOPED_TRACE(WindowPointer::nameOf(by));
        dragUp(by);
        EXPECT_EQ(page->verticalScrollBar()->value(), 0);
        EXPECT_LE(bottomOf(closeButton), keyboardTop) << "the page's foot shows above the keyboard";
    }
    field->clearFocus();
    center.post(KeyboardNotifications::keyboardWillHide);
    QCoreApplication::processEvents();
    EXPECT_EQ(page->geometry(), centred) << "the box goes back where it stood";
}

// The short last page shows its rows at the top, with room below them; a tap on one chooses it
// where it lies, and the list stays on that page.
TEST_F(PageDrags, ATapOnTheLastPagesLastRowLeavesItUnderTheFinger) {
    for (const By by : {By::Mouse, By::Finger}) {
        SCOPED_TRACE(WindowPointer::nameOf(by));
        arrive({header(), selectList(10, 4)});
        Select* list = controller->selectTable;
        ASSERT_TRUE(list);
        ASSERT_TRUE(waitUntil([list] { return list->indexAt(QPoint(1, 1)).isValid(); }));
        controller->handleSwipeFrom(false);
        ASSERT_TRUE(waitUntil([list] { return list->indexAt(QPoint(1, 1)).row() == 8; }))
            << "the last page, options 9 and 10: " << list->verticalScrollBar()->value() << " of "
            << list->verticalScrollBar()->maximum();
        const int offset = list->verticalScrollBar()->value();
        const QRect last = list->visualRect(list->rowsModel()->index(9));
        const QPoint finger = list->viewport()->mapTo(controller, last.center());
        pointer(by).tap(finger);
        QCoreApplication::processEvents();
        EXPECT_EQ(globe()->selectUrl.get(), QStringLiteral("pick10"));
        EXPECT_EQ(list->verticalScrollBar()->value(), offset);
        EXPECT_EQ(list->indexAt(list->viewport()->mapFrom(controller, finger)).row(), 9)
            << "the row chosen is still under the finger";
    }
}

} // namespace
