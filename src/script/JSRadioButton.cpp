/*
 * Lets a script read, find and write the options of a radio group and passes a tap on to the
 * script's listener. The listener's name lives in the mirror and the buttons keep the newest
 * mirror only, so a listener has to be set on the object of the latest lookup.
 */
#include "script/JSRadioButton.h"

#include "controls/RadioButton.h"
#include "script/JSExecute.h"
#include "script/JSOption.h"
#include "script/ScriptMirrors.h"

#include <QJSEngine>

JSRadioButton::JSRadioButton(const QList<RadioButton*>& group, QObject* owner)
    : JSEntity(owner), group_(group) {
    QJSEngine::setObjectOwnership(this, QJSEngine::CppOwnership);
}

JSRadioButton* JSRadioButton::bindTo(const QList<RadioButton*>& group) {
    // An empty group has no first button to own the mirror.
    if (group.isEmpty())
        return nullptr;
    auto* mirror = new JSRadioButton(group, group.first());
    for (RadioButton* button : group)
        button->jsRadioButton = mirror;
    return mirror;
}

// The buttons take the options' keys and values and their checks as stored flags; a checked
// option then checks its button in the group.
void JSRadioButton::setOptions(const QJSValue& list) {
    group_.write(list, [](OptionButton& button, const JSOption& option) {
        button.option()->selected = option.isChecked();
    });
}

QJSValue JSRadioButton::getOptionByKey(const QJSValue& key) {
    return group_.find(JSExecute::textOf(key));
}

void JSRadioButton::setOnCheckedChangeListener(const QJSValue& name) {
    jsCheckedChangeMethod = JSExecute::textOf(name);
}

void JSRadioButton::jsCheckedChangeCallBackMethod(RadioButton* button) {
    if (jsCheckedChangeMethod.isEmpty() || !button)
        return;
    // The option is made anew for each tap and stands for the tapped button, so what the listener
    // changes on it reaches that button.
    auto* option = new JSOption(*button->option(), button, this);
    JSExecute::getInstence()->executeJSMethod(
        jsCheckedChangeMethod, {ScriptMirrors::argument(this), ScriptMirrors::argument(option)});
}
