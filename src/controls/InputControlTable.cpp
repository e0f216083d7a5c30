/*
 * Decides from an entity's type, param and height which control it gets, makes the control and
 * finishes it for the page. build is the way in: it asks kindFor for the kind, constructs the
 * control and passes text, date and multi-line inputs to a finishing helper, which returns the
 * icon's tap. The helpers read the entity back from the control and keep page-wide state on Globe:
 * here isExistScanerInput is only raised and isKeyBoardShowed only lowered, so no later build
 * undoes an earlier one.
 */
#include "controls/InputControlTable.h"

#include "controls/CheckBox.h"
#include "controls/Input.h"
#include "controls/Input7Type.h"
#include "controls/Input8Type.h"
#include "controls/InputIcon.h"
#include "controls/RadioButton.h"
#include "controls/RichBox.h"
#include "controls/UIScanImageTapGestureRecognizer.h"
#include "core/Globe.h"
#include "pagelink/InputEntity.h"

#include <QLabel>

namespace {

bool selectedAtBuild(const InputEntity& entity) {
    // Radio buttons and check boxes share this test: the text "2" starts them selected, any other
    // text, such as "1", does not.
    return entity.defaultValue == QLatin1String("2");
}

bool isScanMode(int bar) {
    return bar == 2 || bar == 3 || bar == 12 || bar == 23;
}

} // namespace

InputControlTable::Kind InputControlTable::kindFor(const InputEntity& entity) {
    switch (entity.type) {
    case 1:
    case 2:
        // A text entity without a param gets no control, whatever its height.
        if (entity.param.isEmpty())
            return Kind::None;
        return entity.height >= 2 ? Kind::RichBox : Kind::Input;
    case 4:
        return Kind::RadioButton;
    case 5:
        return Kind::CheckBox;
    case 6:
        return Kind::Combobox;
    case 7:
        return Kind::CameraInput;
    case 8:
        return Kind::FileInput;
    case 9:
        return Kind::DateInput;
    case 10:
        return Kind::HiddenInput;
    default:
        return Kind::None;
    }
}

InputControlTable::Built InputControlTable::build(const std::shared_ptr<InputEntity>& entity,
                                                  QWidget* container, InputEditHooks* hooks,
                                                  const QList<RadioButton*>& radioButtons) {
    // control and iconTap stay null unless a case below fills them. The entity itself must not be
    // null.
    Built built{kindFor(*entity)};
    switch (built.kind) {
    case Kind::Input:
    case Kind::DateInput:
    case Kind::HiddenInput: {
        // Without a parent the hidden input is not deleted with the container. It also skips both
        // finishing steps and so has no icon tap.
        auto* input = new Input(entity, built.kind == Kind::HiddenInput ? nullptr : container);
        input->setEditHooks(hooks);
        built.control = input;
        if (built.kind == Kind::Input)
            built.iconTap = finishTextInput(input);
        else if (built.kind == Kind::DateInput)
            built.iconTap = finishDateInput(input);
        break;
    }
    case Kind::RichBox: {
        auto* box = new RichBox(container);
        box->initWithInputEntity(entity);
        box->setEditHooks(hooks);
        built.control = box;
        built.iconTap = finishRichBox(box);
        break;
    }
    case Kind::RadioButton:
        // This runs before the new button exists, so the last selected member of a group wins:
        // with two defaults of "2", the first is unselected again.
        if (selectedAtBuild(*entity))
            RadioButton::unselectGroup(radioButtons, entity->param);
        built.control = new RadioButton(entity, selectedAtBuild(*entity), container);
        break;
    case Kind::CheckBox:
        built.control = new CheckBox(entity, selectedAtBuild(*entity), container);
        break;
    case Kind::CameraInput:
        built.control = new Input7Type(entity, container);
        break;
    case Kind::FileInput: {
        auto* field = new Input8Type(entity, container);
        built.control = field;
        built.iconTap = InputIcon::attach(*field, InputIcon::fileImage, false);
        break;
    }
    // The kind is still reported, which lets the caller tell a combobox from None although both
    // come without a control.
    case Kind::Combobox:
    case Kind::None:
        break;
    }
    return built;
}

UIScanImageTapGestureRecognizer* InputControlTable::finishTextInput(Input* input) {
    const InputEntity& e = *input->inputEntity;
    Globe* globe = Globe::getInstall();
    UIScanImageTapGestureRecognizer* iconTap = nullptr;
    // InputKeyboard gives both values the platform's default keyboard. The match is exact: 160 has
    // no class bits there either, yet it is not taken here.
    if (e.format == 7 || e.format == 128) {
        input->suppressSystemKeyboard();
        globe->isKeyBoardShowed = false;
    }
    if (isScanMode(e.bar)) {
        // The scan mode is recorded even when isExistFunc34Button keeps the icon away; this branch
        // then leaves the keyboard flag alone.
        globe->isExistScanerInput = true;
        if (!globe->isExistFunc34Button) {
            // The field's icon cell is the scan icon's room.
            iconTap = InputIcon::attach(*input, InputIcon::scanImage, false);
            globe->isKeyBoardShowed = false;
        }
    } else if (e.bar == 4 || e.bar == 22) {
        globe->isKeyBoardShowed = false;
    }
    showDoneButton();
    return iconTap;
}

// The scan image of a multi-line input is its own imageView; the scan modes 12 and 23 keep the
// icon cell without an image.
UIScanImageTapGestureRecognizer* InputControlTable::finishRichBox(RichBox* box) {
    const InputEntity& e = *box->inputEntity;
    Globe* globe = Globe::getInstall();
    UIScanImageTapGestureRecognizer* iconTap = nullptr;
    if (e.format == 7 || e.format == 128)
        globe->isKeyBoardShowed = false;
    if (e.bar == 1) {
        showDoneButton();
    } else if (e.bar == 2 || e.bar == 3 || e.bar == 23) {
        globe->isExistScanerInput = true;
        if (!globe->isExistFunc34Button) {
            iconTap = new UIScanImageTapGestureRecognizer(box->imageView);
            // The tap names imageView itself as its relative input, where InputIcon::attach names
            // the field.
            iconTap->setRelativeInput(box->imageView);
            globe->isKeyBoardShowed = false;
        }
    } else if (e.bar == 4 || e.bar == 22) {
        globe->isKeyBoardShowed = false;
    } else if (e.bar == 12) {
        globe->isExistScanerInput = true;
        if (!globe->isExistFunc34Button)
            globe->isKeyBoardShowed = false;
    }
    showDoneButton();
    return iconTap;
}

UIScanImageTapGestureRecognizer* InputControlTable::finishDateInput(Input* input) {
    UIScanImageTapGestureRecognizer* iconTap = InputIcon::attach(*input, InputIcon::calendarImage, true);
    showDoneButton();
    return iconTap;
}

void InputControlTable::showDoneButton() {
    if (QWidget* done = Globe::getInstall()->mDoneButton.get())
        done->show();
}
