#pragma once

#include "controls/InputLook.h"

#include <QLineEdit>
#include <QPointer>

#include <memory>

class JSInput;
struct InputEntity;

// The file input of a page (an input of type 8): a text field with the file icon at its right
// edge; hasData tells the page runner that a picture has been chosen for it.
class Input8Type : public QLineEdit {
    Q_OBJECT
public:
    explicit Input8Type(std::shared_ptr<InputEntity> entity, QWidget* parent = nullptr);

    static int getInputLength(const InputEntity& entity);

    // Touches off at once and dark grey with white text 0.1 s later; touches on and the default
    // colours again.
    void disableUse();
    void normalUse();
    void setTheDefaultBackgroundColor();
    void setTheDefaultForegroundColor();
    const InputLook& look() const { return look_; }

    bool hasData() const { return hasData_; }
    void setHasData(bool hasData) { hasData_ = hasData; }

    std::shared_ptr<InputEntity> inputEntity;
    QPointer<JSInput> jsInput;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void placeOnGrid();

    InputLook look_;
    bool hasData_ = false;
};
