/*
 * Connects a combobox to page scripts in both directions: properties read and rewrite its options
 * and selection, and the combobox calls back into the listeners named by the script. Scripts get
 * option objects made from copies of the combobox's own options. A selection made through value or
 * defaultIndex takes effect after the script call, while a write of options changes the lists at
 * once and only the title follows later. The setters do nothing once the combobox is gone.
 */
#include "script/JSCombobox.h"

#include "controls/Combobox.h"
#include "core/Logging.h"
#include "pagelink/InputEntity.h"
#include "script/JSExecute.h"
#include "script/JSOption.h"
#include "script/ScriptMirrors.h"

#include <QJSEngine>
#include <QTimer>

namespace {

constexpr int titleDelayMs = 100;

} // namespace

JSComboboxDefaultIndex::JSComboboxDefaultIndex(JSCombobox* mirror) : QObject(mirror), mirror_(mirror) {
    // The mirror is the parent and outlives this object, so mirror_ needs no check. The engine
    // that wraps the object in defaultIndex() must not collect it.
    QJSEngine::setObjectOwnership(this, QJSEngine::CppOwnership);
}

void JSComboboxDefaultIndex::call(const QJSValue& id) {
    mirror_->setDefaultIndex(id);
}

JSCombobox::JSCombobox(Combobox* combobox, QObject* owner)
    : JSEntity(owner), comboBox(combobox), defaultIndexCall_(new JSComboboxDefaultIndex(this)) {
    QJSEngine::setObjectOwnership(this, QJSEngine::CppOwnership);
}

JSCombobox* JSCombobox::bindTo(Combobox* combobox) {
    if (!combobox)
        return nullptr;
    // With the combobox as parent, the mirror is destroyed along with it at the latest.
    auto* mirror = new JSCombobox(combobox, combobox);
    combobox->jsComboBox = mirror;
    return mirror;
}

// In page order, one option per id.
QJSValue JSCombobox::options() const {
    QJSEngine* engine = JSExecute::getInstence()->runningEngine();
    if (!comboBox || !engine)
        return QJSValue();
    QJSValue list = engine->newArray();
    QStringList listed;
    for (const std::shared_ptr<Option>& option : std::as_const(comboBox->orderOptions)) {
        if (listed.contains(option->optionId))
            continue;
        listed.append(option->optionId);
        // After a write with the ids 1, 2, 1, orderOptions holds three entries but the map holds
        // the last option inserted for 1. The script then gets two options: 1 in first place with
        // the later value, and 2 after it.
        const std::shared_ptr<Option> kept = comboBox->options.value(option->optionId, option);
        list.setProperty(listed.size() - 1, ScriptMirrors::handOver(new JSOption(*kept, comboBox)));
    }
    return list;
}

// Elements that are not options are passed over; an empty key or value ends the write there,
// keeping the options before it and the title as it was. A later checked option wins; with none
// checked the first is selected.
void JSCombobox::setOptions(const QJSValue& list) {
    if (!comboBox)
        return;
    Combobox& box = *comboBox;
    box.options.clear();
    box.orderOptions.clear();
    // The old selection is cleared before reading, so it does not outlast its options when the
    // list ends early.
    box.setSelectOption(nullptr);
    const int length = list.property(QStringLiteral("length")).toInt();
    for (int i = 0; i < length; ++i) {
        JSOption* element = JSOption::of(list.property(i));
        if (!element)
            continue;
        if (element->keyText().isEmpty() || element->valueText().isEmpty()) {
            qCInfo(lcScript) << "option" << i << "has no key or value; the options end before it";
            return;
        }
        element->standFor(&box);
        // An option starts out unselected and is flagged below, where the flags of earlier ones
        // are taken back. With A and B both checked, A is flagged first and loses its flag when B
        // comes.
        auto option = std::make_shared<Option>(Option{element->keyText(), element->valueText(), false});
        if (element->isChecked()) {
            for (const std::shared_ptr<Option>& other : std::as_const(box.orderOptions))
                other->selected = false;
            option->selected = true;
            box.setSelectOption(option);
        }
        box.options.insert(option->optionId, option);
        box.orderOptions.append(option);
    }
    // Reached once the whole list has been read; a list cut short by an empty key or value gets no
    // fallback selection.
    if (!box.selectOption() && !box.orderOptions.isEmpty()) {
        box.orderOptions.first()->selected = true;
        box.setSelectOption(box.orderOptions.first());
    }
    showSelectionLater();
}

void JSCombobox::showSelectionLater() {
    // The title is worked out when the timer fires, so it shows the selection of that moment. With
    // the box as context, the timer is dropped if the box is destroyed first.
    QTimer::singleShot(titleDelayMs, comboBox.data(), [box = comboBox.data()] {
        box->setText(box->selectOption() ? box->selectOption()->value : QString());
        box->update();
    });
}

// The text is an option list of the page's form; the entity's default, else its first option, is
// selected.
void JSCombobox::setValue(const QJSValue& text) {
    if (!comboBox)
        return;
    comboBox->inputEntity->strText = JSExecute::textOf(text);
    // formatOptions() takes no argument, so the new text has to be in the entity before the call.
    const std::shared_ptr<Option> first = comboBox->formatOptions();
    const QString& wanted = comboBox->inputEntity->defaultValue;
    for (const std::shared_ptr<Option>& option : std::as_const(comboBox->orderOptions)) {
        if (option->optionId == wanted)
            return selectLater(option);
    }
    selectLater(first);
}

QJSValue JSCombobox::defaultIndex() const {
    QJSEngine* engine = JSExecute::getInstence()->runningEngine();
    // A function value belongs to an engine, so without a running one there is only undefined to
    // give.
    return engine ? engine->newQObject(defaultIndexCall_).property(QStringLiteral("call")) : QJSValue();
}

void JSCombobox::setDefaultIndex(const QJSValue& id) {
    if (!comboBox)
        return;
    const QString wanted = JSExecute::textOf(id);
    // An id that no option has leaves the selection as it is.
    for (const std::shared_ptr<Option>& option : std::as_const(comboBox->orderOptions))
        if (option->optionId == wanted)
            selectLater(option);
}

void JSCombobox::selectLater(const std::shared_ptr<Option>& option) {
    // The lambda shares ownership of the option, which therefore stays alive even if the option
    // lists are rewritten before the step runs. A null option changes nothing.
    if (option)
        ScriptMirrors::later(comboBox, [box = comboBox.data(), option] { box->selectOption(option); });
}

QJSValue JSCombobox::getSelectOption() {
    const std::shared_ptr<Option> selected = comboBox ? comboBox->selectOption() : nullptr;
    if (!selected || comboBox->orderOptions.isEmpty())
        return QJSValue();
    return ScriptMirrors::handOver(new JSOption(*selected, comboBox));
}

QJSValue JSCombobox::getSelectValue() {
    if (!comboBox)
        return QJSValue();
    // This goes by the text on show, not by the selected option, and answers an id: with the title
    // "Red" and an option 7 of value "Red" the result is "7". When several options share the
    // value, the first in page order wins.
    const QString title = comboBox->text();
    for (const std::shared_ptr<Option>& option : std::as_const(comboBox->orderOptions))
        if (option->value == title)
            return option->optionId;
    return QJSValue();
}

void JSCombobox::setOnItemSelected(const QJSValue& name) {
    itemSelectMethodName = JSExecute::textOf(name);
}

void JSCombobox::setOnEditFinishedListener(const QJSValue& name) {
    comboboxClickMethod = JSExecute::textOf(name);
}

void JSCombobox::setOnFocusChangeListener(const QJSValue& name) {
    comboboxFocusChangeListener = JSExecute::textOf(name);
}

void JSCombobox::jsItemSelectedCallBackMethod(Combobox* combobox) {
    const std::shared_ptr<Option> selected = combobox ? combobox->selectOption() : nullptr;
    // A combobox without a selection makes no call even with a listener set, because the listener
    // is handed an option.
    if (itemSelectMethodName.isEmpty() || !selected)
        return;
    auto* option = new JSOption(*selected, combobox, this);
    JSExecute::getInstence()->executeJSMethod(
        itemSelectMethodName, {ScriptMirrors::argument(this), ScriptMirrors::argument(option)});
}

void JSCombobox::JSComboboxClickCallBack() {
    if (!comboboxClickMethod.isEmpty())
        JSExecute::getInstence()->executeJSMethod(comboboxClickMethod, {ScriptMirrors::argument(this)});
}

void JSCombobox::JSComboboxFocusChangeListener(bool focused) {
    if (!comboboxFocusChangeListener.isEmpty())
        JSExecute::getInstence()->executeJSMethod(comboboxFocusChangeListener,
                                                  {ScriptMirrors::argument(this), focused});
}
