// ViewController: control actions, and what the server link and the input checks read of the page.
#include "pagerunner/ViewController.h"

#include "controls/Button.h"
#include "controls/CheckBox.h"
#include "controls/Input.h"
#include "controls/InputControl.h"
#include "controls/RadioButton.h"
#include "controls/RichBox.h"
#include "controls/UIScanImageTapGestureRecognizer.h"
#include "controls/UIToast.h"
#include "core/Globe.h"
#include "core/Logging.h"
#include "pagelink/ButtonEntity.h"
#include "pagelink/InputEntity.h"

void ViewController::buttonClickAction(QWidget* button) {
    const auto entity = buttonEntity(button);
    qCInfo(lcPageRunner) << "button actions are not built yet; pressed"
                         << (entity ? entity->value : QString());
}

void ViewController::clickRadioButton(RadioButton* button) {
    qCInfo(lcPageRunner) << "radio button actions are not built yet" << button->radioButtonEntity()->param;
}

void ViewController::clickCheckBox(CheckBox* box) {
    qCInfo(lcPageRunner) << "check box actions are not built yet" << box->checkBoxEntity()->param;
}

void ViewController::openCamera(QWidget* /*input*/) {
    qCInfo(lcPageRunner) << "camera inputs are not built yet";
}

void ViewController::choiseImageFile(UIScanImageTapGestureRecognizer* /*tap*/) {
    qCInfo(lcPageRunner) << "file inputs are not built yet";
}

void ViewController::openCalendar(UIScanImageTapGestureRecognizer* /*tap*/) {
    qCInfo(lcPageRunner) << "the date pop-up is not opened from pages yet";
}

std::optional<int> ViewController::uploadBtnUpload() const {
    if (!uploadBtn || !uploadBtn->buttonEntity)
        return std::nullopt;
    return uploadBtn->buttonEntity->upload;
}

std::optional<QString> ViewController::currentInputParam() const {
    const auto entity = inputEntity(Globe::getInstall()->currentInput.get());
    if (!entity)
        return std::nullopt;
    return entity->param;
}

QList<QWidget*> ViewController::allInputs() const {
    QList<QWidget*> inputs;
    for (const auto& input : controls_.allInputs)
        if (input)
            inputs.append(input);
    return inputs;
}

QList<QWidget*> ViewController::allButtons() const {
    QList<QWidget*> buttons;
    for (const auto& button : controls_.allButtons)
        if (button)
            buttons.append(button);
    return buttons;
}

std::shared_ptr<InputEntity> ViewController::inputEntity(QWidget* control) const {
    const InputControl* input = InputControl::of(control);
    return input ? input->inputEntity : nullptr;
}

std::shared_ptr<ButtonEntity> ViewController::buttonEntity(QWidget* button) const {
    const auto* control = qobject_cast<Button*>(button);
    return control ? control->buttonEntity : nullptr;
}

QString ViewController::inputText(QWidget* control) const {
    if (const auto* input = qobject_cast<Input*>(control))
        return input->text();
    if (const auto* box = qobject_cast<RichBox*>(control))
        return box->text();
    return {};
}

bool ViewController::isScanCode(QWidget* control) const {
    const InputControl* input = InputControl::of(control);
    return input && input->isScanCode;
}

void ViewController::resignFirstResponder(QWidget* input) {
    if (InputControl* control = InputControl::of(input))
        control->editor().clearFocus();
}

void ViewController::hDrectBorderStyle(QWidget* input) {
    if (InputControl* control = InputControl::of(input))
        control->hDrectBorderStyle();
}

void ViewController::showToast(const QString& message, int seconds) {
    UIToast::initWithWindow(window(), message, seconds)->show();
}

void ViewController::setFocusView(QWidget* view) {
    if (focusView && focusView != view)
        if (auto* button = qobject_cast<Button*>(focusView.data()))
            button->setCancelButtonHighlighted();
    focusView = view;
}
