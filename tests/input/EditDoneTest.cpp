/*
 * Follows what happens when an edit ends, through a Return key event or a direct call of
 * inputEditDone(). The value is checked first; then the script listener runs, and after it a bound
 * button is pressed, the focus moves on, or the last input submits the page. Submits are observed
 * without a server: with isSendGPS set, the request is parked in delayRequestUrl, where a test can
 * read it.
 */
#include "InputSideFixture.h"

#include "controls/Button.h"
#include "platform/ProgressOverlay.h"

#include <QLabel>

// The end of an edit (the Return key): a refused value keeps the focus with the bad hint, a bound
// button is pressed, the focus moves on, or the last input submits the page itself.

namespace {

// sendEvent() delivers at once and does not take ownership, so the event can live on the stack and
// the result can be checked right after the call.
void pressReturn(QWidget* input) {
    QKeyEvent press(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
    QCoreApplication::sendEvent(input, &press);
}

// Gives an empty text both when there is no overlay and when it has no label.
QString overlayText() {
    QWidget* overlay = Globe::getInstall()->mProgress.get();
    const QList<QLabel*> labels = overlay ? overlay->findChildren<QLabel*>() : QList<QLabel*>();
    return labels.isEmpty() ? QString() : labels.first()->text();
}

TEST_F(InputSideTest, ReturnOnAMiddleInputMovesTheFocusOnAfterTheEditFinishedListener) {
    arrive(threeInputs());
    focus(field(0));
    field(0)->setText(QStringLiteral("1"));
    pressReturn(field(0));
    EXPECT_EQ(current(), field(1));
    EXPECT_EQ(scripts.finished, QList<QWidget*>{field(0)});
}

TEST_F(InputSideTest, ARefusedValuePlaysTheBadHintAndNothingElse) {
    PageArray page = threeInputs();
    auto bad = std::make_shared<HintEntity>();
    a->badHintEntity = bad;
    // Set before arrive() so that the text "1" is refused. The check comes before the listener,
    // which is why no finished call is recorded.
    a->exclude = QStringLiteral("1");
    arrive(page);
    focus(field(0));
    field(0)->setText(QStringLiteral("1"));
    controller->inputEditDone(field(0));
    EXPECT_EQ(current(), field(0));
    EXPECT_TRUE(recorder->hints.contains(bad));
    EXPECT_TRUE(scripts.finished.isEmpty());
}

TEST_F(InputSideTest, ABoundButtonIsPressedForATextAndSkippedForAnEmptyOne) {
    PageArray page = threeInputs();
    auto bound = button(QStringLiteral("Find"), 21);
    // Ties the button to the input named a. Pressing it takes the place of moving on, so the focus
    // stays; with an empty text the button is passed over and the focus goes to the next input.
    bound->keyVal = QStringLiteral("a");
    page.append(bound);
    arrive(page);
    focus(field(0));
    field(0)->setText(QStringLiteral("42"));
    controller->inputEditDone(field(0));
    ASSERT_EQ(recorder->presses.size(), 1);
    EXPECT_EQ(controller->uploadBtn.data(), recorder->presses.first());
    EXPECT_EQ(current(), field(0));

    field(0)->clear();
    controller->inputEditDone(field(0));
    EXPECT_EQ(recorder->presses.size(), 1);
    EXPECT_EQ(current(), field(1));
}

TEST_F(InputSideTest, AFocusSetByTheScriptStopsTheEdit) {
    arrive(threeInputs());
    focus(field(0));
    // Stands for a script that set the focus itself. The listener still runs once, then the flag
    // is used up and the focus is not moved.
    globe()->JSSetFocusBool = true;
    controller->inputEditDone(field(0));
    EXPECT_FALSE(globe()->JSSetFocusBool);
    EXPECT_EQ(current(), field(0));
    EXPECT_EQ(scripts.finished.size(), 1);
}

TEST_F(InputSideTest, WithoutACurrentInputTheEditDoesNothing) {
    arrive(threeInputs());
    globe()->currentInput = QPointer<QWidget>();
    controller->inputEditDone(nullptr);
    EXPECT_TRUE(scripts.finished.isEmpty());
}

TEST_F(InputSideTest, TheLastInputSubmitsThePageBehindAGpsReport) {
    // The target splits at the semicolon: "next" becomes the request, and "offline" is kept in
    // batchFileOccurException and must not show up in the URL.
    arrive(threeInputs(QStringLiteral("next;offline")));
    for (int i = 0; i < 3; ++i)
        field(i)->setText(QString::number(i + 1));
    focus(field(2));
    globe()->isSendGPS = true;
    controller->inputEditDone(field(2));
    const QString parked = globe()->delayRequestUrl;
    EXPECT_TRUE(parked.startsWith(QStringLiteral("next?"))) << parked.toStdString();
    for (const char* value : {"a=1", "b=2", "c=3"})
        EXPECT_TRUE(parked.contains(QLatin1String(value))) << value;
    EXPECT_FALSE(parked.contains(QStringLiteral("offline")));
    EXPECT_EQ(globe()->batchFileOccurException.get(), QStringLiteral("offline"));
    EXPECT_EQ(overlayText(), QStringLiteral("Waiting..."));
}

TEST_F(InputSideTest, ASubmittingButtonWithAScriptListenerSubmitsInsteadOfARequest) {
    arrive(threeInputs());
    focus(field(2));
    scripts.clickListener = true;
    // With this set, a request made by mistake would show up in delayRequestUrl, so an empty value
    // there proves that none was made.
    globe()->isSendGPS = true;
    controller->inputEditDone(field(2));
    EXPECT_TRUE(globe()->delayRequestUrl.get().isEmpty());
    EXPECT_FALSE(globe()->mProgress.get());
}

TEST_F(InputSideTest, AMissingCachedPageLeavesNoOverlayAndKeepsThePage) {
    arrive(threeInputs(QStringLiteral("file://nothere")));
    focus(field(2));
    controller->inputEditDone(field(2));
    const QWidget* overlay = globe()->mProgress.get();
    // The overlay may be gone or merely hidden; either counts, as long as the user does not see
    // it.
    EXPECT_TRUE(!overlay || overlay->isHidden());
    // Nothing was opened, so the page does not enter batch mode.
    EXPECT_FALSE(globe()->isBatching);
    EXPECT_EQ(controller->allInputs().size(), 3);
}

TEST_F(InputSideTest, TheLastInputDuringBatchSendingSubmitsOnceSendingEnds) {
    arrive(threeInputs());
    focus(field(2));
    globe()->isSendingBatchData = true;
    controller->inputEditDone(field(2));
    EXPECT_TRUE(controller->isDelayBarMsgShowed);
    // Set before sending ends, so that the submit held back until then is parked in
    // delayRequestUrl, where the wait below can see it.
    globe()->isSendGPS = true;
    globe()->isSendingBatchData = false;
    EXPECT_TRUE(waitUntil([] { return !Globe::getInstall()->delayRequestUrl.get().isEmpty(); }));
    EXPECT_FALSE(controller->isDelayBarMsgShowed);
}

} // namespace
