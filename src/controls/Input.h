#pragma once

#include "controls/FocusingPress.h"
#include "controls/InputControl.h"

#include <QLineEdit>

#include <memory>

struct InputEntity;

// The one-line text field of a page, placed on the page grid from its entity. Typing, pasting,
// focus changes and the Done key go to the page controller's edit hooks (InputControl).
class Input : public QLineEdit, public InputControl {
    Q_OBJECT
public:
    explicit Input(std::shared_ptr<InputEntity> entity, QWidget* parent = nullptr);

    QWidget& control() override { return *this; }
    QWidget& editor() override { return *this; }

    // The value: for format 11 the shown text without its thousands separators, else the shown
    // text. It hides QLineEdit::text(); shownText() is the text as shown.
    QString text() const;
    QString shownText() const { return QLineEdit::text(); }

    // The horizontal alignment code of `position`: 2 right, 3 centre, else left.
    void showPosition();
    float sizeScale() const { return scale_; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void inputMethodEvent(QInputMethodEvent* event) override;
    void dropEvent(QDropEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    // Tab and Shift+Tab move the focus from input to input in page order.
    bool focusNextPrevChild(bool next) override;

    QString editedText() const override { return QLineEdit::text(); }
    int editedCursor() const override { return cursorPosition(); }
    void restoreEditedText(const QString& text, int cursor) override;

private:
    void placeOnGrid();
    void applyEntity();
    void beginEditing();
    void endEdit();
    void pasteFiltered();

    float scale_ = 1;
    FocusingPress focusingPress_;
};
