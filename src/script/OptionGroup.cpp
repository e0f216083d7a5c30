/*
 * Shows a group of option buttons to a script as new JSOption objects owned by its engine, and
 * takes a script's list back by position. The buttons are held weakly, so every walk over them
 * tests for one that has gone.
 */
#include "script/OptionGroup.h"

#include "controls/OptionButton.h"
#include "script/JSExecute.h"
#include "script/JSOption.h"
#include "script/ScriptMirrors.h"

#include <QJSEngine>

QJSValue OptionGroup::read() const {
    QJSEngine* engine = JSExecute::getInstence()->runningEngine();
    if (buttons_.isEmpty() || !engine)
        return QJSValue();
    // A button that has gone leaves its index undefined, so the others keep their positions.
    QJSValue list = engine->newArray(buttons_.size());
    for (int i = 0; i < buttons_.size(); ++i)
        if (OptionButton* button = buttons_[i])
            list.setProperty(i, ScriptMirrors::handOver(new JSOption(*button->option(), button)));
    return list;
}

QJSValue OptionGroup::find(const QString& key) const {
    for (OptionButton* button : buttons_)
        if (button && button->option()->optionId == key)
            return ScriptMirrors::handOver(new JSOption(*button->option(), button));
    return QJSValue();
}

void OptionGroup::write(const QJSValue& list,
                        const std::function<void(OptionButton&, const JSOption&)>& apply) {
    // A value without a length counts as 0 and changes nothing.
    const int count =
        std::min(list.property(QStringLiteral("length")).toInt(), static_cast<int>(buttons_.size()));
    for (int i = 0; i < count; ++i) {
        JSOption* element = JSOption::of(list.property(i));
        OptionButton* button = buttons_[i];
        if (!element || !button)
            continue;
        // Key and value are stored first, so that apply meets the button's option with both in
        // place.
        button->option()->optionId = element->keyText();
        button->option()->value = element->valueText();
        apply(*button, *element);
        element->changeControl(button);
    }
}
