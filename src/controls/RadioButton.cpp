/*
 * Adds groups and script changes to the option button. Buttons belong together when their entities
 * have equal param values, and the group functions see only the list they are given.
 */
#include "controls/RadioButton.h"

#include "controls/PageRadioButtons.h"
#include "pagelink/InputEntity.h"

RadioButton::RadioButton(std::shared_ptr<InputEntity> entity, bool selected, QWidget* parent)
    : OptionButton(std::move(entity), selected,
                   Kind{QStringLiteral("rb_true.png"), QStringLiteral("rb_false.png"), QString(), Qt::white},
                   parent) {}

void RadioButton::unselectGroup(const QList<RadioButton*>& buttons, const QString& param) {
    for (RadioButton* button : buttons) {
        if (button->radioButtonEntity()->param == param)
            button->setSelected(false);
    }
}

// The chosen button is selected last, because clearing the group unselects it too when it is in
// the list.
void RadioButton::selectInGroup(const QList<RadioButton*>& buttons, RadioButton* chosen) {
    unselectGroup(buttons, chosen->radioButtonEntity()->param);
    chosen->setSelected(true);
}

void RadioButton::jsChangedRadioButtonCheck(bool flag, RadioButton* button) {
    // Only the record changes here; the image and isSelected() are left to the controller.
    button->option()->selected = flag;
    if (PageRadioButtons* page = PageRadioButtons::inCharge())
        page->jsChangeRadioButtonCheck(button);
}

void RadioButton::jsChangedRadioButtonValue(const QString& text, RadioButton* button) {
    button->setText(text);
    button->update();
}

void RadioButton::jsChangedRadioButtonDisable(bool flag, RadioButton* button) {
    // True enables the button and false disables it.
    button->setEnabled(flag);
}
