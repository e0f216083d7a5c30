/*
 * Holds the behaviour shared by the text inputs: sizes and first text worked out from the entity,
 * the look in its default, focus and disabled states, and the filter between an edit and the page
 * controller's hooks. An edit runs first and is then compared with the text before it; the hooks
 * judge the difference, and a refusal puts the old text back. Without hooks, edits and focus
 * changes go ahead unasked. The look setters reach the widgets through control() and editor(),
 * which are pure virtual here, so they may run only once the derived class is under construction.
 */
#include "controls/InputControl.h"

#include "controls/DownloadedPicture.h"
#include "controls/InputEditHooks.h"
#include "controls/InputKeyboard.h"
#include "controls/SupportedBarcodes.h"
#include "controls/TextChange.h"
#include "controls/newTools.h"
#include "core/Globe.h"
#include "core/RWFile.h"
#include "core/Tools.h"
#include "pagelink/InputEntity.h"

#include <QKeyEvent>
#include <QWidget>

InputControl::InputControl(std::shared_ptr<InputEntity> entity) : inputEntity(std::move(entity)) {}

int InputControl::getInputLength(const InputEntity& entity) {
    // The constant is 1 + 200 + 40000, the value of three lowest digits. So 1, 1, 1 gives 0; 13,
    // 1, 1 gives 12; and 1, 2, 1 gives 200.
    return entity.len1 + 200 * entity.len2 + 40000 * entity.len3 - 40201;
}

int InputControl::cellsFor(const InputEntity& entity) {
    if (entity.width != 0)
        return entity.width;
    // Length bytes below 1 are malformed; such a field gets the default width, not a negative one.
    const int length = getInputLength(entity);
    // A maximum of 12 gives 13 cells; 0, which means no limit, gives 10.
    return length > 0 ? length + 1 : 10;
}

qreal InputControl::iconReserve(const InputEntity& entity) {
    const Globe* globe = Globe::getInstall();
    const bool scanIcon = entity.bar == 2 || entity.bar == 3 || entity.bar == 12 || entity.bar == 23;
    return scanIcon && !globe->isExistFunc34Button ? globe->bitmap.load() : 0.0;
}

QString InputControl::firstText(const InputEntity& entity) {
    const Globe* globe = Globe::getInstall();
    // This test comes before the pop-up's, so "=qty" reads "qty" from the previous page's values
    // even in a pop-up. A name not found there gives an empty text, not the literal default.
    if (entity.defaultValue.startsWith(QLatin1Char('=')))
        return globe->previousBatchPageParams.get().value(entity.defaultValue.mid(1)).toString();
    if (globe->isShowPopup) {
        const QString fromPopup = globe->popupDict.get().value(entity.param).toString();
        return fromPopup.isEmpty() && !entity.defaultValue.isEmpty() ? entity.defaultValue : fromPopup;
    }
    return entity.defaultValue;
}

bool InputControl::canPerformAction() {
    return Globe::getInstall()->isPasteboardEnable;
}

bool InputControl::isEditMenuKey(const QKeyEvent* event) {
    return event->matches(QKeySequence::Copy) || event->matches(QKeySequence::Cut) ||
           event->matches(QKeySequence::Paste);
}

void InputControl::getCurrentInputCanScanBarcodeTypes() {
    // When no list comes back, the names already in supportBarcode stay; dealWithBarcodeType keeps
    // them in the same way.
    if (std::optional<QStringList> names = SupportedBarcodes::forEntity(*inputEntity))
        supportBarcode = *names;
}

void InputControl::dealWithBarcodeType(qint64 mask) {
    if (std::optional<QStringList> names = SupportedBarcodes::forMask(inputEntity->bar, mask))
        supportBarcode = *names;
}

void InputControl::setInputKeyBoard(int format) {
    const KeyboardKind kind = InputKeyboard::kindForFormat(format);
    editor().setInputMethodHints(InputKeyboard::hintsFor(kind, inputEntity->type == 2));
}

void InputControl::suppressSystemKeyboard() {
    usesSystemKeyboard_ = false;
    editor().setAttribute(Qt::WA_InputMethodEnabled, false);
}

void InputControl::useSystemKeyboard() {
    usesSystemKeyboard_ = true;
    editor().setAttribute(Qt::WA_InputMethodEnabled, true);
}

void InputControl::hDrectBorderStyle() {
    look_.focus();
    newTools::selectInputBgColorAndFgColor(&control());
    // This goes to the controller in charge, not to hooks_, so it also happens for a control
    // without hooks of its own.
    if (InputEditHooks* controller = InputEditHooks::inCharge())
        controller->cancelLastControlsTheFocus(&control());
}

void InputControl::restoreHDrectBorderStyle() {
    // A disabled control must keep its disabled look, so nothing is restored.
    if (!control().isEnabled())
        return;
    look_.unfocus();
    applyLook();
    newTools::cancelSelectInputBgColorAndFgColor(&control());
}

void InputControl::applyFocusColours() {
    const auto configured = [](const char* key) {
        return RWFile::getInstance()->readSiglePropertiesFromFile(QString::fromLatin1(key));
    };
    const QVariant background = configured("InputFocusBgColor");
    if (background.isValid())
        look_.background = Tools::colorWithHexString(background.toString()).value_or(QColor(Qt::transparent));
    const QVariant foreground = configured("InputFocusFgColor");
    if (foreground.isValid())
        look_.text = Tools::colorWithHexString(foreground.toString()).value_or(QColor(Qt::black));
    applyLook();
}

void InputControl::setTheDefaultBackgroundColor() {
    const QString background = inputEntity->bgColor;
    // Empty text means white, and a picture name loads an image. Text that is neither a picture
    // nor a colour leaves the background as it was, whereas the foreground setter falls back to
    // black.
    if (background.isEmpty()) {
        look_.background = Qt::white;
    } else if (DownloadedPicture::namesPicture(background)) {
        look_.backgroundImage = DownloadedPicture::load(background);
    } else if (std::optional<QColor> color = Tools::colorWithHexString(background)) {
        look_.background = *color;
    }
    applyLook();
}

void InputControl::setTheDefaultForegroundColor() {
    look_.text = Tools::colorWithHexString(inputEntity->fgColor).value_or(QColor(Qt::black));
    applyLook();
}

void InputControl::disableUse() {
    control().setEnabled(false);
    InputLook::paintDisabledLater(control(), look_);
}

void InputControl::normalUse() {
    control().setEnabled(true);
    setTheDefaultForegroundColor();
    setTheDefaultBackgroundColor();
}

// An edit that runs inside another (a paste key reaching the paste handler) is reported once, by
// the outer one.
void InputControl::filteredEdit(bool pasted, const std::function<void()>& edit) {
    // Without hooks there is nobody to ask, and a nested edit is already covered by the comparison
    // of the outer call.
    if (filtering_ || hooks_ == nullptr) {
        edit();
        return;
    }
    const QString before = editedText();
    const int cursorBefore = editedCursor();
    filtering_ = true;
    // The widget edits first, because its own handling of the event decides what the new text is.
    edit();
    filtering_ = false;
    const QString after = editedText();
    // The cursor is passed because the texts alone can be ambiguous: typing 1 into "11" gives
    // "111" wherever it was typed.
    const std::optional<TextChange> change = TextChange::between(before, after, editedCursor());
    // Moving the cursor or copying ends here, and the hooks are not asked.
    if (!change)
        return;
    // The widget already holds the new text while the hooks decide, so textBeforeEdit() needs this
    // copy. It is cleared straight after the call, since later calls must see the current text.
    beforeEdit_ = before;
    const bool accepted = hooks_->shouldChangeCharacters(&control(), change->start, change->length,
                                                         change->replacement, pasted);
    beforeEdit_.reset();
    if (accepted)
        return;
    // A hook may refuse the change and set a text of its own, which then stands. The old text
    // returns only if the refused one is still there.
    if (editedText() == after)
        restoreEditedText(before, cursorBefore);
}

bool InputControl::mayBeginEditing() {
    return hooks_ == nullptr || hooks_->shouldBeginEditing(&control());
}

void InputControl::notifyEditingBegan() {
    if (hooks_ != nullptr)
        hooks_->editingBegan(&control());
}

void InputControl::notifyEditingEnded() {
    if (hooks_ != nullptr)
        hooks_->editingEnded(&control());
}

void InputControl::notifyReturn() {
    if (hooks_ != nullptr)
        hooks_->returnPressed(&control());
}

bool InputControl::notifyTab(bool forward) {
    if (hooks_ == nullptr)
        return false;
    hooks_->tabPressed(&control(), forward);
    return true;
}

void InputControl::applyLook() {
    // The look goes to the widget that edits and the repaint to the whole control; the two need
    // not be the same widget.
    look_.applyTo(editor());
    control().update();
}
