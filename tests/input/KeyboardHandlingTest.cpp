/*
 * Follows the keyboard from its panel to the page. Two tests check pure decisions without a page:
 * which steps the Done button needs, and which notifications a change of the panel posts. The
 * others run on a shown controller, with KeyboardHandlingTest resetting the shared Globe state,
 * posting keyboard notifications by hand and counting scan stops. Through these they check
 * scrolling, the hand-over of the focus between controls, the touch filter's flags and the
 * multi-line input. Work that is put off by one event loop turn has to be let through with
 * processEvents before its effect is checked.
 */
#include "DecodedPage.h"
#include "InputSideFixture.h"
#include "ShownInWindow.h"

#include "controls/Button.h"
#include "controls/Combobox.h"
#include "controls/Grid.h"
#include "controls/RichBox.h"
#include "controls/RichBoxTextView.h"
#include "controls/ScrollView.h"
#include "input/NumberPadStep.h"
#include "pagelink/GridEntity.h"
#include "platform/KeyboardNotifications.h"
#include "platform/OnScreenKeyboard.h"
#include "settings/SettingGestureRecognizer.h"

#include <QClipboard>
#include <QMimeData>
#include <QScrollBar>
#include <QTest>

// The keyboard side of the page: the number pad's Done button, the keyboard notifications' order
// of work, the hand-over of the page focus and the multi-line input that hides what is typed.

namespace {

// Used both to build the grid's stream and to decode it; the two must agree.
constexpr int streamVersion = 17;

// A grid under a heading: a row of titles, then two rows of an item and its quantity input nested
// in the cell beside it, as the server writes it.
QByteArray gridOfQuantities() {
    XMLEntity header;
    header.bitmap = 1;
    TextEntity heading;
    heading.value = QStringLiteral("Count the goods");
    heading.point_x = 2;
    heading.point_y = 2;
    heading.size = 1;
    GridEntity grid;
    grid.point_x = 2;
    grid.point_y = 4;
    grid.cols = 2;
    grid.rows = 3;
    grid.cellwidth = 8;
    grid.cellheight = 2;
    grid.border = 1;
    grid.param = QStringLiteral("sheet");
    grid.size = 1;
    grid.editable = 1;
    // The order of the calls is the order in the stream. A region stays open until closeRegion,
    // and what is added in between lies inside it, which is how a quantity input gets into its
    // cell.
    PageStreamBuilder builder(streamVersion);
    builder.header(header).add(heading).add(grid);
    const auto region = [](int column, int row, const QString& value) {
        // Start and end are the same, so each region covers a single cell.
        GridCellsEntity e;
        e.x1 = e.x2 = column;
        e.y1 = e.y2 = row;
        e.editable = 1;
        e.value = value;
        return e;
    };
    builder.add(region(1, 1, QStringLiteral("Item:Qty"))).closeRegion();
    // Rows count from 1 and the first holds the titles, so the names use row - 1: row 2 gives
    // "Item 1" and qty1, row 3 gives "Item 2" and qty2.
    for (int row = 2; row <= 3; ++row) {
        builder.add(region(1, row, QStringLiteral("Item %1").arg(row - 1))).closeRegion();
        InputEntity quantity;
        quantity.type = 1;
        quantity.format = 3;
        quantity.param = QStringLiteral("qty%1").arg(row - 1);
        // Column and row within the cell, not on the page; both inputs have the same point
        // although they lie in different rows.
        quantity.point_x = 1;
        quantity.point_y = 1;
        quantity.width = 5;
        quantity.size = 1;
        builder.add(region(2, row, QString())).add(quantity).closeRegion();
    }
    return builder.data();
}

TEST(NumberPadStep, DecidesTheDoneButtonForEachKeyboardThatShows) {
    // The expected steps are given by position, so their order must stay that of the fields of
    // NumberPadSteps. The third one is optional: std::nullopt means that the step makes no
    // decision there, which is not the same as false. The last one is false just in the two cases
    // where the handler ends.
    struct Case {
        const char* what;
        NumberPadState state;
        NumberPadSteps steps;
    };
    // The starting point of the cases: a focused number input on a phone whose keyboard was found.
    // A case changes only what it is about, so a different result can be traced to that change.
    NumberPadState digits;
    digits.hasInput = true;
    digits.format = 1;
    digits.firstResponder = true;
    digits.keyboardFound = true;
    // Takes the state by value, so a change made for one case does not leak into the next.
    const auto with = [](NumberPadState s, const std::function<void(NumberPadState&)>& change) {
        change(s);
        return s;
    };
    const Case cases[] = {
        {"digits on the pad get a new button", digits, {true, false, true, true, true, true, true}},
        {"format 11 is a number format",
         with(digits, [](auto& s) { s.format = 11; }),
         {true, false, true, true, true, true, true}},
        {"format 129 is a number format",
         with(digits, [](auto& s) { s.format = 129; }),
         {true, false, true, true, true, true, true}},
        {"no keyboard found: no button, the handler goes on",
         with(digits, [](auto& s) { s.keyboardFound = false; }),
         {true, false, true, false, false, false, true}},
        {"not the first responder: removed, the handler ends",
         with(digits, [](auto& s) { s.firstResponder = false; }),
         {true, false, std::nullopt, false, false, false, false}},
        {"a settings screen owns the keyboard",
         with(digits, [](auto& s) { s.settingKeyBoard = true; }),
         {true, false, true, false, false, false, true}},
        {"an input view of its own",
         with(digits, [](auto& s) { s.ownInputView = true; }),
         {true, false, true, false, false, false, true}},
        {"text input: an old button goes",
         with(digits,
              [](auto& s) {
                  s.format = 2;
                  s.doneButtonOn = true;
              }),
         {true, false, false, false, false, false, true}},
        {"text input, did show: the page is lifted",
         with(digits,
              [](auto& s) {
                  s.format = 2;
                  s.didShow = true;
              }),
         {true, false, false, false, false, true, true}},
        {"no focused input: the button is hidden",
         with(digits,
              [](auto& s) {
                  // Without an input the button is hidden and not removed, and the page is not
                  // lifted although the keyboard did show.
                  s.hasInput = false;
                  s.doneButtonOn = true;
                  s.didShow = true;
              }),
         {false, true, false, false, false, false, true}},
        {"a tablet's number pad: no button, the keyboard is marked up",
         with(digits, [](auto& s) { s.tablet = true; }),
         {false, false, std::nullopt, false, true, false, true}},
        {"a tablet's number pad, did show: the page is lifted",
         with(digits,
              [](auto& s) {
                  s.tablet = true;
                  s.didShow = true;
              }),
         {false, false, std::nullopt, false, true, true, true}},
        {"a tablet-sized window's number pad: the button of the phone-sized one it was turned from goes",
         with(digits,
              [](auto& s) {
                  // Only doneButtonOn differs from the plain tablet case above, and it alone turns
                  // the removal on; a tablet without an old button has nothing to remove.
                  s.tablet = true;
                  s.doneButtonOn = true;
              }),
         {true, false, std::nullopt, false, true, false, true}},
        {"a tablet's text keyboard: an old button goes",
         with(digits,
              [](auto& s) {
                  // The steps are the same as for the number pad before it: on a tablet the format
                  // does not change them.
                  s.tablet = true;
                  s.format = 2;
                  s.doneButtonOn = true;
              }),
         {true, false, std::nullopt, false, true, false, true}},
        {"no keyboard window: the handler ends",
         with(digits, [](auto& s) { s.keyboardWindow = false; }),
         {false, false, std::nullopt, false, false, false, false}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(NumberPadStep::decide(c.state), c.steps) << c.what;
}

TEST(OnScreenKeyboard, PostsWillThenDidForEachChangeOfThePanel) {
    using namespace KeyboardNotifications;
    // Joins what is posted at once and what is posted later, so the lists below check the overall
    // order but not where the split lies.
    const auto posts = [](const QRect& shown, const QRect& reported, bool askedAgain = false) {
        const OnScreenKeyboard::Posts p = OnScreenKeyboard::postsFor(shown, reported, askedAgain);
        return p.now + p.later;
    };
    // All three panels end at the bottom of their window: 417 + 250 and 467 + 200 make 667, the
    // height of the upright window, and 125 + 250 makes 375, its height after the turn.
    const QRect portrait(0, 417, 375, 250);
    const QRect lower(0, 467, 375, 200);
    const QRect turned(0, 125, 667, 250);
    EXPECT_EQ(posts({}, portrait), (QStringList{keyboardWillShow, keyboardDidShow}));
    EXPECT_EQ(posts(portrait, lower), (QStringList{keyboardWillShow, keyboardDidShow})) << "another layout";
    EXPECT_EQ(posts(portrait, turned), (QStringList{keyboardWillShow, keyboardDidShow}))
        << "the window turned";
    // The same panel reported again posts nothing, so handlers do not run twice for one showing.
    // Only a new request for the keyboard makes the unchanged panel count as shown again.
    EXPECT_EQ(posts(portrait, portrait), QStringList());
    EXPECT_EQ(posts(portrait, portrait, true), (QStringList{keyboardWillShow, keyboardDidShow}))
        << "let go, asked again";
    EXPECT_EQ(posts(portrait, {}), (QStringList{keyboardWillHide, keyboardDidHide}));
    EXPECT_EQ(posts(portrait, {}, true), (QStringList{keyboardWillHide, keyboardDidHide}));
    EXPECT_EQ(posts({}, {}), QStringList());
}

// A controller that counts the TEC scan stops.
class StopCountingController : public RecordingController {
public:
    // The count takes the place of the base method, which is not called.
    void UF2200StopScan() override { ++stops; }
    int stops = 0;
};

class KeyboardHandlingTest : public InputSideTest {
protected:
    // Runs inside InputSideTest::SetUp, so counting is set by the time that returns. It is the
    // same object as recorder and controller, seen through the type that has the counter.
    RecordingController* makeRecorder() override {
        counting = new StopCountingController;
        return counting;
    }

    void SetUp() override {
        InputSideTest::SetUp();
        controller->addKeyboardObservers();
        Globe* g = globe();
        // Globe is shared, so flags raised by an earlier test or by the setup itself would
        // otherwise change how the handlers decide here.
        for (Globe::Flag* flag :
             {&g->isUIToastShow, &g->isShowPopup, &g->isKeyBoardShowed, &g->isOpenZbarScan, &g->isSettingComm,
              &g->isGPSSetting, &g->isSettingKeyBoard, &g->isClickFunc1Bt})
            *flag = false;
        // Zero stands for a height not yet known; the scrolling test relies on it to see the
        // default height used first.
        g->mKeyBoardHeight = 0;
        g->CameraAndKeyboardExist = 0;
        globe()->isIOS7 = true;
        // The scrolling test calculates with this 216, so the two numbers must be changed
        // together.
        globe()->mDefaultKeyBoardHeight = 216;
        globe()->mKeyBoardHeightOffSet = 60;
        globe()->clospan_height = 30;
    }

    // Brings the height to the handlers the way the platform side does, in the notification's
    // data. The observers run during the call, apart from work they put off themselves.
    static void post(const QString& name, int height = 250) {
        NotificationCenter::defaultCenter().post(name, {},
                                                 {{KeyboardNotifications::keyboardHeightKey, height}});
    }

    // An input, a two-row masked input, a button of type 1 and a combobox.
    PageArray mixedPage() {
        // The accessors below go by position: the line is input 0, the masked box input 1 and "Go"
        // button 0. A control put in between shifts them.
        auto line = input(QStringLiteral("line"));
        auto box = input(QStringLiteral("box"), 2);
        line->format = digitsLettersSymbols;
        box->format = digitsLettersSymbols;
        box->point_y = 6;
        box->height = 2;
        box->width = 12;
        auto choice = input(QStringLiteral("choice"), 6);
        choice->point_y = 12;
        // Type 1 matters: a touch on such a button sets isClickFunc1Bt, which the touch filter
        // test looks for.
        auto go = button(QStringLiteral("Go"), 1, QStringLiteral("next"));
        go->point_y = 16;
        return PageArray{header(), line, box, choice, go};
    }
    RichBox* box() const { return qobject_cast<RichBox*>(controller->allInputs().value(1)); }
    Button* pageButton() const { return qobject_cast<Button*>(controller->allButtons().value(0)); }
    Combobox* combobox() const { return controller->contentView()->findChild<Combobox*>(); }

    StopCountingController* counting = nullptr;
};

TEST_F(KeyboardHandlingTest, WillShowScrollsWithTheDefaultHeightOneTurnLaterAndDidShowWithTheRealOne) {
    PageArray page = threeInputs();
    // Row 40 lies far enough down that the page has to scroll to keep the input above the
    // keyboard.
    c->point_y = 40;
    arrive(page);
    focus(field(2));
    // Cleared after the focus, so that the flag can only come from the notification posted next.
    globe()->isKeyBoardShowed = false;
    auto* scroll = controller->contentView();

    post(KeyboardNotifications::keyboardWillShow);
    EXPECT_FALSE(globe()->isKeyBoardShowed) << "the handler waits one turn";
    QCoreApplication::processEvents();
    EXPECT_TRUE(globe()->isKeyBoardShowed);
    // The notification carried 250, but will-show does not store it; the scroll below therefore
    // comes from the default height.
    EXPECT_EQ(globe()->mKeyBoardHeight.load(), 0.0f);
    const int withDefault = scroll->verticalScrollBar()->value();
    EXPECT_GT(withDefault, 0);

    post(KeyboardNotifications::keyboardDidShow, 300);
    EXPECT_EQ(globe()->mKeyBoardHeight.load(), 300.0f);
    // The real keyboard is 300 - 216 = 84 higher than the default one, and the page moves up by
    // just that much more.
    EXPECT_EQ(scroll->verticalScrollBar()->value(), withDefault + 300 - 216) << "lifted by the real height";

    post(KeyboardNotifications::keyboardWillHide, 300);
    EXPECT_FALSE(globe()->isKeyBoardShowed);
    // Taken after will-hide, so the one stop expected next can only come from did-hide.
    const int stopsBefore = counting->stops;
    post(KeyboardNotifications::keyboardDidHide, 300);
    EXPECT_EQ(counting->stops, stopsBefore + 1) << "the TEC scanning stops when the keyboard is gone";
}

TEST_F(KeyboardHandlingTest, ADialogPageHandlesTheKeyboardInsteadOfThePageBelow) {
    arrive(threeInputs());
    // While the observers are off the notification must leave the flag alone; adding them again
    // shows that the page can take over once more.
    controller->removeNSNotificationCenter();
    globe()->isKeyBoardShowed = false;
    post(KeyboardNotifications::keyboardDidShow);
    EXPECT_FALSE(globe()->isKeyBoardShowed);
    controller->addNSNotificationCenter();
    post(KeyboardNotifications::keyboardDidShow);
    EXPECT_TRUE(globe()->isKeyBoardShowed);
}

TEST_F(KeyboardHandlingTest, ADonePressWithNoCurrentInputDoesNothing) {
    arrive(threeInputs());
    globe()->currentInput = QPointer<QWidget>();
    // Set by hand, as no real panel is showing: a keyboard that fills the lower 250 of the 667
    // high window. configDoneButton then has a place to put the button that is clicked below.
    controller->foundKeyboard = QRect(0, 417, 375, 250);
    controller->configDoneButton();
    ASSERT_TRUE(controller->doneButton);
    qobject_cast<QAbstractButton*>(controller->doneButton.data())->click();
    EXPECT_TRUE(recorder->presses.isEmpty());
    EXPECT_EQ(globe()->currentInput.get(), nullptr);
}

TEST_F(KeyboardHandlingTest, TheFocusHandOverFromAndToEachControlKind) {
    arrive(mixedPage());
    Input* line = field(0);
    // As after a tap on a page button: the inputs that are left run no checks.
    globe()->isClickFunc1Bt = true;
    struct Case {
        const char* what;
        QWidget* from;
        QWidget* to;
        // Checked only when the control left is an input control; for other controls the value in
        // the row has no effect.
        bool fromKeepsKeyboard;
        bool stopsScan;
    };
    const Case cases[] = {
        {"input to button: the input gives up the keyboard", line, pageButton(), false, true},
        {"input to combobox", line, combobox(), false, true},
        {"input to multi-line input: the editing calls hand over", line, box(), true, true},
        {"button to input: no scan stop", pageButton(), line, true, false},
        {"combobox to button", combobox(), pageButton(), true, true},
        {"button to the same button: only the scan stop", pageButton(), pageButton(), true, true},
    };
    for (const Case& c : cases) {
        controller->setFocusView(c.from);
        if (InputControl* input = InputControl::of(c.from)) {
            // Only an input control has an editor that can hold the keyboard. It must really have
            // the focus first, or its loss could not be seen.
            input->editor().setFocus();
            waitUntil([&] { return input->editor().hasFocus(); });
        }
        // Read after the focus is in place, so stops caused by the preparation are not counted as
        // part of the hand-over.
        const int stopsBefore = counting->stops;
        controller->cancelLastControlsTheFocus(c.to);
        // Lets work that the hand-over put off run before the focus is checked.
        QCoreApplication::processEvents();
        EXPECT_EQ(controller->focusView, c.to) << c.what;
        EXPECT_EQ(counting->stops - stopsBefore, c.stopsScan ? 1 : 0) << c.what;
        if (InputControl* input = InputControl::of(c.from)) {
            EXPECT_EQ(input->editor().hasFocus(), c.fromKeepsKeyboard) << c.what;
        }
    }
}

TEST_F(KeyboardHandlingTest, AButtonThatLosesTheFocusLosesItsHighlight) {
    arrive(mixedPage());
    Button* go = pageButton();
    // The button must be the focused view before the hand-over, since it is the control being left
    // that loses its highlight.
    controller->setFocusView(go);
    go->setButtonHighlighted();
    controller->cancelLastControlsTheFocus(field(0));
    EXPECT_FALSE(go->isSelectedState());
}

TEST_F(KeyboardHandlingTest, TheTouchFilterMarksWhatThePressLandedOn) {
    arrive(mixedPage());
    auto* filter = controller->findChild<SettingGestureRecognizer*>();
    ASSERT_TRUE(filter);
    struct Case {
        const char* what;
        QWidget* view;
        bool clickInput;
        bool clickOnBt;
        bool answer;
    };
    const Case cases[] = {
        {"an input", field(0), true, false, false},
        {"the text view of a multi-line input", box()->textView, true, false, false},
        {"a button", pageButton(), false, true, false},
        {"the bare page", controller->contentView(), false, false, true},
        {"another control", combobox(), false, false, false},
    };
    for (const Case& c : cases) {
        // Both start as true, so a false afterwards shows that the filter cleared the flag and did
        // not merely leave it unset.
        globe()->isClickInput = true;
        globe()->isClickOnBt = true;
        EXPECT_EQ(filter->gestureRecognizer(filter->touchedViewOf(c.view)), c.answer) << c.what;
        EXPECT_EQ(globe()->isClickInput, c.clickInput) << c.what;
        EXPECT_EQ(globe()->isClickOnBt, c.clickOnBt) << c.what;
    }
    // The button comes before the bare page and the combobox in the table, so the flag has also
    // outlived those two touches. Checking it only after the loop depends on that order.
    EXPECT_TRUE(globe()->isClickFunc1Bt) << "set by the type-1 button, kept by later touches";
}

TEST_F(KeyboardHandlingTest, ATouchedInputTakesTheFocusAtOnceUnlessItIsACameraInput) {
    PageArray page = mixedPage();
    auto camera = input(QStringLiteral("camera"));
    camera->point_y = 20;
    camera->format = 128;
    // The header is entry 0 and the line entry 1, so the camera input becomes the second input and
    // is found at index 1 below.
    page.insert(2, camera);
    arrive(page);
    auto* filter = controller->findChild<SettingGestureRecognizer*>();
    QTest::mousePress(field(0), Qt::LeftButton, {}, QPoint(5, 5));
    EXPECT_TRUE(field(0)->hasFocus());
    EXPECT_TRUE(globe()->isClickInput);
    QTest::mouseRelease(field(0), Qt::LeftButton, {}, QPoint(5, 5));

    auto* cameraInput = qobject_cast<Input*>(controller->allInputs().value(1));
    ASSERT_TRUE(cameraInput);
    // Calls the filter directly and sends no mouse press, so Qt's own focus on a click cannot blur
    // the result.
    filter->gestureRecognizer(cameraInput);
    EXPECT_TRUE(globe()->isClickInput);
    EXPECT_FALSE(cameraInput->hasFocus()) << "format 128 brings no keyboard";
}

// The quantity of the grid's last row, tapped and typed into upright, stays above the keyboard
// when the screen turns and goes on taking what is typed: it lies where its cell puts it, not at
// the point its entity gives within the cell.
TEST_F(KeyboardHandlingTest, TheEditedInputOfAGridCellStaysAboveTheKeyboardAcrossATurn) {
    constexpr int keyboardHeight = 216;
    // The pause between the two posts is needed because the will-show handler works one turn
    // later; without it did-show would be handled first.
    const auto keyboardShows = [] {
        post(KeyboardNotifications::keyboardWillShow, keyboardHeight);
        QCoreApplication::processEvents();
        post(KeyboardNotifications::keyboardDidShow, keyboardHeight);
    };
    arrive(decodedPage(gridOfQuantities(), streamVersion));
    // Index 1 is qty2, the input in the grid's last row and so the one nearest to the keyboard.
    auto* quantity = qobject_cast<Input*>(controller->allInputs().value(1));
    ASSERT_TRUE(quantity);
    QTest::mouseClick(quantity, Qt::LeftButton, {}, QPoint(8, quantity->height() / 2));
    ASSERT_TRUE(waitUntil([quantity] { return quantity->hasFocus(); }));
    keyboardShows();
    QTest::keyClicks(quantity, QStringLiteral("4"));
    EXPECT_TRUE(wholeAbove(quantity, globe()->screenHight - keyboardHeight)) << "upright";

    controller->resize(667, 375);
    // The resize alone changes the window; this call tells the controller about the turn. The
    // keyboard is then shown again, as its place differs on the turned screen.
    controller->viewWillTransitionToSize(QSize(667, 375));
    keyboardShows();
    EXPECT_TRUE(wholeAbove(quantity, globe()->screenHight - keyboardHeight)) << "turned";
    // Typed into whatever widget has the focus, not into quantity by name. The text becomes "42"
    // only if the input kept the focus through the turn.
    QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("2"));
    EXPECT_EQ(quantity->text(), QStringLiteral("42"));
}

TEST_F(KeyboardHandlingTest, ATouchWhileTheKeyboardShowsRemembersTheGridOnThePage) {
    arrive(mixedPage());
    auto* filter = controller->findChild<SettingGestureRecognizer*>();
    // Put on the page after it arrived, as a child of the content view, which is where the filter
    // has to find it.
    auto* grid = new Grid(std::make_shared<GridEntity>(), controller->contentView()->contentView());
    globe()->isKeyBoardShowed = false;
    filter->gestureRecognizer(controller->contentView());
    // The two touches that must not find the grid come first: once it has been remembered, a null
    // could no longer be expected.
    EXPECT_EQ(filter->grid, nullptr);
    globe()->isKeyBoardShowed = true;
    filter->gestureRecognizer(field(0));
    EXPECT_EQ(filter->grid, nullptr) << "no grid inside an input";
    filter->gestureRecognizer(controller->contentView());
    EXPECT_EQ(filter->grid, grid);
}

TEST_F(KeyboardHandlingTest, AMaskedMultiLineInputShowsBulletsAndKeepsItsRealText) {
    arrive(mixedPage());
    RichBox* masked = box();
    ASSERT_TRUE(masked && masked->isMasked());
    masked->setText(QStringLiteral("ab"));
    EXPECT_EQ(masked->textView->toPlainText(), QStringLiteral("••"));
    controller->findChild<SettingGestureRecognizer*>()->gestureRecognizer(masked->textView);
    ASSERT_TRUE(waitUntil([&] { return masked->textView->hasFocus(); }));
    masked->textView->moveCursor(QTextCursor::End);
    // From "ab" the keys give "abc3", the backspace "abc", and after one step to the left the Z
    // lands before the c: "abZc". An edit in the middle shows that the real text follows the
    // cursor and is not just added to at its end.
    QTest::keyClicks(masked->textView, QStringLiteral("c3"));
    QTest::keyClick(masked->textView, Qt::Key_Backspace);
    QTest::keyClick(masked->textView, Qt::Key_Left);
    QTest::keyClicks(masked->textView, QStringLiteral("Z"));
    EXPECT_EQ(masked->text(), QStringLiteral("abZc"));
    EXPECT_EQ(masked->textView->toPlainText(), QStringLiteral("••••"));

    // A known text to compare with: if copy or cut put anything on the clipboard, bullets or real
    // text, it would be gone.
    QGuiApplication::clipboard()->setText(QStringLiteral("before"));
    masked->textView->selectAll();
    QTest::keyClick(masked->textView, Qt::Key_C, Qt::ControlModifier);
    QTest::keyClick(masked->textView, Qt::Key_X, Qt::ControlModifier);
    EXPECT_EQ(QGuiApplication::clipboard()->text(), QStringLiteral("before"));
    EXPECT_EQ(masked->text(), QStringLiteral("abZc")) << "cut is refused";

    masked->textView->moveCursor(QTextCursor::End);
    // On-screen keyboards deliver text as commit events and not as key presses, so this is a
    // second way in that must keep the real text in step. Two separate commits show that the first
    // one leaves the cursor after its text.
    for (const QString& key : {QStringLiteral("x"), QStringLiteral("y")}) {
        QInputMethodEvent commit;
        commit.setCommitString(key);
        QApplication::sendEvent(masked->textView, &commit);
    }
    EXPECT_EQ(masked->text(), QStringLiteral("abZcxy")) << "input method commits are typing too";
    // What is sent with the page is the real text, not the bullets on the screen.
    EXPECT_EQ(controller->setCommitParam(QStringLiteral("next")).contains(QStringLiteral("abZcxy")), true);
}

TEST_F(KeyboardHandlingTest, ReturnInAMultiLineInputOnlyEndsItsEditing) {
    arrive(mixedPage());
    RichBox* masked = box();
    masked->textView->setFocus();
    ASSERT_TRUE(waitUntil([&] { return masked->textView->hasFocus(); }));
    // Confirms that taking the focus made this the current input; otherwise the check after Return
    // would prove nothing.
    ASSERT_EQ(current(), masked);
    QTest::keyClick(masked->textView, Qt::Key_Return);
    // Editing has ended although the box remains the current input: the keyboard focus and
    // currentInput are separate, and Return changes only the first.
    EXPECT_FALSE(masked->textView->hasFocus());
    EXPECT_EQ(current(), masked) << "the focus does not move on";
    EXPECT_EQ(masked->text(), QString()) << "no line break";
    EXPECT_TRUE(recorder->presses.isEmpty());
}

} // namespace
