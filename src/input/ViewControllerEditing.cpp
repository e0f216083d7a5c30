// ViewController: typing within an input's limits, and the end of an edit (the Return key or an
// accepted scan): a bound button, the next input, or the page submitting itself from its last one.
#include "pagerunner/ViewController.h"

#include "controls/Button.h"
#include "controls/InputControl.h"
#include "controls/RichBox.h"
#include "core/Globe.h"
#include "core/MainThread.h"
#include "core/Tools.h"
#include "core/UserActivity.h"
#include "input/InputValidator.h"
#include "input/PageInputChecks.h"
#include "input/TypingLimits.h"
#include "pagelink/ButtonEntity.h"
#include "pagelink/HintEntity.h"
#include "pagelink/InputEntity.h"
#include "pagelink/TCPSocketClient.h"

namespace {

constexpr int submitButton = 6;
constexpr int toastSeconds = 2;

std::shared_ptr<HintEntity> badHintOf(const std::shared_ptr<InputEntity>& entity) {
    return entity ? entity->badHintEntity.lock() : nullptr;
}

} // namespace

// True lets the control make the edit itself, false refuses it. The paste mark is only set here;
// textField uses it and clears it.
bool ViewController::shouldChangeCharacters(QWidget* input, int start, int length, const QString& replacement,
                                            bool pasted) {
    if (pasted)
        isCutPaster = true;
    return textField(input, start, length, replacement);
}

bool ViewController::textField(QWidget* input, int /*start*/, int length, const QString& piece) {
    Globe* globe = Globe::getInstall();
    UserActivity::note();
    // The script comes first: when its hook returns true the edit stands without the length and
    // character checks below.
    if (scriptHooks->inputEditing(input, piece))
        return true;
    InputControl* control = InputControl::of(input);
    if (!control)
        return true;
    const InputEntity& entity = *control->inputEntity;
    // A paste of one character is checked as typing is; only a longer piece counts as pasted.
    const bool pasted = isCutPaster && piece.size() > 1;
    if (piece.size() > 1)
        isCutPaster = false;
    const qint32 limit = InputValidator::maxLength(entity);
    const TypingLimits::Outcome outcome =
        TypingLimits::check(control->textBeforeEdit(), limit, length, piece, pasted);
    switch (outcome.verdict) {
    case TypingLimits::Verdict::Accept:
        return true;
    case TypingLimits::Verdict::RefuseLength:
        // A shortened text is written here and the edit is still refused, so the control does not
        // insert the piece a second time.
        if (outcome.cutText)
            setInputText(input, *outcome.cutText);
        showLengthRefusal(input, limit);
        return false;
    case TypingLimits::Verdict::CheckCharacters:
        break;
    }
    // Typing that reaches the character check ends the input's standing as scanned, even when the
    // characters are then refused.
    control->isScanCode = false;
    if (inputChecks().validateInputChar(entity.format, piece, input))
        return true;
    resignFirstResponder(globe->currentInput.get());
    doValidatorHint(badHintOf(control->inputEntity));
    return false;
}

// The hint comes first, then a toast made of the localized text with the limit after it, so a
// limit of 10 ends the message in 10. The same text stays in alertDialogValue.
void ViewController::showLengthRefusal(QWidget* input, qint32 limit) {
    Globe* globe = Globe::getInstall();
    const std::shared_ptr<InputEntity> entity = inputEntity(input);
    globe->isKeyBoardShowed = false;
    doValidatorHint(badHintOf(entity));
    inputChecks().alertDialogValue =
        Tools::getLocalizedString(QStringLiteral("input_length_more")) + QString::number(limit);
    showToast(inputChecks().alertDialogValue, toastSeconds);
    resignFirstResponder(globe->currentInput.get());
    restoreScrolView();
    inputChecks().findCurrentInput(entity);
}

// Return in a multi-line input only ends its editing; the Done button still runs the edit's end.
void ViewController::returnPressed(QWidget* input) {
    if (qobject_cast<RichBox*>(input)) {
        resignFirstResponder(input);
        return;
    }
    inputEditDone(input);
}

// Works on the current input, not on the sender, which only matters to submitEditedPage; a camera
// read passes null. The order is: check the text, tell the script, end the editing, then press a
// bound button, move on or submit.
void ViewController::inputEditDone(QWidget* sender) {
    Globe* globe = Globe::getInstall();
    const QList<QWidget*> inputs = allInputs();
    // Guarded because the script listener or the end of editing may destroy the input; it is
    // tested again before its place in the list is used.
    const QPointer<QWidget> current = globe->currentInput.get();
    if (inputs.isEmpty() || !current)
        return;
    const std::shared_ptr<InputEntity> entity = inputEntity(current);
    const QString text = inputText(current);
    // Checked before the script hears of the end, so a refused text leaves the input in editing
    // with its hint shown.
    if (!inputChecks().validateInputValue(text, entity, current) ||
        !inputChecks().validateInputChar(entity ? entity->format : 0, text, current)) {
        if (const std::shared_ptr<HintEntity> bad = badHintOf(entity))
            disptachHint(bad);
        return;
    }
    scriptHooks->inputEditFinished(current);
    // The flag serves once: it is cleared here, and this edit neither moves the focus nor submits
    // the page.
    if (globe->JSSetFocusBool) {
        globe->JSSetFocusBool = false;
        return;
    }
    if (!globe->isKeyBoardShowed && inputs.size() == 1) {
        resignFirstResponder(current);
        UF2200StopScan();
    }
    resignFirstResponder(current);
    const qsizetype position = inputs.indexOf(current.data());
    if (!current || position < 0)
        return;
    const bool last = position == inputs.size() - 1;
    // Must not be called for the last input, since it reads the one after it. The test below asks
    // for last first: with three inputs, position 2 is last and index 3 is never read.
    const auto nextRefusesScans = [&] {
        const std::shared_ptr<InputEntity> next = inputEntity(inputs[position + 1]);
        return next && next->bar == 1;
    };
    if (globe->isOpenZbarScan && (last || nextRefusesScans()))
        colseCarema();
    // The bound button is pressed only when the input holds text; an empty input goes on to the
    // next input or the submit.
    if (QWidget* button = inputChecks().dealWithFun21ButtonInput(current);
        button && !inputText(current).isEmpty()) {
        uploadBtn = qobject_cast<Button*>(button);
        buttonClickAction(button);
        return;
    }
    inputChecks().dealWithFun22ButtonInput(current);
    if (nextUsableInput(current)) {
        toNextInput();
        return;
    }
    submitEditedPage(sender);
}

// Tries one way after another and stops at the first that applies: wait for a running batch, let
// the script send, queue a cache job, or submit by the automatic button's URL.
void ViewController::submitEditedPage(QWidget* sender) {
    Globe* globe = Globe::getInstall();
    if (globe->isOnLine && globe->isSendingBatchData) {
        jumpPageSender = qobject_cast<Button*>(sender);
        delayToJumpPage(QStringLiteral("2"));
        runOnMainAndWait([this] { addNoticeInMainThrad(); });
        return;
    }
    globe->isJustPageJump = false;
    globe->isNumberKeyboard = false;
    globe->isKeyBoardShowed = false;
    if (sendThroughScript())
        return;
    // On such a page the automatic submit below is never reached, even when the batch URL is empty
    // and no job is scheduled.
    if (isExistFunc66Bt) {
        if (!globe->batchCommitUrl.get().isEmpty())
            scheduleCacheJob(QStringLiteral("1"));
        return;
    }
    // This is the last input in the list, which need not be the one just edited: if the third of
    // three is disabled, the edit ends on the second but the third's text is checked here.
    // constLast needs a list that is not empty, which inputEditDone tested.
    QWidget* last = allInputs().constLast();
    if (autoFunc6ButtonUrl.isEmpty() ||
        !inputChecks().validateInputValue(inputText(last), inputEntity(last), last))
        return;
    const std::optional<QString> request = autoSubmitRequest();
    globe->isApplicationBackground = false;
    globe->isNumberKeyboard = false;
    if (!request)
        return;
    if (mPopup)
        dismissPopup();
    // The submitting button's upload setting decides the commit's file records.
    for (QWidget* button : allButtons())
        if (const std::shared_ptr<ButtonEntity> e = buttonEntity(button); e && e->url == autoFunc6ButtonUrl)
            uploadBtn = qobject_cast<Button*>(button);
    submitRequest({*request, RequestPurpose::Commit, autoFunc6ButtonUrl, SubmitOrigin::LastInput});
}

void ViewController::delayInputDoneJumpPage() {
    inputEditDone(nullptr);
}

// Offers the submit buttons to the script in page order; the first one it handles ends the search,
// and true keeps the page from submitting itself.
bool ViewController::sendThroughScript() {
    for (QWidget* button : allButtons()) {
        const std::shared_ptr<ButtonEntity> entity = buttonEntity(button);
        if (entity && entity->type == submitButton && scriptHooks->buttonClicked(button))
            return true;
    }
    return false;
}
