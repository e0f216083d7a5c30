#pragma once

#include "controls/InputControl.h"

#include <QWidget>

#include <memory>

class QLabel;
class RichBoxTextView;
struct InputEntity;

// The multi-line text input of a page: a text view (textView) with, for the scan modes 2 and 3, a
// scan image (imageView) at its top right corner. It shares the operations of the one-line input;
// its editing goes to the page controller's edit hooks.
class RichBox : public QWidget, public InputControl {
    Q_OBJECT
public:
    explicit RichBox(QWidget* parent = nullptr);

    // Lays the control out from the entity, colours it and sets its first text.
    void initWithInputEntity(std::shared_ptr<InputEntity> entity);
    // Lays the control out again without the icon cell; text, colours and flags stay.
    void reBuild();

    QWidget& control() override { return *this; }
    QWidget& editor() override;

    // The text, separators included whatever the format. A masked input (type 2) keeps its real text
    // here and shows one bullet per character.
    QString text() const;
    bool isMasked() const { return masked_; }
    void setText(const QString& text);
    QColor textColor() const { return look_.text; }
    void setTextColor(const QColor& color);
    bool becomeFirstResponder();
    bool resignFirstResponder();

    // The horizontal code of `position` aligns the text; the vertical code sets the top inset.
    void showPosition();
    qreal topInset() const { return topInset_; }

    RichBoxTextView* textView;
    QLabel* imageView;

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

    QString editedText() const override;
    int editedCursor() const override;
    void restoreEditedText(const QString& text, int cursor) override;

private:
    void layOut(qreal reserve);
    void placeParts();
    void applyEntity();
    void connectTextView();
    void setTopInset(qreal inset);
    void setMasked(bool masked);
    // Takes what a change of the text view put in as real text and shows bullets in its place.
    void takeMaskedChange(int position, int removed, int added);

    float scale_ = 1;
    bool masked_ = false;
    bool masking_ = false;
    QString realText_;
    qreal topInset_ = 0;
};
