/*
 * Carries reads, writes and callbacks between a page script and one of four kinds of input widget.
 * Access to the widget works out its kind anew, through InputControl::of or a cast; a widget that
 * is gone or of an unsuited kind gives a default on reading and ignores writing. The disabled
 * state goes into the InputEntity at once, so a script reads back what it wrote, while the widget
 * follows through ScriptMirrors::later. Listeners are stored as function names, which the
 * callbacks hand to JSExecute.
 */
#include "script/JSInput.h"

#include "controls/Input.h"
#include "controls/Input7Type.h"
#include "controls/Input8Type.h"
#include "controls/RichBox.h"
#include "core/Globe.h"
#include "pagelink/InputEntity.h"
#include "script/JSExecute.h"
#include "script/MirrorSteps.h"
#include "script/ScriptMirrors.h"

#include <QJSEngine>

namespace {

// Where a control keeps its mirror; null for any other widget.
QPointer<JSInput>* mirrorSlot(QWidget* control) {
    // Covers the one-line and the multi-line input; the camera and file inputs need casts of their
    // own.
    if (InputControl* input = InputControl::of(control))
        return &input->jsInput;
    if (auto* camera = qobject_cast<Input7Type*>(control))
        return &camera->jsInput;
    if (auto* file = qobject_cast<Input8Type*>(control))
        return &file->jsInput;
    return nullptr;
}

// Passes the mirror as QObject*, the pointer type executeJSMethod turns into a script object; a
// QVariant made from JSInput* would hold a different type.
QVariant mirrorArgument(JSInput* mirror) {
    return QVariant::fromValue<QObject*>(mirror);
}

} // namespace

// The control is the QObject parent and deletes the mirror with itself, so the engine's garbage
// collector must leave it alone.
JSInput::JSInput(QWidget* bound) : QObject(bound), control(bound) {
    QJSEngine::setObjectOwnership(this, QJSEngine::CppOwnership);
}

JSInput* JSInput::mirrorOf(QWidget* control) {
    QPointer<JSInput>* slot = mirrorSlot(control);
    if (!slot)
        return nullptr;
    // The slot is a QPointer, which becomes null when its mirror is deleted, so a later lookup
    // makes a new one instead of returning a dangling pointer.
    if (!*slot)
        *slot = new JSInput(control);
    return *slot;
}

// Unlike mirrorOf(), this makes no mirror, so it can tell whether a script has looked the control
// up.
JSInput* JSInput::of(QWidget* control) {
    QPointer<JSInput>* slot = mirrorSlot(control);
    return slot ? slot->data() : nullptr;
}

std::shared_ptr<InputEntity> JSInput::entityOf(QWidget* control) {
    if (InputControl* input = InputControl::of(control))
        return input->inputEntity;
    if (auto* camera = qobject_cast<Input7Type*>(control))
        return camera->inputEntity;
    if (auto* file = qobject_cast<Input8Type*>(control))
        return file->inputEntity;
    return nullptr;
}

// With the control gone every cast gives null, and the value is an empty string. A camera input
// answers with its image name, or with the entity's default value while that name is empty.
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
    // A write to a camera or file input ends here, as only the text inputs take a value from a
    // script.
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

QJSValue JSInput::disable() const {
    const std::shared_ptr<InputEntity> entity = entityOf(control);
    return entity && entity->disable != 0;
}

// The entity keeps 1 for disabled and 0 for usable: writing true over 0 stores 1 and queues the
// change, and writing true again finds 1 and returns.
void JSInput::setDisable(const QJSValue& disabled) {
    const std::shared_ptr<InputEntity> entity = entityOf(control);
    const int wanted = disabled.toBool() ? 1 : 0;
    if (!entity || entity->disable == wanted)
        return;
    entity->disable = wanted;
    // The text and file inputs have their own calls for both states; the camera input is switched
    // through setEnabled(). A missing control has already returned above, since it has no entity.
    ScriptMirrors::later(control, [target = control.data(), wanted] {
        if (InputControl* input = InputControl::of(target))
            wanted ? input->disableUse() : input->normalUse();
        else if (auto* file = qobject_cast<Input8Type*>(target))
            wanted ? file->disableUse() : file->normalUse();
        else
            target->setEnabled(wanted == 0);
        target->update();
    });
}

// The entity stores 0 for a shown control, the reverse of what the script sees. Without an entity
// the answer is true.
QJSValue JSInput::visible() const {
    const std::shared_ptr<InputEntity> entity = entityOf(control);
    return !entity || entity->visible == 0;
}

// Hiding a text input that is being edited ends its editing first, so the keyboard goes with it.
void JSInput::setVisible(const QJSValue& shown) {
    const std::shared_ptr<InputEntity> entity = entityOf(control);
    if (!entity)
        return;
    // For a camera or file input the step finds no InputControl and does nothing.
    MirrorSteps::writeVisible(entity->visible, control, shown.toBool(), [target = control.data()] {
        if (InputControl* input = InputControl::of(target))
            input->editor().clearFocus();
    });
}

// Only the text inputs have colours for scripts; the others read as undefined.
QJSValue JSInput::fgcolor() const {
    InputControl* input = InputControl::of(control);
    return input ? MirrorColour::read(input->inputEntity->fgColor) : QJSValue();
}

void JSInput::setFgcolor(const QJSValue& number) {
    InputControl* input = InputControl::of(control);
    if (!input)
        return;
    fgcolor_.write(number, input->inputEntity->fgColor, control,
                   [input](const QColor&) { input->setTheDefaultForegroundColor(); });
}

QJSValue JSInput::bgcolor() const {
    InputControl* input = InputControl::of(control);
    return input ? MirrorColour::read(input->inputEntity->bgColor) : QJSValue();
}

void JSInput::setBgcolor(const QJSValue& number) {
    InputControl* input = InputControl::of(control);
    if (!input)
        return;
    bgcolor_.write(number, input->inputEntity->bgColor, control,
                   [input](const QColor&) { input->setTheDefaultBackgroundColor(); });
}

// Only the one-line input reports focus: a multi-line input reads false even while it is being
// edited, though requestFocus() can give it the keyboard.
QJSValue JSInput::focus() const {
    auto* line = qobject_cast<Input*>(control.data());
    return line && line->hasFocus();
}

void JSInput::setFocus(const QJSValue& focused) {
    auto* line = qobject_cast<Input*>(control.data());
    if (!line)
        return;
    ScriptMirrors::later(
        line, [line, wanted = focused.toBool()] { wanted ? line->setFocus() : line->clearFocus(); });
}

void JSInput::requestFocus() {
    if (InputControl* input = InputControl::of(control))
        ScriptMirrors::later(control, [input] { input->editor().setFocus(); });
}

// Only a value that converts to 1 turns the check on: 1 and true do, while 0, 2 or a missing
// argument, which converts to 0, turn it off.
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

// The text sent is the one last stored by setEditingCharValue(), so that must be called first.
void JSInput::jsInputEditingCallBack() {
    JSExecute::getInstence()->executeJSMethod(inputEditingMethod, {mirrorArgument(this), editingCharValue});
}

void JSInput::jsInputEditFinishedCallBack() {
    if (!swallowedByScanIcon())
        JSExecute::getInstence()->executeJSMethod(inputEditFinishedMethod, {mirrorArgument(this)});
}

// Shares the scan-icon flag with jsInputEditFinishedCallBack(): whichever of the two runs first
// clears it and is skipped, and the next one calls its listener.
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
    // A text input's listener gets mirror, barcode type, value; for another widget it gets only
    // barcode type, value. The listener name comes from this mirror, while the mirror passed
    // belongs to the scanned control and is made here if it has none.
    QVariantList arguments{barcodeType, value};
    if (InputControl::of(scanned))
        arguments.prepend(mirrorArgument(mirrorOf(scanned)));
    return JSExecute::goesOn(JSExecute::getInstence()->executeJSMethod(listener, arguments));
}

// exchange() reads and clears the flag in one step, so one tap cannot be counted twice.
bool JSInput::swallowedByScanIcon() {
    return Globe::getInstall()->JSInputScanBool.exchange(false);
}
