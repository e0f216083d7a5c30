#pragma once

#include "script/MirrorColour.h"

#include <QJSValue>
#include <QObject>
#include <QPointer>

#include <memory>

struct InputEntity;

// The script mirror of a page input: a one-line input, a multi-line input, a camera input or a
// file input. The control keeps the first mirror made for it; the mirror holds the control weakly
// and acts as unbound once the control is gone.
class JSInput : public QObject {
    Q_OBJECT
    Q_PROPERTY(QJSValue value READ scriptValue WRITE setScriptValue)
    Q_PROPERTY(QJSValue text READ scriptValue WRITE setScriptValue)
    Q_PROPERTY(QJSValue disable READ disable WRITE setDisable)
    Q_PROPERTY(QJSValue visible READ visible WRITE setVisible)
    Q_PROPERTY(QJSValue fgcolor READ fgcolor WRITE setFgcolor)
    Q_PROPERTY(QJSValue bgcolor READ bgcolor WRITE setBgcolor)
    Q_PROPERTY(QJSValue focus READ focus WRITE setFocus)
    Q_PROPERTY(int autoBadHint MEMBER autoBadHint)
public:
    // The control's mirror, made and bound both ways at the first lookup; null for a widget that
    // is none of the four inputs.
    static JSInput* mirrorOf(QWidget* control);
    // The mirror the control already has, if any.
    static JSInput* of(QWidget* control);
    // The entity of any of the four inputs; nothing for another widget.
    static std::shared_ptr<InputEntity> entityOf(QWidget* control);

    // The value scripts read and write.
    QString value() const;
    void setValue(const QString& text);

    // The one-line input, or the multi-line input's text view, takes the keyboard after the call.
    Q_INVOKABLE void requestFocus();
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
    // Stored for scripts; nothing else reads it.
    int autoBadHint = 0;

private:
    explicit JSInput(QWidget* control);
    QJSValue scriptValue() const;
    void setScriptValue(const QJSValue& text);
    QJSValue disable() const;
    void setDisable(const QJSValue& disabled);
    QJSValue visible() const;
    void setVisible(const QJSValue& shown);
    QJSValue fgcolor() const;
    void setFgcolor(const QJSValue& number);
    QJSValue bgcolor() const;
    void setBgcolor(const QJSValue& number);
    QJSValue focus() const;
    void setFocus(const QJSValue& focused);
    // Clears the flag that a scan-icon tap sets; true when it was set, and no listener runs then.
    static bool swallowedByScanIcon();
    bool callScanListener(const QString& listener, QWidget* control, const QString& value,
                          const QString& barcodeType);

    MirrorColour fgcolor_;
    MirrorColour bgcolor_;
};
