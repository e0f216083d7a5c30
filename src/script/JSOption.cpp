/*
 * Holds one option's key, value and check for a script and passes changes on to the check box,
 * radio button or combobox it is bound to. The fields change at once, so the script reads back
 * what it wrote, while the control is updated through ScriptMirrors::later. Writing an equal value
 * or check queues nothing.
 */
#include "script/JSOption.h"

#include "controls/CheckBox.h"
#include "controls/Combobox.h"
#include "controls/Option.h"
#include "controls/RadioButton.h"
#include "script/JSExecute.h"
#include "script/ScriptMirrors.h"

#include <QJSEngine>

JSOption::JSOption(const Option& option, QWidget* control, QObject* owner)
    : JSEntity(owner), key_(option.optionId), value_(option.value), check_(option.selected),
      control_(control) {
    // With an owner, C++ code decides when the option goes; without one, the engine's default
    // ownership rule stands.
    if (owner)
        QJSEngine::setObjectOwnership(this, QJSEngine::CppOwnership);
}

// Null when the script value wraps no object or one of another class.
JSOption* JSOption::of(const QJSValue& value) {
    return qobject_cast<JSOption*>(value.toQObject());
}

// A new key alone does not touch the control; tellCheck() uses it the next time it runs.
void JSOption::setKey(const QJSValue& text) {
    key_ = JSExecute::textOf(text);
}

void JSOption::setValue(const QJSValue& text) {
    const QString changed = JSExecute::textOf(text);
    if (changed == value_)
        return;
    value_ = changed;
    tellValue();
}

void JSOption::setCheck(const QJSValue& checked) {
    const bool changed = ScriptMirrors::checked(checked);
    if (changed == check_)
        return;
    check_ = changed;
    tellCheck();
}

// Both are told without comparing, because the new control may show something else. The value
// comes second, so a combobox gets its title after the selection.
void JSOption::changeControl(QWidget* control) {
    control_ = control;
    tellCheck();
    tellValue();
}

// A check box takes either state; a radio button only its check, which clears the rest of its
// group; a combobox selects the option of this key.
void JSOption::tellCheck() {
    // The step works on copies of the check and key, so it needs nothing from this option when it
    // runs.
    ScriptMirrors::later(control_, [control = control_.data(), checked = check_, key = key_] {
        if (auto* box = qobject_cast<CheckBox*>(control)) {
            box->option()->selected = checked;
            CheckBox::jsChangedCheck(checked, box);
        } else if (auto* radio = qobject_cast<RadioButton*>(control); radio && checked) {
            RadioButton::jsChangedRadioButtonCheck(true, radio);
        } else if (auto* combobox = qobject_cast<Combobox*>(control); combobox && checked) {
            combobox->selectOption(combobox->options.value(key));
        }
    });
}

// A combobox shows the value as its title; its options stay as they are.
void JSOption::tellValue() {
    ScriptMirrors::later(control_, [control = control_.data(), text = value_] {
        if (auto* box = qobject_cast<CheckBox*>(control)) {
            box->option()->value = text;
            CheckBox::jsChangedValue(text, box);
        } else if (auto* radio = qobject_cast<RadioButton*>(control)) {
            RadioButton::jsChangedRadioButtonValue(text, radio);
        } else if (auto* combobox = qobject_cast<Combobox*>(control)) {
            combobox->setText(text);
        }
    });
}
