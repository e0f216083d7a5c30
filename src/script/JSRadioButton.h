#pragma once

#include "script/JSEntity.h"
#include "script/OptionGroup.h"

#include <QJSValue>

class RadioButton;

// The script mirror of a radio group: every radio button of the page with one parameter name.
// Every lookup makes a new mirror, which the group's buttons keep in place of the one before.
class JSRadioButton : public JSEntity {
    Q_OBJECT
    Q_PROPERTY(QJSValue options READ options WRITE setOptions)
public:
    // A new mirror over the group, kept by each of its buttons.
    static JSRadioButton* bindTo(const QList<RadioButton*>& group);

    Q_INVOKABLE QJSValue getOptionByKey(const QJSValue& key = QJSValue());
    Q_INVOKABLE void setOnCheckedChangeListener(const QJSValue& name = QJSValue());

    // Calls the change listener with this mirror and the tapped button's option.
    void jsCheckedChangeCallBackMethod(RadioButton* button);

    QString jsCheckedChangeMethod;

private:
    JSRadioButton(const QList<RadioButton*>& group, QObject* owner);
    QJSValue options() const { return group_.read(); }
    void setOptions(const QJSValue& list);

    OptionGroup group_;
};
