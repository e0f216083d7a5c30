/*
 * Takes a running terminal through dialogs, a pop-up, a select list, a grid and swipes, and checks
 * both the widgets shown and the requests the server recorded. A test leaves the fixture's first
 * page by pressing its button or through goTo, waits for the new controls, fills them in and reads
 * the last request. Buttons and inputs are found by their position in the page's control lists, so
 * the order of the entities on a page matters. Where a request is expected, the tests usually note
 * the number of requests before acting and wait for it to grow.
 */
#include "MorePages.h"
#include "ServedTerminal.h"

#include "controls/Button.h"
#include "controls/Grid.h"
#include "controls/GridCell.h"
#include "controls/Input.h"
#include "controls/ScrollView.h"
#include "controls/Select.h"
#include "controls/SelectCell.h"
#include "controls/SelectRowsModel.h"
#include "controls/Text.h"
#include "core/Globe.h"
#include "pagelink/TCPSocketClient.h"
#include "pagerunner/DialogViewController.h"
#include "script/JSExecute.h"

#include <QDir>
#include <QTest>

#include <gtest/gtest.h>

namespace {

// The "more" sample pages against the page server, from a first page with a typed input.
class MorePagesServed : public ServedTerminal {
protected:
    // The first page holds one input and one button; the button asks for "dialog". The fixture
    // returns only when the button exists and isCommit has dropped, so a test can press at once.
    void SetUp() override {
        InputEntity note = scanPageInput(QStringLiteral("note"), 4, 0, QString());
        XMLEntity header;
        header.bitmap = 1;
        header.bgColor = QStringLiteral("#ECEFF1");
        header.fgColor = QStringLiteral("#102027");
        ButtonEntity open;
        open.type = 1;
        open.value = QStringLiteral("Open");
        open.point_x = 2;
        open.point_y = 10;
        open.size = 1;
        open.width = 10;
        open.url = QStringLiteral("dialog");
        write(QStringLiteral("index"), PageStreamBuilder().header(header).add(note).add(open).data());
        startTerminal();
        controller->window()->resize(375, 667);
        controller->window()->show();
        ASSERT_TRUE(waitUntil([this] { return controller->controls().allButtons.size() == 1; }));
        ASSERT_TRUE(waitUntil([] { return !Globe::getInstall()->isCommit; }));
    }

    // Presses the page's button and waits for the answer to the page it asks for.
    void press(ViewController* page, int index) {
        // An index past the end gives null and stops here, but the assertion leaves only this
        // helper and the calling test runs on.
        Button* button = page->controls().allButtons.value(index);
        ASSERT_TRUE(button);
        // The click does not wait for its outcome; the tests wait for the request or the controls
        // they need.
        button->click();
    }

    // Asks for a page by name without a button. The growing request count is awaited first,
    // because isCommit may still be clear before the request goes out and the second wait would
    // then pass too early. The controls of the new page are left for the caller to wait for.
    void goTo(const QString& name) {
        const qsizetype before = server.requests().size();
        TCPSocketClient* client = TCPSocketClient::getInstall();
        client->sendDataToServer(client->setURL(name));
        ASSERT_TRUE(waitUntil([&] { return server.requests().size() > before; }));
        ASSERT_TRUE(waitUntil([] { return !Globe::getInstall()->isCommit; }));
    }

    // Needs at least one recorded request, as last() may not be called on an empty list.
    QJsonObject lastRequest() const { return server.requests().last(); }

    // The dialog controller, once a closed one is deleted (outside a running event loop deleteLater()
    // waits for this explicit call).
    DialogViewController* dialog() const {
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        return controller->findChild<DialogViewController*>();
    }

    void snapshot(const QString& name) {
        QCoreApplication::processEvents();
        const QString folder = QCoreApplication::applicationDirPath() + QStringLiteral("/../artifacts");
        QDir().mkpath(folder);
        controller->window()->grab().save(folder + QLatin1Char('/') + name);
    }

    // Gives null for an index past the end or for a widget that is no Input. The tests use the
    // result directly, so the page's controls must be there first.
    static Input* inputOf(const ViewController* page, int index) {
        return qobject_cast<Input*>(page->controls().allInputs.value(index).data());
    }
};

TEST_F(MorePagesServed, ADialogCommitsInsideItsBoxAndClosesBackToThePage) {
    inputOf(controller, 0)->setText(QStringLiteral("kept"));
    press(controller, 0);
    // The dialog can exist before its page has filled it, so its buttons are awaited too.
    ASSERT_TRUE(waitUntil([this] { return dialog() && !dialog()->controls().allButtons.isEmpty(); }));
    DialogViewController* box = dialog();
    EXPECT_EQ(box->contentView()->geometry(),
              DialogViewController::boxFrame(MorePages::dialogWidth, MorePages::dialogHeight));
    snapshot(QStringLiteral("e2e-dialog-over-page.png"));

    inputOf(box, 0)->setText(QStringLiteral("yes"));
    press(box, 0);
    ASSERT_TRUE(waitUntil([this] { return server.requests().last()["page"].toString() == "dialog2"; }));
    EXPECT_EQ(lastRequest()["keys"].toObject()["checked"].toString(), "yes");
    // The answer to the commit must fill the same dialog object, not open another; the pointer
    // comparison holds that.
    ASSERT_TRUE(waitUntil([&] {
        return dialog() == box && !box->controls().allTexts.isEmpty() && box->controls().allTexts.first() &&
               box->controls().allTexts.first()->text() == "Saved. Done?";
    }));
    press(box, 1); // Close
    ASSERT_TRUE(waitUntil([this] { return !dialog(); }));
    EXPECT_FALSE(JSExecute::getInstence()->dialogBOOL);
    // The page below the dialog keeps what was typed before the dialog opened.
    EXPECT_EQ(inputOf(controller, 0)->text(), "kept");

    press(controller, 0);
    ASSERT_TRUE(waitUntil([this] { return dialog() && !dialog()->controls().allButtons.isEmpty(); }));
    goTo(QStringLiteral("more")); // a normal answer closes the dialog
    ASSERT_TRUE(waitUntil([this] { return !dialog() && controller->controls().allButtons.size() == 9; }));
}

TEST_F(MorePagesServed, ASubPageOpensAsAPopUpAndTheCommitSendsItsInputs) {
    goTo(QStringLiteral("subpages"));
    ASSERT_TRUE(waitUntil([this] { return controller->controls().allInputs.size() == 2; }));
    inputOf(controller, 0)->setText(QStringLiteral("4"));
    inputOf(controller, 1)->setText(QStringLiteral("R-9"));
    // Opening and closing the pop-up are not expected to send anything, so the first request
    // beyond this count is taken for the one from Send.
    const qsizetype before = server.requests().size();
    press(controller, 0); // Details
    // Checked without a wait: the pop-up is set up within the click.
    ASSERT_TRUE(controller->mPopup);
    // The pop-up's two inputs join the page's two in the same list, so index 3 is the second input
    // of the pop-up. It starts with the "R-9" typed into input 1 of the page.
    ASSERT_EQ(controller->controls().allInputs.size(), 4);
    EXPECT_EQ(inputOf(controller, 3)->text(), "R-9");
    // Waits until the graphics effect is gone, so that the picture shows the pop-up in its settled
    // state.
    ASSERT_TRUE(waitUntil(
        [this] { return controller->mPopup->isVisible() && !controller->mPopup->graphicsEffect(); }));
    snapshot(QStringLiteral("e2e-subpage-popup.png"));
    inputOf(controller, 3)->setText(QStringLiteral("B-1"));
    press(controller, 3); // the pop-up's Close, after the page's Back
    press(controller, 1); // Send
    ASSERT_TRUE(waitUntil([&] { return server.requests().size() > before; }));
    const QJsonObject keys = lastRequest()["keys"].toObject();
    EXPECT_EQ(lastRequest()["page"].toString(), "more");
    EXPECT_EQ(keys["qty"].toString(), "4");
    // The batch typed in the pop-up replaces the page's "R-9" in the commit, while the quantity
    // typed on the page stays 4.
    EXPECT_EQ(keys["batch"].toString(), "B-1");
}

TEST_F(MorePagesServed, TheSelectListPagesAndRequestsTheChosenItem) {
    goTo(QStringLiteral("select"));
    ASSERT_TRUE(waitUntil([this] { return controller->selectTable && controller->selectPage; }));
    Select* list = controller->selectTable;
    EXPECT_EQ(controller->selectPage->text(), "1/3");
    snapshot(QStringLiteral("e2e-select-page.png"));
    // True turns one page forward and false one back, so the label goes 1/3, 2/3, 3/3 and, after
    // two turns back, 1/3 again.
    controller->handleSwipeFrom(true);
    EXPECT_EQ(controller->selectPage->text(), "2/3");
    controller->handleSwipeFrom(true);
    EXPECT_EQ(controller->selectPage->text(), "3/3");
    controller->handleSwipeFrom(false);
    controller->handleSwipeFrom(false);
    EXPECT_EQ(controller->selectPage->text(), "1/3");

    // Finds the cell widget by its row on each call, so no pointer to a cell is kept while the
    // list changes.
    const auto cellOf = [list](int row) {
        return qobject_cast<SelectCell*>(list->indexWidget(list->rowsModel()->index(row)));
    };
    ASSERT_TRUE(cellOf(2));
    QTest::mouseClick(cellOf(2), Qt::LeftButton, Qt::NoModifier, QPoint(5, 5));
    // Rows count from 0 and items from 1, so row 2 gives item=3. The tap on the row sets this URL,
    // and the cell's own button below sends it.
    EXPECT_EQ(Globe::getInstall()->selectUrl.get(), "picked?item=3");
    inputOf(controller, 0)->setText(QStringLiteral("Mia"));
    SelectCell* cell = cellOf(2);
    ASSERT_TRUE(cell);
    const qsizetype before = server.requests().size();
    cell->ent->click();
    ASSERT_TRUE(waitUntil([&] { return server.requests().size() > before; }));
    EXPECT_EQ(lastRequest()["page"].toString(), "picked");
    // The item comes from the query of the chosen URL and "who" from the page's input; both arrive
    // among the keys of one request.
    EXPECT_EQ(lastRequest()["keys"].toObject()["item"].toString(), "3");
    EXPECT_EQ(lastRequest()["keys"].toObject()["who"].toString(), "Mia");
}

TEST_F(MorePagesServed, NestedGridInputsGoWithTheCommit) {
    goTo(QStringLiteral("grid"));
    ASSERT_TRUE(waitUntil([this] { return controller->controls().allInputs.size() == 4; }));
    // The inputs are listed row by row, quantity before lot: "10" and "L1" belong to the first
    // item, "20" and "L2" to the second.
    const QStringList typed = {QStringLiteral("10"), QStringLiteral("L1"), QStringLiteral("20"),
                               QStringLiteral("L2")};
    for (int i = 0; i < typed.size(); ++i)
        inputOf(controller, i)->setText(typed[i]);
    Grid* grid = controller->controls().allGrids.value(0);
    ASSERT_TRUE(grid);
    // Cell (1, 1) lies in the Bolts row and the Qty column, because row 0 holds the headings and
    // column 0 the item names.
    EXPECT_TRUE(grid->cellAt(1, 1)->isAncestorOf(inputOf(controller, 0)));
    snapshot(QStringLiteral("e2e-grid-page.png"));
    const qsizetype before = server.requests().size();
    press(controller, 0);
    ASSERT_TRUE(waitUntil([&] { return server.requests().size() > before; }));
    const QJsonObject keys = lastRequest()["keys"].toObject();
    EXPECT_EQ(keys["qty1"].toString(), "10");
    EXPECT_EQ(keys["lot2"].toString(), "L2");
    // The grid sends its own text too, with cells parted by colons and rows by semicolons. Cells
    // that hold an input count as empty, so the first item reads "Bolts::" and its quantity
    // travels only under qty1.
    EXPECT_EQ(keys["sheet"].toString(), "Item:Qty:Lot;Bolts::;Nuts::");
}

// A quick swipe through the window presses the keyed button wherever it starts: on the bare page,
// or on the page's input, which takes no focus.
TEST_F(MorePagesServed, SwipesPressTheKeyedButtons) {
    goTo(QStringLiteral("swipe"));
    ASSERT_TRUE(waitUntil([this] { return controller->controls().allButtons.size() == 2; }));
    QWidget* window = controller->window();
    // Created once for the process and used again for each swipe by finger.
    static QPointingDevice* const touchScreen = QTest::createTouchDevice();
    // Across the window by the mouse or a finger, in two quick steps.
    const auto swipeLeft = [&](bool byFinger, QPoint start) {
        // The events go to the window and not to a widget, so Qt itself chooses who receives them
        // at the starting point, as with a real pointer.
        QWindow* screen = window->windowHandle();
        const QPoint steps[] = {start, start - QPoint(80, 0), start - QPoint(160, 0)};
        if (byFinger) {
            // Each temporary sequence sends its event when it is destroyed at the end of the
            // statement, which makes four separate touch events.
            QTest::touchEvent(screen, touchScreen).press(0, steps[0]);
            QTest::touchEvent(screen, touchScreen).move(0, steps[1]);
            QTest::touchEvent(screen, touchScreen).move(0, steps[2]);
            QTest::touchEvent(screen, touchScreen).release(0, steps[2]);
            return;
        }
        QTest::mousePress(screen, Qt::LeftButton, {}, steps[0]);
        QTest::mouseMove(screen, steps[1]);
        QTest::mouseMove(screen, steps[2]);
        QTest::mouseRelease(screen, Qt::LeftButton, {}, steps[2]);
    };
    // The order of the rows matters: each swipe starts on the page that the one before led to,
    // from swipe to swipe2, back to swipe and on to swipe2.
    const struct {
        bool byFinger;
        bool fromInput;
        const char* page;
    } swipes[] = {
        {false, false, "swipe2"},
        {true, true, "swipe"},
        {false, true, "swipe2"},
    };
    for (const auto& swipe : swipes) {
        SCOPED_TRACE(swipe.page);
        ASSERT_TRUE(waitUntil([this] { return controller->controls().allInputs.size() == 1; }));
        // A guarded pointer, because the input may already be deleted with its page when its focus
        // is checked.
        const QPointer<Input> count = inputOf(controller, 0);
        // Starting 80 pixels right of the input's centre puts the three points at +80, 0 and -80
        // around it. On the bare page the swipe runs from x 300 over 220 to 140.
        const QPoint start =
            swipe.fromInput ? count->mapTo(window, count->rect().center() + QPoint(80, 0)) : QPoint(300, 300);
        const qsizetype before = server.requests().size();
        const QPoint standing = controller->pos();
        swipeLeft(swipe.byFinger, start);
        EXPECT_FALSE(count && count->hasFocus());
        ASSERT_TRUE(waitUntil([&] { return server.requests().size() > before; }));
        EXPECT_EQ(lastRequest()["page"].toString(), swipe.page);
        ASSERT_TRUE(waitUntil([] { return !Globe::getInstall()->isCommit; }));
        // The controller must be back at its resting place before the next swipe measures where to
        // start.
        ASSERT_TRUE(waitUntil([&] { return controller->pos() == standing; })) << "the new page slid in";
    }
}

} // namespace
