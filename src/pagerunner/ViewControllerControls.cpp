// ViewController: the controls of buttons and inputs and the lists they join.
#include "pagerunner/ViewController.h"

#include "controls/Button.h"
#include "controls/CheckBox.h"
#include "controls/Combobox.h"
#include "controls/Input.h"
#include "controls/Input7Type.h"
#include "controls/Input8Type.h"
#include "controls/InputControlTable.h"
#include "controls/RadioButton.h"
#include "controls/UIScanImageTapGestureRecognizer.h"
#include "core/Globe.h"
#include "pagelink/ButtonEntity.h"
#include "pagelink/InputEntity.h"

namespace {

constexpr int submitButton = 6;
constexpr int batchMenuButton = 66;
constexpr int scanValueButton = 25;

// Keeps the order of first appearance and ignores empty names and repeats.
void appendOnce(QStringList& names, const QString& name) {
    if (!name.isEmpty() && !names.contains(name))
        names.append(name);
}

} // namespace

// Besides making the control, this settles which url autoFunc6ButtonUrl holds. The first submit
// button supplies it, unless a batch menu button came before; later submit buttons are built but
// change nothing here.
void ViewController::buildButton(const std::shared_ptr<ButtonEntity>& entity, QWidget* container) {
    Globe* globe = Globe::getInstall();
    if (entity->type == submitButton && !isExistFunc66Bt && !globe->isExistFunc6Button) {
        autoFunc6ButtonUrl = entity->url;
        globe->isExistFunc6Button = true;
    } else if (entity->type == batchMenuButton && !isExistFunc66Bt) {
        // Only the part before the first semicolon is the commit url: "send;list" gives "send".
        // Later batch menu buttons do not overwrite it.
        globe->batchCommitUrl = entity->url.section(QLatin1Char(';'), 0, 0);
        isExistFunc66Bt = true;
        // Offline, the url an earlier submit button left is dropped; online it stays.
        if (globe->isOnLine)
            globe->isExistFunc6Button = true;
        else
            autoFunc6ButtonUrl.clear();
    }
    auto* button = new Button(entity, container);
    controls_.allButtons.append(button);
    connect(button, &QAbstractButton::clicked, this, [this, button] { buttonClickAction(button); });
    // Keeps the batch menu button usable whatever state its constructor left it in.
    if (entity->type == batchMenuButton)
        button->setEnabled(true);
    if (entity->type == scanValueButton) {
        isExistBtn25 = true;
        isShowScanValue = false;
    }
    showBuiltControl(button);
}

// Hints are collected before the parameter is tested, so an input without a parameter gets no
// control but still adds its hint names to the page.
void ViewController::buildInput(const std::shared_ptr<InputEntity>& entity, QWidget* container) {
    appendOnce(controls_.allGoodHints, entity->goodHint);
    appendOnce(controls_.allBadHints, entity->badHint);
    if (entity->param.isEmpty())
        return;
    // The table also receives the radio buttons built so far, without those already destroyed.
    const InputControlTable::Built built =
        InputControlTable::build(entity, container, this, liveControls(controls_.allRadioButton));
    using Kind = InputControlTable::Kind;
    switch (built.kind) {
    case Kind::Input:
    case Kind::RichBox:
    case Kind::DateInput:
        controls_.allInputs.append(built.control);
        break;
    case Kind::HiddenInput:
        // The list owns the hidden input. When the last reference goes, the deleter leaves the
        // deletion to the event loop. It returns at once, so the input gets neither an icon nor a
        // place on screen.
        controls_.allHinddleInputs.append(std::shared_ptr<Input>(static_cast<Input*>(built.control),
                                                                 [](Input* input) { input->deleteLater(); }));
        return;
    case Kind::RadioButton: {
        auto* radio = static_cast<RadioButton*>(built.control);
        controls_.allRadioButton.append(radio);
        connect(radio, &QAbstractButton::clicked, this, [this, radio] { clickRadioButton(radio); });
        break;
    }
    case Kind::CheckBox: {
        auto* box = static_cast<CheckBox*>(built.control);
        controls_.allCheckboxes.append(box);
        connect(box, &QAbstractButton::clicked, this, [this, box] { clickCheckBox(box); });
        break;
    }
    case Kind::CameraInput: {
        auto* camera = static_cast<Input7Type*>(built.control);
        controls_.allInput7Type.append(camera);
        connect(camera, &QAbstractButton::clicked, this, [this, camera] { openCamera(camera); });
        break;
    }
    case Kind::FileInput:
        controls_.allInput8Type.append(static_cast<Input8Type*>(built.control));
        break;
    case Kind::Combobox: {
        // The combobox is made here and not taken from built.control, so it is shown here too and
        // skips the shared ending below.
        auto* box = new Combobox(entity, this, container);
        controls_.allCombobox.append(box);
        showBuiltControl(box);
        return;
    }
    case Kind::None:
        return;
    }
    connectIcon(built.iconTap, entity->type);
    showBuiltControl(built.control);
}

// Controls without an icon have no recognizer and are left alone. The type is captured by value
// and chooses the action at the tap: 8 picks an image file, 9 opens the calendar, and every other
// type starts a scan.
void ViewController::connectIcon(UIScanImageTapGestureRecognizer* tap, int type) {
    if (!tap)
        return;
    connect(tap, &UIScanImageTapGestureRecognizer::tapped, this,
            [this, type](UIScanImageTapGestureRecognizer* t) {
                if (type == 8)
                    choiseImageFile(t);
                else if (type == 9)
                    openCalendar(t);
                else
                    scanButtonTapped(t);
            });
}
