/*
 * Binds one mirror to a whole group of check boxes, so that a script handles their options
 * together and hears of changes through one listener. Reading, writing and finding options goes
 * through the shared OptionGroup.
 */
#include "script/JSCheckBox.h"

#include "controls/CheckBox.h"
#include "script/JSExecute.h"
#include "script/JSOption.h"
#include "script/ScriptMirrors.h"

#include <QJSEngine>

JSCheckBox::JSCheckBox(const QList<CheckBox*>& group, QObject* owner) : JSEntity(owner), group_(group) {
    QJSEngine::setObjectOwnership(this, QJSEngine::CppOwnership);
}

JSCheckBox* JSCheckBox::bindTo(const QList<CheckBox*>& group) {
    if (group.isEmpty())
        return nullptr;
    // The first box is the parent, so the mirror is destroyed with it; the loop then points the
    // whole group at the same mirror.
    auto* mirror = new JSCheckBox(group, group.first());
    for (CheckBox* box : group)
        box->jsCheckbox = mirror;
    return mirror;
}

void JSCheckBox::setOptions(const QJSValue& list) {
    group_.write(list,
                 [](OptionButton& box, const JSOption& option) { box.setSelected(option.isChecked()); });
}

QJSValue JSCheckBox::getOptionByKey(const QJSValue& key) {
    return group_.find(JSExecute::textOf(key));
}

void JSCheckBox::setOnCheckedChangeListener(const QJSValue& name) {
    checkedChangeMethod = JSExecute::textOf(name);
}

void JSCheckBox::jsCheckedChangeCallBackMethod(CheckBox* box, bool checked) {
    // A null box ends here too, since its option is read next.
    if (checkedChangeMethod.isEmpty() || !box)
        return;
    auto* option = new JSOption(*box->option(), box, this);
    JSExecute::getInstence()->executeJSMethod(
        checkedChangeMethod, {ScriptMirrors::argument(this), ScriptMirrors::argument(option), checked});
}
