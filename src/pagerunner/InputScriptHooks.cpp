/*
 * Passes input, button and scan events to script listeners. The input listeners are found through
 * inputMirrorWith(), which yields a mirror only if it names the wanted listener, so an event
 * without one does nothing. Scans for the whole page go through the page object instead.
 */
#include "pagerunner/InputScriptHooks.h"

#include "controls/Button.h"
#include "script/JSButton.h"
#include "script/JSInput.h"
#include "script/TarvoJSPage.h"

namespace {

// The mirror of an input that names a listener in the field.
JSInput* inputMirrorWith(QWidget* input, QString JSInput::*listener) {
    // The member pointer lets one lookup serve every listener field; a missing mirror and an empty
    // name both give null.
    JSInput* mirror = JSInput::of(input);
    return mirror && !(mirror->*listener).isEmpty() ? mirror : nullptr;
}

} // namespace

void InputScriptHooks::inputEditFinished(QWidget* input) {
    if (JSInput* mirror = inputMirrorWith(input, &JSInput::inputEditFinishedMethod))
        mirror->jsInputEditFinishedCallBack();
}

void InputScriptHooks::inputFocusChanged(QWidget* input, bool focused) {
    if (JSInput* mirror = inputMirrorWith(input, &JSInput::inputFocusChangeListener))
        mirror->JSInputFocusChangeListener(focused);
}

bool InputScriptHooks::inputEditing(QWidget* input, const QString& piece) {
    JSInput* mirror = inputMirrorWith(input, &JSInput::inputEditingMethod);
    if (!mirror)
        return false;
    // The callback takes no argument, so the piece has to be on the mirror before it runs.
    mirror->setEditingCharValue(piece);
    mirror->jsInputEditingCallBack();
    return true;
}

bool InputScriptHooks::inputValidate(QWidget* input) {
    const JSInput* mirror = JSInput::of(input);
    // An input without a mirror is validated.
    return !mirror || mirror->inputValidate;
}

bool InputScriptHooks::buttonClicked(QWidget* button) {
    const auto* control = qobject_cast<Button*>(button);
    JSButton* mirror = control ? control->jsButton.data() : nullptr;
    if (!mirror || mirror->buttonClickMethod.isEmpty())
        return false;
    mirror->jsButtonClickCallBack();
    return true;
}

bool InputScriptHooks::hasPageScript() const {
    // Two tests are needed: page_ is null in default-made hooks, and the pointer it refers to may
    // be null itself. Since the holder's own pointer is read on each call, a page replaced later
    // is picked up, but that pointer must outlive these hooks.
    return page_ && *page_;
}

bool InputScriptHooks::onScan(const QString& value) {
    return hasPageScript() && (*page_)->jsScanValueCallBackMethod(value);
}

bool InputScriptHooks::hasScanBeforeValidate(QWidget* input) {
    return inputMirrorWith(input, &JSInput::jsScanBeforeValidateMethodName);
}

std::optional<QString> InputScriptHooks::scanBeforeValidate(QWidget* input, const QString& value,
                                                            const QString& barcodeType) {
    JSInput* mirror = inputMirrorWith(input, &JSInput::jsScanBeforeValidateMethodName);
    if (!mirror)
        return std::nullopt;
    mirror->jsScanBeforeValidateCallBackMeyhod(input, value, barcodeType);
    // Read after the callback, so a value the listener set on the mirror is what the caller gets.
    // An empty string is still an answer, unlike nullopt.
    return mirror->value();
}

void InputScriptHooks::scanned(QWidget* input, const QString& value, const QString& barcodeType) {
    if (JSInput* mirror = inputMirrorWith(input, &JSInput::jsScanMethodName))
        mirror->jsScanCallBackMeyhod(input, value, barcodeType);
}
