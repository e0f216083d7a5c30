#pragma once

#include "controls/ComboboxListeners.h"
#include "script/JSEntity.h"

#include <QJSValue>
#include <QPointer>

class Combobox;
class JSCombobox;
struct Option;

// The function that reading a combobox mirror's `defaultIndex` gives.
class JSComboboxDefaultIndex : public QObject {
    Q_OBJECT
public:
    explicit JSComboboxDefaultIndex(JSCombobox* mirror);
    Q_INVOKABLE void call(const QJSValue& id = QJSValue());

private:
    JSCombobox* mirror_;
};

// The script mirror of a combobox. Every lookup makes a new mirror, which the combobox keeps in
// place of the one before: listeners set on an older mirror are no longer called.
class JSCombobox : public JSEntity, public ComboboxListeners {
    Q_OBJECT
    Q_PROPERTY(QJSValue options READ options WRITE setOptions)
    Q_PROPERTY(QJSValue value READ value WRITE setValue)
    // Also a function: cb.defaultIndex("3") selects as cb.defaultIndex = "3" does.
    Q_PROPERTY(QJSValue defaultIndex READ defaultIndex WRITE setDefaultIndex)
public:
    // A new mirror, bound both ways.
    static JSCombobox* bindTo(Combobox* combobox);

    Q_INVOKABLE QJSValue getSelectOption();
    Q_INVOKABLE QJSValue getSelectValue();
    Q_INVOKABLE void setOnItemSelected(const QJSValue& name = QJSValue());
    Q_INVOKABLE void setOnEditFinishedListener(const QJSValue& name = QJSValue());
    Q_INVOKABLE void setOnFocusChangeListener(const QJSValue& name = QJSValue());

    // The listener calls of the combobox, each made only when its listener is set.
    void jsItemSelectedCallBackMethod(Combobox* combobox) override;
    void JSComboboxClickCallBack() override;
    void JSComboboxFocusChangeListener(bool focused) override;

    QPointer<Combobox> comboBox;
    QString itemSelectMethodName;
    QString comboboxClickMethod;
    QString comboboxFocusChangeListener;

private:
    JSCombobox(Combobox* combobox, QObject* owner);
    QJSValue options() const;
    void setOptions(const QJSValue& list);
    // Nothing to read: only a write means something.
    QJSValue value() const { return QJSValue(); }
    void setValue(const QJSValue& text);
    QJSValue defaultIndex() const;
    void setDefaultIndex(const QJSValue& id);
    friend class JSComboboxDefaultIndex;
    // Selects the option after the script call.
    void selectLater(const std::shared_ptr<Option>& option);
    void showSelectionLater();

    // What `defaultIndex` gives when read: a function over this mirror.
    JSComboboxDefaultIndex* defaultIndexCall_;
};
