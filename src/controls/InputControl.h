#pragma once

#include "controls/EntryControl.h"
#include "controls/InputLook.h"

#include <QPointer>
#include <QStringList>

#include <functional>
#include <memory>
#include <optional>

class InputEditHooks;
class JSInput;
struct InputEntity;
class QKeyEvent;
class QWidget;

// What the one-line input (Input) and the multi-line input (RichBox) share: the entity, the scan
// fields that the scan routing and the page runner read, the accepted symbologies, the look with
// its focus and disabled states, the keyboard, and the change filter that hands every edit to the
// page controller's hooks before it stands.
class InputControl : public EntryControl {
public:
    explicit InputControl(std::shared_ptr<InputEntity> entity);
    InputControl(const InputControl&) = delete;
    InputControl& operator=(const InputControl&) = delete;

    // The widget of the control, and the widget that edits its text.
    virtual QWidget& control() = 0;
    virtual QWidget& editor() = 0;

    // The maximum length: the length bytes are base-200 digits counted from 1; 0 means no limit.
    static int getInputLength(const InputEntity& entity);
    // The width in cells: `width`, else a positive maximum length plus one, else 10.
    static int cellsFor(const InputEntity& entity);
    // The cell kept at the right edge for a scan icon.
    static qreal iconReserve(const InputEntity& entity);
    // The first text: a "=" name from the previous batch page, the pop-up's parameter under `param`
    // with `defaultValue` as fallback, or `defaultValue`.
    static QString firstText(const InputEntity& entity);
    // Whether the edit menu and the cut, copy and paste keys work (Globe.isPasteboardEnable).
    static bool canPerformAction();
    // The cut, copy and paste keys. Select-all is no such key: it moves no text in or out.
    static bool isEditMenuKey(const QKeyEvent* event);

    void getCurrentInputCanScanBarcodeTypes();
    void dealWithBarcodeType(qint64 mask);

    void setInputKeyBoard(int format);
    // No on-screen keyboard (input methods off); a hardware keyboard and scans still type.
    void suppressSystemKeyboard();
    void useSystemKeyboard() override;
    std::shared_ptr<InputEntity> entryEntity() const override { return inputEntity; }
    bool usesSystemKeyboard() const { return usesSystemKeyboard_; }

    void hDrectBorderStyle();
    void restoreHDrectBorderStyle();
    void setTheDefaultBackgroundColor();
    void setTheDefaultForegroundColor();
    // The focus colours of the configuration (InputFocusBgColor, InputFocusFgColor): a key's text
    // that is no colour gives a clear background or black text; a missing key changes nothing.
    void applyFocusColours();
    // Touches off at once; dark grey with white text 0.1 s later.
    void disableUse();
    void normalUse();
    const InputLook& look() const { return look_; }

    // While the hooks weigh a change: the text as it stood before it; otherwise the text.
    QString textBeforeEdit() const { return beforeEdit_.value_or(editedText()); }

    // The hooks are the page controller's, which outlives the controls of its page.
    void setEditHooks(InputEditHooks* hooks) { hooks_ = hooks; }
    InputEditHooks* editHooks() const { return hooks_; }

    // The input control behind a widget; nothing for any other widget.
    static InputControl* of(QWidget* widget) { return dynamic_cast<InputControl*>(widget); }

    std::shared_ptr<InputEntity> inputEntity;
    QStringList supportBarcode;
    QStringList scanBarcodeType;
    bool isScanCode = false;
    QPointer<JSInput> jsInput;

protected:
    // The text being edited, its cursor, and a way to put both back.
    virtual QString editedText() const = 0;
    virtual int editedCursor() const = 0;
    virtual void restoreEditedText(const QString& text, int cursor) = 0;

    // Runs an edit of the text; when the hooks refuse the change it made, the old text returns.
    void filteredEdit(bool pasted, const std::function<void()>& edit);
    // False when the hooks keep the control from taking the focus.
    bool mayBeginEditing();
    void notifyEditingBegan();
    void notifyEditingEnded();
    void notifyReturn();
    // False when no hooks take the key, which then does what it does in any other field.
    bool notifyTab(bool forward);
    void applyLook();

    InputLook look_;

private:
    InputEditHooks* hooks_ = nullptr;
    bool filtering_ = false;
    std::optional<QString> beforeEdit_;
    bool usesSystemKeyboard_ = true;
};
