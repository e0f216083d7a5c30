/*
 * Checks an input when it is finished and carries out what follows. inputTextValidate leads: it
 * tests the value rules, then the characters, and then either plays the refusal hint or plays the
 * good hint and presses the type-22 buttons. A refused check makes its input the current one again
 * and shows a toast. The last message stays in alertDialogValue, and flags in Globe decide which
 * toasts and hints are held back.
 */
#include "input/PageInputChecks.h"

#include "controls/DatePattern.h"
#include "controls/PageInputControls.h"
#include "core/Globe.h"
#include "core/Tools.h"
#include "input/CharacterClass.h"
#include "input/InputValidator.h"
#include "input/NumberGrouping.h"
#include "pagelink/InputEntity.h"
#include "pagerunner/InputFeedback.h"

namespace {

constexpr int ToastSeconds = 2;
constexpr int RefusesScans = 1;

} // namespace

PageInputChecks::PageInputChecks(PageInputControls& controls, InputFeedback& feedback)
    : controls_(controls), feedback_(feedback) {}

bool PageInputChecks::validateInputValue(const QString& value, const std::shared_ptr<InputEntity>& entity,
                                         QWidget* /*input*/) {
    if (!entity)
        return true;
    const InputValidator::Result result = InputValidator::check(value, *entity);
    if (result.passed)
        return true;
    // A too long value is shown before the focus returns; every other refusal after.
    if (!result.lengthRule)
        giveFocusBack(entity);
    // Stored even when the toast is held back, so the message can still be read afterwards.
    alertDialogValue = result.message();
    if (!Globe::getInstall()->isClickFunc1Bt)
        showToast(alertDialogValue);
    if (result.lengthRule)
        giveFocusBack(entity);
    return false;
}

bool PageInputChecks::validateInputChar(int format, const QString& text, QWidget* input) {
    const CharacterClass::Result result = CharacterClass::forFormat(format).check(text);
    // Stored before the outcome is looked at, so a key that comes with a passed check changes the
    // last message too.
    if (!result.messageKey.isEmpty())
        alertDialogValue = Tools::getLocalizedString(result.messageKey);
    if (result.passed)
        return true;
    controls_.restoreScrolView();
    findCurrentInput(controls_.inputEntity(input));
    Globe::getInstall()->isKeyBoardShowed = false;
    // Formats without a class have no message of their own; the last check's may be another input's.
    showToast(result.messageKey.isEmpty() ? Tools::getLocalizedString(QStringLiteral("input_format_invalid"))
                                          : alertDialogValue);
    return false;
}

bool PageInputChecks::inputTextValidate(QWidget* control) {
    const std::shared_ptr<InputEntity> entity = controls_.inputEntity(control);
    if (!entity)
        return true;
    // This refusal and the next return at once, with no toast and no hint.
    if (entity->bar == RefusesScans)
        return false;
    const QString text = controls_.inputText(control);
    // InputValidator would take this empty text as "0", so the case has to be caught before it.
    if (entity->min == QStringLiteral("0") && Globe::getInstall()->isExistFunc34Button && text.isEmpty())
        return false;
    // Scanned text skips both checks. For typed text the order matters: the characters are looked
    // at only once the value has passed, so a refusal brings one toast at most.
    const bool valid =
        controls_.isScanCode(control) || control == scanHandedOff_ ||
        (validateInputValue(text, entity, control) && validateInputChar(entity->format, text, control));
    if (!valid) {
        playRefusalHint(*entity);
        return false;
    }
    // The entity holds its hints weakly, so a hint that is gone locks to null and is passed over.
    if (const std::shared_ptr<HintEntity> good = entity->goodHintEntiy.lock())
        feedback_.disptachHint(good);
    dealWithFun22ButtonInput(control);
    return true;
}

void PageInputChecks::endEditingAfterScan(QWidget* input) {
    // Giving up the focus can bring the input back to inputTextValidate, which lets it pass while
    // this pointer is set. It is cleared straight afterwards so that later typing in the same
    // input is checked again.
    scanHandedOff_ = input;
    controls_.resignFirstResponder(input);
    scanHandedOff_ = nullptr;
}

QString PageInputChecks::countNumAndChangeformat(const QString& text) {
    return NumberGrouping::group(text);
}

void PageInputChecks::findCurrentInput(const std::shared_ptr<InputEntity>& entity) {
    const QList<QWidget*> inputs = controls_.allInputs();
    // With a single input, or without an entity, the current input and the borders stay as they
    // are.
    if (inputs.size() < 2 || !entity)
        return;
    for (QWidget* input : inputs) {
        // Inputs are matched by the identity of the entity object, not by its contents.
        if (controls_.inputEntity(input) == entity) {
            Globe::getInstall()->currentInput = QPointer<QWidget>(input);
            controls_.hDrectBorderStyle(input);
            return;
        }
    }
}

QWidget* PageInputChecks::dealWithFun21ButtonInput(QWidget* input) const {
    const QList<QWidget*> buttons = controls_.allButtons();
    if (!input || buttons.isEmpty())
        return nullptr;
    const std::shared_ptr<InputEntity> entity = controls_.inputEntity(input);
    // An input without an entity is looked up with an empty name, so only a button with an empty
    // key list can match it.
    const qsizetype found =
        InputBoundButtons::fun21ButtonIndex(entity ? entity->param : QString(), buttonEntities(buttons));
    return found < 0 ? nullptr : buttons[found];
}

void PageInputChecks::dealWithFun22ButtonInput(QWidget* input) {
    const std::shared_ptr<InputEntity> entity = controls_.inputEntity(input);
    // Type 22 stands for inputs left empty, so one that holds text presses nothing.
    if (!entity || !controls_.inputText(input).isEmpty())
        return;
    const QList<QWidget*> buttons = controls_.allButtons();
    // An index can occur more than once, and the button is then pressed as many times.
    for (qsizetype i : InputBoundButtons::fun22ButtonIndexes(entity->param, buttonEntities(buttons)))
        controls_.buttonClickAction(buttons[i]);
}

bool PageInputChecks::CalendarValidate(const QString& text, int format) {
    const bool valid = DatePattern::isValid(text, format);
    if (!valid)
        showToast(QStringLiteral("日历格式不正确"));
    return valid;
}

void PageInputChecks::giveFocusBack(const std::shared_ptr<InputEntity>& entity) {
    Globe* globe = Globe::getInstall();
    // The old input must give up the focus before findCurrentInput replaces currentInput, which is
    // the only way to reach it here.
    if (QWidget* current = globe->currentInput.get())
        controls_.resignFirstResponder(current);
    if (!globe->isOpenZbarScan)
        controls_.restoreScrolView();
    findCurrentInput(entity);
}

void PageInputChecks::showToast(const QString& message) {
    feedback_.showToast(message, ToastSeconds);
}

void PageInputChecks::playRefusalHint(const InputEntity& entity) {
    const Globe* globe = Globe::getInstall();
    // A function 1 click silences every refusal hint. Otherwise the entity's own bad hint comes
    // first, and the general one plays only when no button click is under way.
    if (globe->isClickFunc1Bt)
        return;
    if (const std::shared_ptr<HintEntity> bad = entity.badHintEntity.lock())
        feedback_.disptachHint(bad);
    else if (!globe->isClickOnBt)
        feedback_.doValidatorHint(nullptr);
}

InputBoundButtons::Buttons PageInputChecks::buttonEntities(const QList<QWidget*>& buttons) const {
    InputBoundButtons::Buttons entities;
    entities.reserve(buttons.size());
    for (QWidget* button : buttons)
        entities.append(controls_.buttonEntity(button));
    return entities;
}
