// ViewController: the focus moving from input to input, and what beginning and ending an input's
// editing does: the input that is left is checked first, one focus border, the script's
// focus-change listener and the page scroll.
#include "pagerunner/ViewController.h"

#include "controls/Button.h"
#include "controls/Combobox.h"
#include "controls/Input.h"
#include "controls/InputControl.h"
#include "controls/PopUpView.h"
#include "controls/RichBox.h"
#include "controls/RichBoxTextView.h"
#include "core/Globe.h"
#include "core/Logging.h"
#include "core/MainThread.h"
#include "input/NumberPadStep.h"
#include "input/PageInputChecks.h"
#include "input/PageReaders.h"
#include "pagelink/HintEntity.h"
#include "pagelink/InputEntity.h"

namespace {

constexpr int refusesScans = 1;
constexpr int colourCode = 5;
constexpr int cameraScanned = 23;
constexpr int noSelectAll = 0x04;
constexpr int dateInput = 9;
constexpr int groupedNumber = 11;

void becomeFirstResponder(QWidget* input) {
    if (InputControl* control = InputControl::of(input))
        control->editor().setFocus(Qt::OtherFocusReason);
}

// A closed sub-page pop-up keeps its inputs in the page's list, hidden with their container.
bool inClosedPopup(const QWidget* input) {
    // The nearest pop-up above the input decides. Its own hidden state is asked because an input
    // inside it does not report itself hidden when only the container was.
    for (const QWidget* w = input; w; w = w->parentWidget())
        if (qobject_cast<const PopUpView*>(w))
            return w->isHidden();
    return false;
}

} // namespace

// Moves on from the current input. With no usable input after it, its editing ends, the page
// scrolls back and the keyboard counts as down, while currentInput still names it.
void ViewController::toNextInput() {
    if (allInputs().isEmpty())
        return;
    Globe* globe = Globe::getInstall();
    QWidget* current = globe->currentInput.get();
    if (InputControl* control = InputControl::of(current))
        control->restoreHDrectBorderStyle();
    QWidget* next = nextUsableInput(current);
    if (!next) {
        resignFirstResponder(current);
        restoreScrolView();
        globe->isKeyBoardShowed = false;
        return;
    }
    focusNextInput(next, current != nullptr);
}

QWidget* ViewController::nextUsableInput(QWidget* after) const {
    return usableInputBeside(after, 1);
}

// Walks the list by step, 1 forward or -1 back, without wrapping round. From index 1 with input 2
// disabled it gives input 3; back from index 0 it reaches -1 and gives null. An input that is not
// in the list, null included, gives null too.
QWidget* ViewController::usableInputBeside(QWidget* input, int step) const {
    const QList<QWidget*> inputs = allInputs();
    const qsizetype at = inputs.indexOf(input);
    if (at < 0)
        return nullptr;
    for (qsizetype i = at + step; i >= 0 && i < inputs.size(); i += step)
        if (inputs[i]->isEnabled() && !inputs[i]->isHidden() && !inClosedPopup(inputs[i]))
            return inputs[i];
    return nullptr;
}

// Tab ends the editing as the Return key does up to the focus move, and never presses a bound
// button or submits the page; Shift+Tab moves back. Without an input that way the focus stays. From
// an input whose editing has ended already the focus moves on the same way, without ending its
// edit again.
void ViewController::tabPressed(QWidget* input, bool forward) {
    Globe* globe = Globe::getInstall();
    // Looked for before anything is checked, so a Tab with nowhere to go shows no hint and does
    // not reach the script.
    QWidget* target = usableInputBeside(input, forward ? 1 : -1);
    if (!target)
        return;
    const std::shared_ptr<InputEntity> entity = inputEntity(input);
    const QString text = inputText(input);
    if (!inputChecks().validateInputValue(text, entity, input) ||
        !inputChecks().validateInputChar(entity ? entity->format : 0, text, input)) {
        if (const std::shared_ptr<HintEntity> bad = entity ? entity->badHintEntity.lock() : nullptr)
            disptachHint(bad);
        return;
    }
    InputControl* control = InputControl::of(input);
    // Keyboard focus in the editor is the sign that the edit is still running; without it the
    // script's listener is not called again.
    if (control && control->editor().hasFocus()) {
        scriptHooks->inputEditFinished(input);
        if (globe->JSSetFocusBool) {
            globe->JSSetFocusBool = false;
            return;
        }
        resignFirstResponder(input);
    }
    if (control)
        control->restoreHDrectBorderStyle();
    focusNextInput(target, true);
}

// Draws the border, makes the input current and then chooses by its bar value: the camera, the
// keyboard, the colour code screen or an entry without scanning. The input must have an
// InputControl with an entity, as neither is tested here.
void ViewController::focusNextInput(QWidget* next, bool hadCurrent) {
    Globe* globe = Globe::getInstall();
    QWidget* previous = globe->currentInput.get();
    InputControl* control = InputControl::of(next);
    control->hDrectBorderStyle();
    // Set before the focus is given: the editing handlers then find the current input equal to the
    // one beginning, and do not check it as an input being left or take its border away.
    globe->currentInput = QPointer<QWidget>(next);
    const InputEntity& entity = *control->inputEntity;
    if (entity.bar != refusesScans) {
        // The camera opens by itself only when the focus came from another input. Without one, as
        // for a first focus, the input takes the keyboard path below.
        if (hadCurrent && entity.bar == cameraScanned) {
            resignFirstResponder(previous);
            scanButtonTapped(next);
            return;
        }
        control->useSystemKeyboard();
        if (!qobject_cast<Input*>(next)) {
            becomeFirstResponder(next);
        } else {
            // A false flag holds the keyboard back for one move only. After a camera read with the
            // keyboard down, on an input before the last, readerView leaves it false: the next
            // one-line input gets its border but no focus, and the move after that gives focus
            // again.
            if (globe->zbarScankeyboardShow)
                becomeFirstResponder(next);
            globe->zbarScankeyboardShow = true;
            if (entity.bar == colourCode)
                scanColorCode();
        }
    } else {
        // An input with its own entry view gives up the keyboard focus and the page scrolls back.
        // The others take the focus only if the camera was closed on arrival, so that test stands
        // before the closing below.
        if (EntryControl::keepsOwnEntryView(entity.format)) {
            resignFirstResponder(next);
            globe->isKeyBoardShowed = false;
            restoreScrolView();
        } else if (!globe->isOpenZbarScan) {
            becomeFirstResponder(next);
        }
        colseCarema();
    }
    scrollToInput(next, true);
}

bool ViewController::textFieldShouldBeginEditing(QWidget* input) {
    return inputShouldBeginEditing(input, true);
}

bool ViewController::textViewShouldBeginEditing(QWidget* input) {
    return inputShouldBeginEditing(input, false);
}

// The input that is left is checked first (a one-line input's date too); a camera-scan input opens
// the camera instead of taking the keyboard until the operator has closed the camera.
bool ViewController::inputShouldBeginEditing(QWidget* input, bool checksDate) {
    Globe* globe = Globe::getInstall();
    QWidget* left = globe->currentInput.get();
    if (globe->isOpenZbarScan && globe->CameraAndKeyboardExist != 1) {
        colseCarema();
        if (input != focusView && left)
            scriptHooks->inputFocusChanged(left, false);
    }
    if (left && left != input && !leavingInputPasses(left, checksDate))
        return false;
    const std::shared_ptr<InputEntity> entity = inputEntity(input);
    if (!entity)
        return true;
    if (entity->bar == cameraScanned && !isCloseCarema) {
        openCameraInstead(input);
        return false;
    }
    prepareKeyboardFor(input, *entity);
    return true;
}

// The old border goes before the new one is drawn, so an input that was already current still ends
// up with its border. currentInput is replaced only after the old one has been read from it.
void ViewController::openCameraInstead(QWidget* input) {
    Globe* globe = Globe::getInstall();
    clearPageFocus();
    if (InputControl* left = InputControl::of(globe->currentInput.get()))
        left->restoreHDrectBorderStyle();
    InputControl* control = InputControl::of(input);
    control->hDrectBorderStyle();
    scanButtonTapped(input);
    globe->currentInput = QPointer<QWidget>(input);
    control->suppressSystemKeyboard();
}

// True means the input may be left; one without an entity always may.
bool ViewController::leavingInputPasses(QWidget* left, bool checksDate) {
    const std::shared_ptr<InputEntity> entity = inputEntity(left);
    if (!entity)
        return true;
    const QString text = inputText(left);
    // A date that does not fit its format is cleared and holds the focus once. At the next try the
    // text is empty, so this test is passed over and the value check decides.
    if (checksDate && entity->type == dateInput && !text.isEmpty() &&
        !inputChecks().CalendarValidate(text, entity->fmt)) {
        setInputText(left, QString());
        return false;
    }
    if (!inputChecks().validateInputValue(text, entity, left))
        return false;
    // A scanned text skips the character check but has passed the value check above.
    return isScanCode(left) || inputChecks().validateInputChar(entity->format, text, left);
}

// The readers start only once beginEditingOn has accepted the input; a refusal leaves them
// untouched.
void ViewController::textFieldDidBeginEditing(QWidget* input) {
    if (!beginEditingOn(input))
        return;
    UF2200StartScan();
    readers().editingBegan(input, drivesSP1Sled());
}

// A multi-line input starts no reader but the AsReader sled.
void ViewController::textViewDidBeginEditing(QWidget* input) {
    beginEditingOn(input);
}

// Makes the input current and tells the readers and the script. False comes from a missing entity
// or from a left input that fails its value check, and then currentInput is unchanged.
bool ViewController::beginEditingOn(QWidget* input) {
    Globe* globe = Globe::getInstall();
    const std::shared_ptr<InputEntity> entity = inputEntity(input);
    if (!entity)
        return false;
    if (qobject_cast<RichBox*>(input))
        isClickInputAction = true;
    // One bit of focus turns the selection off: 5 contains 4 and leaves the text unselected, 3
    // does not and selects it. A nonzero disable prevents it as well.
    if (!(entity->focus & noSelectAll) && entity->disable == 0) {
        if (auto* line = qobject_cast<Input*>(input))
            line->selectAll();
        else if (auto* box = qobject_cast<RichBox*>(input))
            box->textView->selectAll();
    }
    if (entity->bar == refusesScans && globe->isOpenZbarScan)
        colseCarema();
    QWidget* left = globe->currentInput.get();
    // The input that begins editing has drawn its own border already.
    if (left && left != input) {
        if (InputControl* control = InputControl::of(left))
            control->restoreHDrectBorderStyle();
        // Only the value is checked again here; characters and dates belong to the check made
        // before editing begins.
        if (!inputChecks().validateInputValue(inputText(left), inputEntity(left), left))
            return false;
        // changeScrolView works from currentInput, which is still the left input at this point, so
        // scrollToInput has to bring the new one into place.
        if (!globe->isShowPopup && !globe->isKeyBoardShowed) {
            changeScrolView();
            scrollToInput(input, false);
        }
    }
    if (!NumberPadStep::isNumberFormat(entity->format) && globe->mDoneButton.get())
        removeDoneButton();
    // Must precede the calls below: changeScrolView reads currentInput to find which input to
    // lift.
    globe->currentInput = QPointer<QWidget>(input);
    // The keyboard stayed up as the focus came from another input: this one is lifted above it too.
    if (globe->isKeyBoardShowed && !globe->isShowPopup)
        changeScrolView();
    if (qobject_cast<RichBox*>(input))
        InputControl::of(input)->hDrectBorderStyle();
    readers().focusMoved(input);
    scriptHooks->inputFocusChanged(input, true);
    return true;
}

void ViewController::textViewDidEndEditing(QWidget* input) {
    if (InputControl* control = InputControl::of(input))
        control->restoreHDrectBorderStyle();
    scriptHooks->inputFocusChanged(input, false);
}

// Regroups a number, runs the checks, then tells the script and switches the scan modes off.
void ViewController::textFieldDidEndEditing(QWidget* input) {
    const Globe* globe = Globe::getInstall();
    const std::shared_ptr<InputEntity> entity = inputEntity(input);
    if (!entity)
        return;
    // Done before the text is read for the checks, so they see the regrouped number.
    if (entity->format == groupedNumber)
        setInputText(input, PageInputChecks::countNumAndChangeformat(inputText(input)));
    // While a toast is up or isClickFunc1Bt is set the checks are skipped, but the script is still
    // told and the scan modes are still switched off.
    if (!globe->isUIToastShow && !globe->isClickFunc1Bt) {
        const QString text = inputText(input);
        // A filled date is only tested against its format and cleared if it does not fit; an empty
        // one goes on to the checks below.
        if (entity->type == dateInput && !text.isEmpty()) {
            if (!inputChecks().CalendarValidate(text, entity->fmt))
                setInputText(input, QString());
            return;
        }
        if (!scriptHooks->inputValidate(input))
            return;
        // The input the camera was opened for is checked when its read ends its edit.
        if (input != scanInput)
            inputChecks().inputTextValidate(input);
    }
    scriptHooks->inputFocusChanged(input, false);
    AsReaderToolService::getInstance()->setScanMode(AsReaderToolService::modeNone);
    if (drivesSP1Sled())
        DensoSP1ToolService::getInstance()->closeScanMode();
}

void ViewController::inputFocusBegin(QWidget* input) {
    const std::shared_ptr<InputEntity> entity = inputEntity(input);
    qCDebug(lcInput) << "editing began:" << (entity ? entity->param : QString());
}

void ViewController::inputFocusEnd(QWidget* input) {
    const std::shared_ptr<InputEntity> entity = inputEntity(input);
    qCDebug(lcInput) << "editing ended:" << (entity ? entity->param : QString());
}

// A widget that is neither a one-line nor a multi-line input is left alone without notice.
void ViewController::setInputText(QWidget* input, const QString& text) {
    if (auto* line = qobject_cast<Input*>(input))
        line->setText(text);
    else if (auto* box = qobject_cast<RichBox*>(input))
        box->setText(text);
}

// The control that had the page focus loses its look; an input only gives up its editing to a
// button or a combobox, since an input taking the focus ends the other's editing itself.
void ViewController::cancelLastControlsTheFocus(QWidget* control) {
    // Stands before the early return, so UF2200 also stops when a control other than a one-line
    // input already has the page focus.
    if (!qobject_cast<Input*>(control))
        UF2200StopScan();
    if (focusView == control)
        return;
    // Read first, because setFocusView replaces it and the old control is still needed below.
    QWidget* previous = focusView;
    setFocusView(control);
    const bool toButton = qobject_cast<Button*>(control) || qobject_cast<Combobox*>(control);
    if (auto* button = qobject_cast<Button*>(previous)) {
        button->setCancelButtonHighlighted();
    } else if (InputControl* input = InputControl::of(previous); input && toButton) {
        resignFirstResponder(previous);
        input->restoreHDrectBorderStyle();
        if (Globe::getInstall()->isOpenZbarScan)
            colseCarema();
    } else if (auto* combobox = qobject_cast<Combobox*>(previous)) {
        combobox->setCancelComboboxHighlight();
    }
}

void ViewController::releaseEditHooks() {
    for (QWidget* input : allInputs())
        if (InputControl* control = InputControl::of(input))
            control->setEditHooks(nullptr);
}

// The input's class picks the path: a multi-line input skips the date check that a one-line input
// gets.
bool ViewController::shouldBeginEditing(QWidget* input) {
    return qobject_cast<RichBox*>(input) ? textViewShouldBeginEditing(input)
                                         : textFieldShouldBeginEditing(input);
}

void ViewController::editingBegan(QWidget* input) {
    if (qobject_cast<RichBox*>(input)) {
        textViewDidBeginEditing(input);
        return;
    }
    inputFocusBegin(input);
    textFieldDidBeginEditing(input);
}

// The log line comes after the checks here and before them in editingBegan; multi-line inputs
// write none.
void ViewController::editingEnded(QWidget* input) {
    if (qobject_cast<RichBox*>(input)) {
        textViewDidEndEditing(input);
        return;
    }
    textFieldDidEndEditing(input);
    inputFocusEnd(input);
}
