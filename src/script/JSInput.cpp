#include "script/JSInput.h"

#include "controls/Input.h"
#include "controls/Input7Type.h"
#include "controls/Input8Type.h"
#include "controls/RichBox.h"
#include "core/Globe.h"
#include "pagelink/InputEntity.h"
#include "script/JSExecute.h"

#include <QJSEngine>

namespace {

// Where a control keeps its mirror; null for any other widget.
QPointer<JSInput>* mirrorSlot(QWidget* control) {
    if (InputControl* input = InputControl::of(control))
        return &input->jsInput;
    if (auto* camera = qobject_cast<Input7Type*>(control))
        return &camera->jsInput;
    if (auto* file = qobject_cast<Input8Type*>(control))
        return &file->jsInput;
    return nullptr;
}

QVariant mirrorArgument(JSInput* mirror) {
    return QVariant::fromValue<QObject*>(mirror);
}

} // namespace

JSInput::JSInput(QWidget* bound) : QObject(bound), control(bound) {
    QJSEngine::setObjectOwnership(this, QJSEngine::CppOwnership);
}

JSInput* JSInput::mirrorOf(QWidget* control) {
    QPointer<JSInput>* slot = mirrorSlot(control);
    if (!slot)
        return nullptr;
    if (!*slot)
        *slot = new JSInput(control);
    return *slot;
}

JSInput* JSInput::of(QWidget* control) {
    QPointer<JSInput>* slot = mirrorSlot(control);
    return slot ? slot->data() : nullptr;
}

QString JSInput::value() const {
    if (auto* line = qobject_cast<Input*>(control.data()))
        return line->text();
    if (auto* box = qobject_cast<RichBox*>(control.data()))
        return box->text();
    if (auto* camera = qobject_cast<Input7Type*>(control.data()))
        return camera->inputEntity->input7IamgeName.isEmpty() ? camera->inputEntity->defaultValue
                                                              : camera->inputEntity->input7IamgeName;
    if (auto* file = qobject_cast<Input8Type*>(control.data()))
        return file->text();
    return QString();
}

void JSInput::setValue(const QString& text) {
    // Compared with the shown text, not the stored one: typing does not update the stored text, so
    // clearing a typed value would otherwise do nothing.
    InputControl* input = InputControl::of(control.data());
    if (!input || text == value())
        return;
    input->inputEntity->strText = text;
    if (auto* line = qobject_cast<Input*>(control.data()))
        line->setText(text);
    else if (auto* box = qobject_cast<RichBox*>(control.data()))
        box->setText(text);
}

QJSValue JSInput::scriptValue() const {
    return QJSValue(value());
}

void JSInput::setScriptValue(const QJSValue& text) {
    setValue(JSExecute::textOf(text));
}

void JSInput::setAttrValidateEnable(const QJSValue& enable) {
    inputValidate = enable.toInt() == 1;
}

void JSInput::setOnEditListener(const QJSValue& name) {
    inputEditingMethod = JSExecute::textOf(name);
}

void JSInput::setOnEditFinishedListener(const QJSValue& name) {
    inputEditFinishedMethod = JSExecute::textOf(name);
}

void JSInput::setOnFocusChangeListener(const QJSValue& name) {
    inputFocusChangeListener = JSExecute::textOf(name);
}

void JSInput::setOnScanBeforeValidateListener(const QJSValue& name) {
    jsScanBeforeValidateMethodName = JSExecute::textOf(name);
}

void JSInput::setOnScanListener(const QJSValue& name) {
    jsScanMethodName = JSExecute::textOf(name);
}

void JSInput::jsInputEditingCallBack() {
    JSExecute::getInstence()->executeJSMethod(inputEditingMethod, {mirrorArgument(this), editingCharValue});
}

void JSInput::jsInputEditFinishedCallBack() {
    if (!swallowedByScanIcon())
        JSExecute::getInstence()->executeJSMethod(inputEditFinishedMethod, {mirrorArgument(this)});
}

void JSInput::JSInputFocusChangeListener(bool focused) {
    if (!swallowedByScanIcon())
        JSExecute::getInstence()->executeJSMethod(inputFocusChangeListener, {mirrorArgument(this), focused});
}

bool JSInput::jsScanBeforeValidateCallBackMeyhod(QWidget* scanned, const QString& value,
                                                 const QString& barcodeType) {
    return callScanListener(jsScanBeforeValidateMethodName, scanned, value, barcodeType);
}

bool JSInput::jsScanCallBackMeyhod(QWidget* scanned, const QString& value, const QString& barcodeType) {
    return callScanListener(jsScanMethodName, scanned, value, barcodeType);
}

// The scanned control's own mirror leads the arguments when the control is a text input.
bool JSInput::callScanListener(const QString& listener, QWidget* scanned, const QString& value,
                               const QString& barcodeType) {
    QVariantList arguments{barcodeType, value};
    if (InputControl::of(scanned))
        arguments.prepend(mirrorArgument(mirrorOf(scanned)));
    return JSExecute::goesOn(JSExecute::getInstence()->executeJSMethod(listener, arguments));
}

bool JSInput::swallowedByScanIcon() {
    return Globe::getInstall()->JSInputScanBool.exchange(false);
}
