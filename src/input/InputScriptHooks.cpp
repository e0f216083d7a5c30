/*
 * Passes events of inputs and buttons on to the mirror objects that stand for them in script. Most
 * hooks first look for a listener name in a property of the mirror and invoke the mirror's
 * callback only when that name is not empty. Hooks with a result use it to tell the caller whether
 * a listener was there, so that the caller can do the work itself.
 */
#include "input/InputScriptHooks.h"

#include "controls/Button.h"
#include "controls/InputControl.h"

#include <QMetaObject>

namespace {

// The mirror of an input that names a listener under the property.
QObject* inputMirrorWith(QWidget* input, const char* listener) {
    const InputControl* control = InputControl::of(input);
    QObject* mirror = control ? control->jsInput.data() : nullptr;
    // A property the mirror lacks reads as an invalid QVariant, whose string is empty, so it
    // counts as no listener.
    return mirror && !mirror->property(listener).toString().isEmpty() ? mirror : nullptr;
}

} // namespace

void InputScriptHooks::inputEditFinished(QWidget* input) {
    if (QObject* mirror = inputMirrorWith(input, "inputEditFinishedMethod"))
        QMetaObject::invokeMethod(mirror, "jsInputEditFinishedCallBack");
}

void InputScriptHooks::inputFocusChanged(QWidget* input, bool focused) {
    if (QObject* mirror = inputMirrorWith(input, "inputFocusChangeListener"))
        QMetaObject::invokeMethod(mirror, "JSInputFocusChangeListener", Q_ARG(bool, focused));
}

bool InputScriptHooks::inputEditing(QWidget* input, const QString& piece) {
    QObject* mirror = inputMirrorWith(input, "inputEditingMethod");
    if (!mirror)
        return false;
    // The callback takes no argument, so the piece has to be stored in the mirror before it runs.
    QMetaObject::invokeMethod(mirror, "setEditingCharValue", Q_ARG(QString, piece));
    QMetaObject::invokeMethod(mirror, "jsInputEditingCallBack");
    // True says that a listener is named, not that its call succeeded or what it answered.
    return true;
}

bool InputScriptHooks::inputValidate(QWidget* input) {
    const InputControl* control = InputControl::of(input);
    const QObject* mirror = control ? control->jsInput.data() : nullptr;
    const QVariant validate = mirror ? mirror->property("inputValidate") : QVariant();
    // Without a mirror or the property the variant is invalid and the answer is true; only a
    // property that converts to false gives false.
    return !validate.isValid() || validate.toBool();
}

bool InputScriptHooks::buttonClicked(QWidget* button) {
    const auto* control = qobject_cast<Button*>(button);
    QObject* mirror = control ? control->jsButton.data() : nullptr;
    // A null widget or one that is no Button ends up here as well, since qobject_cast gives null
    // for both.
    if (!mirror || mirror->property("buttonClickMethod").toString().isEmpty())
        return false;
    QMetaObject::invokeMethod(mirror, "jsButtonClickCallBack");
    return true;
}

// The page script object arrives with the script bridge's page object; until then no page has one.
bool InputScriptHooks::hasPageScript() const {
    return false;
}

bool InputScriptHooks::onScan(const QString& /*value*/) {
    return false;
}

bool InputScriptHooks::hasScanBeforeValidate(QWidget* input) {
    return inputMirrorWith(input, "jsScanBeforeValidateMethodName");
}

std::optional<QString> InputScriptHooks::scanBeforeValidate(QWidget* input, const QString& value,
                                                            const QString& barcodeType) {
    QObject* mirror = inputMirrorWith(input, "jsScanBeforeValidateMethodName");
    // nullopt means that no listener is named, which differs from an empty string read from the
    // mirror after the call.
    if (!mirror)
        return std::nullopt;
    // The method is looked up by this string at run time, so its spelling must equal the mirror's.
    // The result is read from "value" right afterwards, which relies on the call running directly,
    // as it does when the mirror lives in the calling thread.
    QMetaObject::invokeMethod(mirror, "jsScanBeforeValidateCallBackMeyhod", Q_ARG(QWidget*, input),
                              Q_ARG(QString, value), Q_ARG(QString, barcodeType));
    return mirror->property("value").toString();
}

void InputScriptHooks::scanned(QWidget* input, const QString& value, const QString& barcodeType) {
    if (QObject* mirror = inputMirrorWith(input, "jsScanMethodName"))
        QMetaObject::invokeMethod(mirror, "jsScanCallBackMeyhod", Q_ARG(QWidget*, input),
                                  Q_ARG(QString, value), Q_ARG(QString, barcodeType));
}
