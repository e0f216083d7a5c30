#pragma once

#include <QLineEdit>
#include <QPushButton>
#include <QWidget>

// One row of the colour code screen's list of decoded values: a read-only field and, at the right,
// a delete button carrying the row's tag. The screen sets the frame and tag, then calls setView.
class ColorCodeView : public QWidget {
    Q_OBJECT
public:
    explicit ColorCodeView(QWidget* parent = nullptr);

    void setView();
    int tag() const { return tag_; }
    void setTag(int tag) { tag_ = tag; }

    QLineEdit* codeStringField = nullptr;
    QPushButton* deleteCodeViewButton = nullptr;
    int viewTag = 0;

private:
    int tag_ = 0;
};
