#pragma once

#include "script/JSEntity.h"
#include "script/OptionGroup.h"

#include <QJSValue>

class CheckBox;

// The script mirror of a check box group: every check box of the page with one parameter name.
// Every lookup makes a new mirror, which the group's boxes keep in place of the one before.
class JSCheckBox : public JSEntity {
    Q_OBJECT
    Q_PROPERTY(QJSValue option READ options WRITE setOptions)
public:
    // A new mirror over the group, kept by each of its boxes.
    static JSCheckBox* bindTo(const QList<CheckBox*>& group);

    Q_INVOKABLE QJSValue getOptionByKey(const QJSValue& key = QJSValue());
    Q_INVOKABLE void setOnCheckedChangeListener(const QJSValue& name = QJSValue());

    // Calls the change listener with this mirror, the tapped box's option and its new state.
    void jsCheckedChangeCallBackMethod(CheckBox* box, bool checked);

    QString checkedChangeMethod;

private:
    JSCheckBox(const QList<CheckBox*>& group, QObject* owner);
    QJSValue options() const { return group_.read(); }
    void setOptions(const QJSValue& list);

    OptionGroup group_;
};
