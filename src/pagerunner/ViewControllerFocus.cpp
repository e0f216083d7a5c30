// ViewController: the initial focus of a page: the current input, the focus view and the keyboard.
#include "pagerunner/ViewController.h"

#include "controls/Button.h"
#include "controls/Combobox.h"
#include "controls/InputControl.h"
#include "core/Globe.h"
#include "pagelink/ButtonEntity.h"
#include "pagelink/InputEntity.h"

namespace {

// Chooses where the focus goes when a page or pop-up opens. findInitialFocus picks the current
// input from the entities' focus bits, then walks the entities in page order to place the focus
// view, and hands over to focusCurrentInput for the keyboard, camera and border. The choice is
// shared through the globe's currentInput, and an input already set there limits what the search
// may replace. focusKeptForm therefore clears it before it searches again.
constexpr int mayTakeFocus = 2;
// These two are bits of the entity's focus value: 3 allows the focus and shows the keyboard, 2
// allows the focus without it.
constexpr int showsKeyboard = 1;
constexpr int comboboxType = 6;

template <typename Entity> bool usable(const Entity& entity) {
    // A value of 1 rules the entity out in either field, so visible equal to 1 means it cannot be
    // used.
    return entity.disable != 1 && entity.visible != 1;
}

} // namespace

void ViewController::findInitialFocus(const PageArray& entities) {
    Globe* globe = Globe::getInstall();
    QList<std::shared_ptr<InputEntity>> pageInputs;
    for (const auto& entity : entities)
        if (auto input = std::dynamic_pointer_cast<InputEntity>(entity))
            pageInputs.append(input);
    QList<QWidget*> candidates;
    if (mPopup) {
        globe->isClickInput = false;
        // In a pop-up the candidates follow the order of the entities and include only inputs
        // inside it, so the page underneath cannot take the focus.
        for (const auto& entity : std::as_const(pageInputs))
            for (QWidget* input : allInputs())
                if (inputEntity(input) == entity && mPopup->isAncestorOf(input))
                    candidates.append(input);
    } else {
        candidates = allInputs();
    }
    bool hasFocusInput = false;
    bool found = false;
    for (QWidget* input : std::as_const(candidates)) {
        const InputEntity& e = *inputEntity(input);
        if (!usable(e) || !(e.focus & mayTakeFocus))
            continue;
        hasFocusInput = true;
        // The loop does not stop here, so the last input with both bits wins: with A and C both at
        // 3, C becomes current.
        if (e.focus & showsKeyboard) {
            globe->currentInput = QPointer<QWidget>(input);
            found = true;
        }
    }
    // Falls back to the last usable input that allows the focus without the keyboard, but only
    // when no input is current yet.
    if (!found && !globe->currentInput.get()) {
        for (auto it = candidates.crbegin(); it != candidates.crend(); ++it) {
            const InputEntity& e = *inputEntity(*it);
            if (usable(e) && (e.focus & mayTakeFocus)) {
                globe->currentInput = QPointer<QWidget>(*it);
                found = true;
                break;
            }
        }
    }
    // True when no candidate allows the focus and the first control does not belong to the first
    // input entity. focusCurrentInput then leaves out the border, and the keyboard focus of an
    // input without the focus bit.
    const bool mismatch = !hasFocusInput && !candidates.isEmpty() &&
                          (pageInputs.isEmpty() || inputEntity(candidates.first()) != pageInputs.first());
    // Page order decides: the first combobox, matching input or usable button ends the walk. Once
    // an input was found above, other inputs are passed over, but a combobox or button can still
    // take the focus view.
    for (const auto& entity : entities) {
        if (const auto input = std::dynamic_pointer_cast<InputEntity>(entity)) {
            // Whichever combobox entity is met, the first live Combobox of the page is
            // highlighted. If none is left, the walk goes on.
            if (input->type == comboboxType && focusFirstCombobox())
                break;
            if (input->type == comboboxType || !usable(*input) || found)
                continue;
            const auto match = std::find_if(candidates.cbegin(), candidates.cend(),
                                            [&](QWidget* c) { return inputEntity(c) == input; });
            if (match == candidates.cend())
                continue;
            globe->currentInput = QPointer<QWidget>(*match);
            setFocusView(*match);
            break;
        }
        if (const auto button = std::dynamic_pointer_cast<ButtonEntity>(entity); button && usable(*button)) {
            const auto match =
                std::find_if(controls_.allButtons.cbegin(), controls_.allButtons.cend(),
                             [&](const QPointer<Button>& b) { return b && b->buttonEntity == button; });
            if (match == controls_.allButtons.cend())
                continue;
            (*match)->setButtonHighlighted();
            setFocusView(*match);
            break;
        }
    }
    focusCurrentInput(mismatch);
}

// As a page arriving does: the input that had the focus gives it up, and the page's focus rules
// choose again, so that the next entry, typed or scanned, goes where the page wants it.
void ViewController::focusKeptForm() {
    Globe* globe = Globe::getInstall();
    resignFirstResponder(globe->currentInput.get());
    // Must be empty before the search, because the fallback for inputs without a keyboard is
    // skipped while an input is current.
    globe->currentInput = QPointer<QWidget>();
    findInitialFocus(pageEntities_);
}

bool ViewController::focusFirstCombobox() {
    for (const QPointer<Combobox>& box : std::as_const(controls_.allCombobox)) {
        // Entries whose control has been destroyed are null and are passed over.
        if (box) {
            box->setComboboxHighlight();
            setFocusView(box);
            return true;
        }
    }
    return false;
}

void ViewController::focusCurrentInput(bool firstInputMismatch) {
    Globe* globe = Globe::getInstall();
    QWidget* current = globe->currentInput.get();
    InputControl* input = InputControl::of(current);
    // Nothing is current, or the current widget is no input control.
    if (!input)
        return;
    const InputEntity& e = *input->inputEntity;
    // A camera input waits for the camera: taking the keyboard focus would close the strip again.
    const bool camera = e.bar == 23;
    if (camera)
        scanButtonTapped(current);
    // Without the focus bit, bar decides what is prepared: 2 and 3 hold back the system keyboard,
    // 5 starts the colour code scan. An enabled input other than a camera still gets the keyboard
    // focus unless the mismatch forbids it.
    if (!(e.focus & mayTakeFocus)) {
        if (e.bar == 2 || e.bar == 3)
            input->suppressSystemKeyboard();
        else if (e.bar == 5)
            scanColorCode();
        if (!firstInputMismatch) {
            if (e.disable == 0 && !camera)
                input->editor().setFocus(Qt::OtherFocusReason);
            input->hDrectBorderStyle();
        }
        return;
    }
    // The keyboard mode is settled before the editor takes the focus below.
    if (e.focus & showsKeyboard)
        input->useSystemKeyboard();
    else
        input->suppressSystemKeyboard();
    if (!camera)
        input->editor().setFocus(Qt::OtherFocusReason);
    validateBool = false;
    scrollToInitialFocus(current, e.focus & showsKeyboard);
    if (EntryControl::keepsOwnEntryView(e.format))
        globe->isKeyBoardShowed = false;
    if (!firstInputMismatch)
        input->hDrectBorderStyle();
}
