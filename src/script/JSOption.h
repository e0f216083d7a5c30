#pragma once

#include "script/JSEntity.h"

#include <QJSValue>
#include <QPointer>

#include <memory>

struct Option;

// One option as scripts see it, also made by the script constructor Option. An option made from
// a control (read from a list, found by key, written in a list or handed to a change listener)
// stands for that control: changing its check or value changes the control after the script
// call. One a script made stands for nothing until a list write takes it.
class JSOption : public JSEntity {
    Q_OBJECT
    Q_PROPERTY(QJSValue key READ key WRITE setKey)
    Q_PROPERTY(QJSValue value READ value WRITE setValue)
    Q_PROPERTY(QJSValue check READ checkValue WRITE setCheck)
    Q_PROPERTY(bool disable MEMBER disable)
public:
    Q_INVOKABLE JSOption() = default;
    // An option standing for the control (a radio button, a check box or a combobox).
    JSOption(const Option& option, QWidget* control, QObject* owner = nullptr);

    // The option of a script value; nothing for anything else.
    static JSOption* of(const QJSValue& value);

    bool isChecked() const { return check_; }
    QString keyText() const { return key_; }
    QString valueText() const { return value_; }
    // From now on the option stands for the control, which takes its check and value after the
    // script call.
    void changeControl(QWidget* control);
    void standFor(QWidget* control) { control_ = control; }

    // Stored only; no control reads it.
    bool disable = false;

private:
    QJSValue key() const { return key_; }
    void setKey(const QJSValue& text);
    QJSValue value() const { return value_; }
    QJSValue checkValue() const { return check_; }
    void setValue(const QJSValue& text);
    void setCheck(const QJSValue& checked);
    void tellCheck();
    void tellValue();

    QString key_;
    QString value_;
    bool check_ = false;
    QPointer<QWidget> control_;
};
