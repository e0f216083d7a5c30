#include "InputSideFixture.h"

#include "controls/Button.h"
#include "controls/PopUpView.h"
#include "platform/KeyboardNotifications.h"

#include "WindowPointer.h"

#include <QAbstractScrollArea>
#include <QTest>

// Tapping and typing into the inputs of a sub-page pop-up: a tapped input keeps the focus and takes
// the typing, which goes with the page's commit; a tap beside the inputs ends the editing; while
// the keyboard shows, the pop-up scrolls its focused input above it.

namespace {

constexpr int keyboardHeight = 250;
constexpr int closeKind = 31;

class PopupInputs : public InputSideTest {
protected:
    // The page's inputs qty and ref (holding "R1"), and the pop-up DETAIL of 17 columns and `rows`
    // rows holding the inputs qty and batch at the grid rows given, batch `batchRows` rows high, and
    // a Close button at its bottom. It opens as the button "DETAIL?qty&ref:batch" opens it.
    void openPopup(int rows, int qtyRow, int batchRow, int batchRows = 1) {
        auto qty = input(QStringLiteral("qty"));
        auto ref = input(QStringLiteral("ref"));
        ref->point_y = 6;
        ref->defaultValue = QStringLiteral("R1");
        auto sub = std::make_shared<SubXmlEntity>();
        sub->name = QStringLiteral("DETAIL");
        sub->dialog = 2;
        sub->bitmap = 1;
        sub->width = 17;
        sub->height = rows;
        auto popupQty = input(QStringLiteral("qty"));
        popupQty->point_y = qtyRow;
        auto batch = input(QStringLiteral("batch"));
        batch->point_y = batchRow;
        batch->height = batchRows;
        auto close = button(QStringLiteral("Close"), closeKind);
        close->point_y = 2 * rows - 4;
        for (const auto& entity : {qty, ref, popupQty, batch})
            entity->format = digitsLettersSymbols;
        sub->allSubEntity = {popupQty, batch, close};
        arrive({header(), qty, ref, sub});
        ASSERT_EQ(controller->allInputs().size(), 2);
        ASSERT_TRUE(controller->showPopup(QStringLiteral("DETAIL?qty&ref:batch")));
        ASSERT_EQ(controller->allInputs().size(), 4);
        ASSERT_TRUE(waitUntil([this] {
            return controller->mPopup && controller->mPopup->isVisible() &&
                   !controller->mPopup->graphicsEffect();
        }));
    }

    QWidget* popupInput(int index) const { return controller->allInputs().value(2 + index); }
    static QWidget& editorOf(QWidget* input) { return InputControl::of(input)->editor(); }

    // A tap where a finger lands: a multi-line input takes it on its text view's viewport.
    static void tap(QWidget* widget, QPoint at = {}) {
        if (auto* area = qobject_cast<QAbstractScrollArea*>(widget))
            widget = area->viewport();
        QTest::mouseClick(widget, Qt::LeftButton, Qt::NoModifier, at.isNull() ? widget->rect().center() : at);
    }

    static void typeInto(QWidget* input, const QString& text) { QTest::keyClicks(&editorOf(input), text); }

    // A tap on the panel beside its controls.
    void tapBesideTheInputs() {
        QWidget* panel = popupInput(0)->parentWidget();
        tap(panel, QPoint(panel->width() - 4, 4));
    }

    static void postKeyboard(const QString& name) {
        NotificationCenter::defaultCenter().post(
            name, {}, {{KeyboardNotifications::keyboardHeightKey, keyboardHeight}});
    }

    // The widget's frame in the window.
    QRect inWindow(const QWidget* widget) const {
        return {widget->mapTo(controller->window(), QPoint(0, 0)), widget->size()};
    }
    int keyboardTop() const { return controller->window()->height() - keyboardHeight; }
};

// The focus stays where the tap put it, so the typing goes there, and the commit sends it; a tap
// beside the inputs ends the editing. The same with a multi-line input in the pop-up.
TEST_F(PopupInputs, ATappedInputTakesTheTypingThatTheCommitSends) {
    for (const int batchRows : {1, 2}) {
        SCOPED_TRACE(batchRows == 1 ? "one-line batch input" : "multi-line batch input");
        openPopup(8, 5, 8, batchRows);
        QWidget* qty = popupInput(0);
        QWidget* batch = popupInput(1);

        tap(&editorOf(batch));
        EXPECT_TRUE(editorOf(batch).hasFocus());
        typeInto(batch, QStringLiteral("AB"));
        EXPECT_EQ(controller->inputText(batch), QStringLiteral("AB")) << "the text from ref was selected";

        tap(&editorOf(qty));
        ASSERT_TRUE(editorOf(qty).hasFocus());
        typeInto(qty, QStringLiteral("9"));
        QTest::keyClick(&editorOf(qty), Qt::Key_Return);
        ASSERT_TRUE(editorOf(batch).hasFocus()) << "Return moves on to the next input";
        QTest::keyClick(&editorOf(batch), Qt::Key_Return);
        ASSERT_FALSE(editorOf(batch).hasFocus()) << "Return in the last input ends its edit";
        for (QWidget* input : {batch, qty}) {
            tap(&editorOf(input));
            EXPECT_TRUE(editorOf(input).hasFocus()) << "a tap after the edits ended";
        }
        typeInto(qty, QStringLiteral("7"));

        tapBesideTheInputs();
        EXPECT_FALSE(editorOf(qty).hasFocus());
        EXPECT_FALSE(editorOf(batch).hasFocus());
        const QString sent = controller->setCommitParam(QStringLiteral("next?"));
        EXPECT_TRUE(sent.contains(QStringLiteral("&qty=7"))) << sent.toStdString();
        EXPECT_TRUE(sent.contains(QStringLiteral("&batch=AB"))) << sent.toStdString();
        qobject_cast<PopUpView*>(controller->mPopup.data())->dismiss();
    }
}

// A drag beside the inputs, where nothing scrolls along it, leaves the input being edited with the
// focus, however long the finger rested first.
TEST_F(PopupInputs, ADragBesideTheInputsEndsNoEditing) {
    openPopup(8, 5, 8);
    QWidget* qty = popupInput(0);
    QWidget* panel = qty->parentWidget();
    const QPoint beside = panel->mapTo(controller->window(), QPoint(panel->width() - 4, 4));
    for (const auto by : {WindowPointer::By::Mouse, WindowPointer::By::Finger}) {
        WindowPointer finger(controller->window()->windowHandle(), by);
        for (const bool rests : {false, true}) {
            for (const QPoint along : {QPoint(0, 120), QPoint(-120, 0)}) {
                SCOPED_TRACE(testing::Message()
                             << WindowPointer::nameOf(by) << (rests ? " after resting" : "") << " along "
                             << along.x() << "," << along.y());
                tap(&editorOf(qty));
                ASSERT_TRUE(editorOf(qty).hasFocus());
                finger.restThenDrag(beside, along, rests);
                EXPECT_TRUE(editorOf(qty).hasFocus());
            }
        }
    }
}

// A pop-up taller than the part of the window above the keyboard: the focused input is scrolled
// above the keyboard as it shows and as the focus moves; once a tap beside the inputs has closed
// the keyboard, the pop-up is back in its place.
TEST_F(PopupInputs, TheFocusedInputStandsAboveTheKeyboard) {
    openPopup(20, 4, 34);
    QWidget* qty = popupInput(0);
    QWidget* batch = popupInput(1);
    const QRect batchAtRest = inWindow(batch);
    ASSERT_GT(batchAtRest.bottom(), keyboardTop()) << "the keyboard would cover the input";

    tap(batch);
    ASSERT_TRUE(batch->hasFocus());
    postKeyboard(KeyboardNotifications::keyboardWillShow);
    postKeyboard(KeyboardNotifications::keyboardDidShow);
    EXPECT_LT(inWindow(batch).bottom(), keyboardTop());
    EXPECT_GE(inWindow(batch).top(), 0);

    tap(qty);
    ASSERT_TRUE(qty->hasFocus());
    EXPECT_GE(inWindow(qty).top(), 0);
    EXPECT_LT(inWindow(qty).bottom(), keyboardTop());
    QTest::keyClick(qty, Qt::Key_Return);
    ASSERT_TRUE(batch->hasFocus()) << "Return moves on to the next input";
    EXPECT_LT(inWindow(batch).bottom(), keyboardTop());

    tapBesideTheInputs();
    ASSERT_FALSE(batch->hasFocus());
    postKeyboard(KeyboardNotifications::keyboardWillHide);
    postKeyboard(KeyboardNotifications::keyboardDidHide);
    EXPECT_EQ(inWindow(batch), batchAtRest);
}

} // namespace
