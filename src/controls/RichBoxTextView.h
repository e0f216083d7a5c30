#pragma once

#include "controls/FocusingPress.h"

#include <QPlainTextEdit>

#include <functional>

// The editable text area of a multi-line input. It hands every edit, focus change and the Done
// key to the functions its RichBox sets; unset functions let everything pass.
class RichBoxTextView : public QPlainTextEdit {
    Q_OBJECT
public:
    using Edit = std::function<void()>;

    explicit RichBoxTextView(QWidget* parent = nullptr);

    // The space above the text.
    void setTopInset(int inset) { setViewportMargins(0, inset, 0, 0); }

    // Runs the edit through the owner's change filter; pasted tells a paste or drop from typing.
    std::function<void(bool pasted, const Edit& edit)> filterEdit;
    std::function<bool()> mayBeginEditing;
    std::function<void()> editingBegan;
    std::function<void()> editingEnded;
    // The Return key is the Done key: it goes here and inserts no line break.
    std::function<void()> returnPressed;
    // Tab (forward) and Shift+Tab: true when they moved the focus; they then insert nothing.
    std::function<bool(bool forward)> tabPressed;
    // The view shows bullets for a text kept elsewhere: nothing of it is copied, cut or dragged.
    bool masked = false;

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void inputMethodEvent(QInputMethodEvent* event) override;
    void insertFromMimeData(const QMimeData* source) override;
    QMimeData* createMimeDataFromSelection() const override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    void runEdit(bool pasted, const Edit& edit);

    FocusingPress focusingPress_;
};
