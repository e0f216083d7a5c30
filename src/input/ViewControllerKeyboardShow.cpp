// ViewController: the keyboard notifications, the Done button of the number pad, and the keyboard
// side of an input that is about to be edited.
#include "pagerunner/ViewController.h"

#include "controls/InputControl.h"
#include "controls/ScrollView.h"
#include "core/Globe.h"
#include "core/Logging.h"
#include "core/NotificationCenter.h"
#include "core/ScreenLayout.h"
#include "input/DoneButton.h"
#include "input/NumberPadStep.h"
#include "input/PageScrollFit.h"
#include "input/SettingKeyboardScroll.h"
#include "pagelink/InputEntity.h"
#include "platform/KeyboardNotifications.h"
#include "platform/OnScreenKeyboard.h"

#include <algorithm>

namespace {

// The Done button is 106 by 53 and sits at the lower left corner of the keyboard panel;
// settingRoom is spare height added below a settings screen.
constexpr int doneWidth = 106;
constexpr int doneHeight = 53;
constexpr int settingRoom = 130;

// A null notification gives 0, which is what the queued will-show call passes; the real height
// comes only with keyboardDidedShow.
float reportedHeight(const Notification* notification) {
    return notification ? notification->userInfo.value(KeyboardNotifications::keyboardHeightKey).toFloat()
                        : 0;
}

// The focus is asked of the control's inner editor, not of the input widget. A widget that is no
// input control counts as not focused.
bool isFirstResponder(QWidget* input) {
    const InputControl* control = InputControl::of(input);
    return control && const_cast<InputControl*>(control)->editor().hasFocus();
}

} // namespace

void ViewController::addKeyboardObservers() {
    namespace names = KeyboardNotifications;
    NotificationCenter& center = NotificationCenter::defaultCenter();
    center.addObserver(this, names::keyboardWillShow,
                       [this](const Notification& n) { keyboardWillShowOnDelay(n); });
    center.addObserver(this, names::keyboardDidShow, [this](const Notification& n) { keyboardDidedShow(n); });
    center.addObserver(this, names::keyboardWillHide,
                       [this](const Notification& n) { keyboardWillHidden(n); });
    center.addObserver(this, names::keyboardDidHide, [this](const Notification& n) { keyboardDidHidden(n); });
}

// The height is left behind on purpose: the first scroll uses the default keyboard height.
void ViewController::keyboardWillShowOnDelay(const Notification& /*notification*/) {
    // The queued call runs from the event loop after the current notification has been handled,
    // and is dropped if this controller is destroyed before then.
    QMetaObject::invokeMethod(
        this, [this] { keyboardWillShow(nullptr); }, Qt::QueuedConnection);
}

void ViewController::keyboardWillShow(const Notification* notification) {
    Globe* globe = Globe::getInstall();
    if (globe->CameraAndKeyboardExist != 1 && globe->isOpenZbarScan)
        colseCarema();
    globe->mKeyBoardHeight = reportedHeight(notification);
    if (globe->isSettingKeyBoard || globe->isSettingComm)
        removeDoneButton();
    // The order matters because both calls act as well as answer: settingsTakeKeyboard resizes an
    // open settings screen, and then numberPadStep must not run for the page beneath it.
    if (settingsTakeKeyboard() || !globe->isIOS7 || !numberPadStep(false))
        return;
    // The number pad step may already have raised isKeyBoardShowed, and then this scroll is
    // skipped. keyboardWillHidden lowers the flag, so the next showing can scroll again.
    if (!globe->isUIToastShow && !globe->isKeyBoardShowed && !globe->isShowPopup) {
        globe->isKeyBoardShowed = true;
        changeScrolView();
    }
}

// Unlike the will-show step, this one has the reported height. It must be stored before
// settingsTakeKeyboard runs, which adds it to the settings content.
void ViewController::keyboardDidedShow(const Notification& notification) {
    Globe* globe = Globe::getInstall();
    if (globe->CameraAndKeyboardExist != 1 && globe->isOpenZbarScan)
        colseCarema();
    globe->isKeyBoardShowed = true;
    globe->mKeyBoardHeight = reportedHeight(&notification);
    placePageBoxAgain();
    if (contentView_ && !currentUItextFieldTuneUpKeyboard()) {
        const PageScrollMetrics m = scrollMetrics();
        // The content is at least as tall as the screen below its start position, then grows by
        // the keyboard band. With highestUI 400, screenHight 640 and ios7StartPos 20 the page
        // counts as 620; with highestUI 900 it counts as 900.
        const float page = std::max(m.highestUI, m.screenHight - m.ios7StartPos);
        contentView_->setContentSize(
            pageContentSize(QSizeF(contentView_->width(), page + PageScrollFit::keyboardBand(m))));
    }
    if (settingsTakeKeyboard())
        return;
    numberPadStep(true);
}

void ViewController::keyboardWillHidden(const Notification& /*notification*/) {
    Globe::getInstall()->isKeyBoardShowed = false;
    restoreScrolView();
    removeDoneButton();
}

void ViewController::keyboardDidHidden(const Notification& /*notification*/) {
    UF2200StopScan();
}

// While a settings screen is open the keyboard is its own: its scroll area grows by the keyboard.
bool ViewController::settingsTakeKeyboard() {
    // A true result tells the callers to leave the page and its number pad alone. It is returned
    // for an open settings screen even when nothing was resized, as on isIphone5 or when the
    // screen has no scroll interface. isSettingComm wins if both flags are set.
    const Globe* globe = Globe::getInstall();
    QObject* screen = nullptr;
    if (globe->isSettingComm)
        screen = globe->settingCommController.get();
    else if (globe->isGPSSetting)
        screen = globe->gpsSettingViewController.get();
    else
        return false;
    auto* host = dynamic_cast<SettingKeyboardScroll*>(screen);
    if (host && host->settingScrollView() && !globe->isIphone5) {
        // With screenHight 480 and a keyboard of 216 the content becomes 480 + 130 + 216 = 826.
        // During the will-show step the stored height is 0, so it is 610 until the did-show step
        // runs this again.
        host->settingScrollView()->setContentSize(
            QSizeF(globe->screenWidth, globe->screenHight + settingRoom + globe->mKeyBoardHeight));
        host->showEditedField(OnScreenKeyboard::instance().frame());
    }
    return true;
}

// Collects the state of page, input and keyboard, lets NumberPadStep::decide choose, and carries
// out the chosen steps here. The result tells keyboardWillShow whether to go on to its own scroll;
// the did-show caller has nothing left to do and ignores it.
bool ViewController::numberPadStep(bool didShow) {
    Globe* globe = Globe::getInstall();
    QWidget* current = globe->currentInput.get();
    const std::shared_ptr<InputEntity> entity = inputEntity(current);
    keyboardWindow = window();
    // An empty frame does not wipe the last known panel, so foundKeyboard can still place the
    // button while the panel reports no area.
    if (const QRect panel = OnScreenKeyboard::instance().frame(); !panel.isEmpty())
        foundKeyboard = panel;
    NumberPadState state;
    state.keyboardWindow = keyboardWindow != nullptr;
    state.hasInput = entity != nullptr;
    state.format = entity ? entity->format : 0;
    state.firstResponder = isFirstResponder(current);
    state.keyboardFound = !foundKeyboard.isEmpty();
    state.ownInputView = InputControl::of(current) && !InputControl::of(current)->usesSystemKeyboard();
    state.settingKeyBoard = globe->isSettingKeyBoard;
    state.tablet = ScreenLayout::isTablet({globe->screenWidth, globe->screenHight});
    state.doneButtonOn = globe->mDoneButton.get() != nullptr;
    state.didShow = didShow;
    const NumberPadSteps steps = NumberPadStep::decide(state);
    // Removal has to come before adding, since removeDoneButton deletes whatever button is
    // recorded and would take a new one with it.
    if (steps.removeButton)
        removeDoneButton();
    if (steps.hideButton)
        globe->mDoneButton.get()->hide();
    // An empty optional means no decision, and the flag keeps its earlier value.
    if (steps.numberKeyboard)
        globe->isNumberKeyboard = *steps.numberKeyboard;
    if (steps.addButton)
        addDoneButton();
    if (steps.keyboardUp)
        globe->isKeyBoardShowed = true;
    if (steps.scroll)
        changeScrolView();
    return steps.goOn;
}

void ViewController::addDoneButton() {
    Globe* globe = Globe::getInstall();
    // This fills doneButton, which is then recorded in Globe, so it has to run first.
    // keyboardWindow and foundKeyboard should be up to date by then, as they give the parent and
    // the place.
    configDoneButton();
    hasDoneButton = true;
    globe->hasDoneButton = true;
    globe->mDoneButton = QPointer<QWidget>(doneButton);
}

void ViewController::configDoneButton() {
    auto* button = new DoneButton(keyboardWindow ? keyboardWindow.data() : window());
    // Without a known panel the button stands on the bottom of the screen. A panel at y 352 with
    // height 216 gives bottom 568, so the button starts at 568 - 53 = 515.
    const int bottom = foundKeyboard.isEmpty() ? Globe::getInstall()->screenHight.load()
                                               : foundKeyboard.y() + foundKeyboard.height();
    button->setFrameInWindow(QRect(foundKeyboard.x(), bottom - doneHeight, doneWidth, doneHeight));
    connect(button, &QAbstractButton::clicked, this, [this, button] { inputEditDone(button); });
    button->show();
    button->raise();
    doneButton = button;
}

void ViewController::removeDoneButton() {
    Globe* globe = Globe::getInstall();
    // Globe and this page usually name the same button but may name different ones, so both are
    // cleared away. Asking twice for the same widget is harmless, as deleteLater deletes it once.
    for (QWidget* button : {globe->mDoneButton.get().data(), doneButton.data()}) {
        if (!button)
            continue;
        button->hide();
        button->deleteLater();
    }
    // The deleted button lives on until the event loop runs, so the pointers are emptied by hand;
    // otherwise numberPadStep would still count it as present.
    globe->mDoneButton = QPointer<QWidget>();
    doneButton.clear();
    globe->hasDoneButton = false;
    hasDoneButton = false;
}

// Only this page's own flag is asked, while isNumberKeyboard is reset in either case.
void ViewController::removeDoneButtonInKeyBoard() {
    if (hasDoneButton)
        removeDoneButton();
    Globe::getInstall()->isNumberKeyboard = false;
}

// The keyboard side of an input about to be edited: the Done button of a number pad that shows (on
// a phone), and the keyboard itself, which a touch on the input brings back and a camera format
// never has.
void ViewController::prepareKeyboardFor(QWidget* input, const InputEntity& entity) {
    Globe* globe = Globe::getInstall();
    keyboardWindow = window();
    const bool numberPad = NumberPadStep::isNumberFormat(entity.format);
    // With the keyboard already up, an existing button is simply shown again, a tablet only
    // scrolls, and a phone builds a new button for a number format.
    if (NumberPadStep::weighsDoneButton(entity.format) && globe->isKeyBoardShowed) {
        if (QWidget* done = globe->mDoneButton.get()) {
            done->show();
        } else if (ScreenLayout::isTablet({globe->screenWidth, globe->screenHight})) {
            changeScrolView();
        } else if (!numberPad) {
            globe->isNumberKeyboard = false;
            removeDoneButton();
        } else {
            globe->isNumberKeyboard = true;
            // mDoneButton is empty in this branch, but this page's doneButton and the two flags
            // may be left over.
            removeDoneButton();
            if (const QRect panel = OnScreenKeyboard::instance().frame(); !panel.isEmpty())
                foundKeyboard = panel;
            // The button needs a known panel to be placed on, and is added only after a touch on
            // the input, outside the settings keyboard.
            if (!foundKeyboard.isEmpty() && !globe->isSettingKeyBoard && globe->isClickInput) {
                addDoneButton();
                if (InputControl::of(input)->usesSystemKeyboard())
                    changeScrolView();
            }
        }
    }
    // This also takes away a button shown again above for a format that is weighed but is not a
    // number format.
    if (!numberPad && globe->mDoneButton.get())
        removeDoneButton();
    InputControl* control = InputControl::of(input);
    // The format's own entry view wins over a touch. If neither case holds, the control keeps the
    // keyboard choice it had.
    if (EntryControl::keepsOwnEntryView(entity.format))
        control->suppressSystemKeyboard();
    else if (globe->isClickInput)
        control->useSystemKeyboard();
}
