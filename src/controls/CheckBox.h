#pragma once

#include "controls/OptionButton.h"

#include <QPointer>

class JSCheckBox;

// The check box of a page (an input of type 5); its title starts with one space.
class CheckBox : public OptionButton {
    Q_OBJECT
public:
    CheckBox(std::shared_ptr<InputEntity> entity, bool selected, QWidget* parent = nullptr);

    const std::shared_ptr<InputEntity>& checkBoxEntity() const { return entity(); }

    // A tap: the state flips.
    void flip() { setSelected(!isSelected()); }

    // The script's changes, applied 0.1 s after the call; the script's listener is not called.
    static void jsChangedCheck(bool flag, CheckBox* box);
    static void jsChangedValue(const QString& text, CheckBox* box);
    static void jsChangedDisable(bool flag, CheckBox* box);

    QPointer<JSCheckBox> jsCheckbox;
};
