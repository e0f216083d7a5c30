#pragma once

#include "controls/OptionButton.h"

#include <QList>
#include <QPointer>

class JSRadioButton;

// The radio button of a page (an input of type 4). All radio buttons of a page whose entities
// have the same `param` form a group, of which at most one is selected.
class RadioButton : public OptionButton {
    Q_OBJECT
public:
    RadioButton(std::shared_ptr<InputEntity> entity, bool selected, QWidget* parent = nullptr);

    const std::shared_ptr<InputEntity>& radioButtonEntity() const { return entity(); }

    // Unselects every button of the list in the group named by param.
    static void unselectGroup(const QList<RadioButton*>& buttons, const QString& param);
    // Selects chosen and unselects the others of its group among buttons.
    static void selectInGroup(const QList<RadioButton*>& buttons, RadioButton* chosen);

    // The script's changes, applied at once; the check leaves the group selection to the page
    // controller in charge.
    static void jsChangedRadioButtonCheck(bool flag, RadioButton* button);
    static void jsChangedRadioButtonValue(const QString& text, RadioButton* button);
    static void jsChangedRadioButtonDisable(bool flag, RadioButton* button);

    QPointer<JSRadioButton> jsRadioButton;
};
