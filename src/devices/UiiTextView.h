#pragma once

#include "devices/UiiInput.h"

#include <QPlainTextEdit>

#include <functional>

// The tag-locating screen's UII box: every typed or pasted text is first put to the screen, which
// lets it in or not, and each change is handed to it afterwards.
class UiiTextView : public QPlainTextEdit {
    Q_OBJECT
public:
    struct Delegate {
        std::function<bool()> shouldBeginEditing;
        std::function<void()> didBeginEditing;
        std::function<void()> didEndEditing;
        std::function<UiiInput::Edit(const QString& replacement)> shouldChange;
        std::function<void()> didChange;
    };

    explicit UiiTextView(QWidget* parent = nullptr);

    void setDelegate(Delegate delegate) { delegate_ = std::move(delegate); }
    // Replaces the text without asking the screen, keeping the caret at the end.
    void setText(const QString& text);
    QString text() const { return toPlainText(); }
    // Types or pastes as the user would.
    void type(const QString& replacement);

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void insertFromMimeData(const QMimeData* source) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

private:
    bool mayChange(const QString& replacement);

    Delegate delegate_;
    bool changing_ = false;
};
