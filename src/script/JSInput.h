#pragma once

#include <QJSValue>
#include <QObject>
#include <QPointer>

// The script mirror of a page input: a one-line input, a multi-line input, a camera input or a
// file input. The control keeps the first mirror made for it; the mirror holds the control weakly
// and acts as unbound once the control is gone.
class JSInput : public QObject {
    Q_OBJECT
    Q_PROPERTY(QJSValue value READ scriptValue WRITE setScriptValue)
    Q_PROPERTY(QJSValue text READ scriptValue WRITE setScriptValue)
public:
    // The control's mirror, made and bound both ways at the first lookup; null for a widget that
    // is none of the four inputs.
    static JSInput* mirrorOf(QWidget* control);
    // The mirror the control already has, if any.
    static JSInput* of(QWidget* control);

    // The value scripts read and write.
    QString value() const;
    void setValue(const QString& text);

    Q_INVOKABLE void setAttrValidateEnable(const QJSValue& enable = QJSValue());
    Q_INVOKABLE void setOnEditListener(const QJSValue& name = QJSValue());
    Q_INVOKABLE void setOnEditFinishedListener(const QJSValue& name = QJSValue());
    Q_INVOKABLE void setOnFocusChangeListener(const QJSValue& name = QJSValue());
    Q_INVOKABLE void setOnScanBeforeValidateListener(const QJSValue& name = QJSValue());
    Q_INVOKABLE void setOnScanListener(const QJSValue& name = QJSValue());

    // The callbacks of the input side; the listener results they answer follow the script
    // result rule.
    void setEditingCharValue(const QString& text) { editingCharValue = text; }
    void jsInputEditingCallBack();
    void jsInputEditFinishedCallBack();
    void JSInputFocusChangeListener(bool focused);
    bool jsScanBeforeValidateCallBackMeyhod(QWidget* control, const QString& value,
                                            const QString& barcodeType);
    bool jsScanCallBackMeyhod(QWidget* control, const QString& value, const QString& barcodeType);

    QPointer<QWidget> control;
    QString inputEditingMethod;
    QString inputEditFinishedMethod;
    QString inputFocusChangeListener;
    QString jsScanBeforeValidateMethodName;
    QString jsScanMethodName;
    QString editingCharValue;
    // The end-of-editing check of the input runs only while this is set.
    bool inputValidate = true;

private:
    explicit JSInput(QWidget* control);
    QJSValue scriptValue() const;
    void setScriptValue(const QJSValue& text);
    // Clears the flag that a scan-icon tap sets; true when it was set, and no listener runs then.
    static bool swallowedByScanIcon();
    bool callScanListener(const QString& listener, QWidget* control, const QString& value,
                          const QString& barcodeType);
};
