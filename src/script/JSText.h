#pragma once

#include "script/MirrorColour.h"

#include <QJSValue>
#include <QObject>
#include <QPointer>

class Text;

// The script mirror of a page text, also made by the script constructor Text, bound to no label.
// Every lookup makes a new mirror, which the label keeps in place of the one before.
class JSText : public QObject {
    Q_OBJECT
    Q_PROPERTY(QJSValue value READ value WRITE setValue)
    Q_PROPERTY(QJSValue text READ value WRITE setValue)
    Q_PROPERTY(QJSValue visible READ visible WRITE setVisible)
    Q_PROPERTY(QJSValue bgcolor READ bgcolor WRITE setBgcolor)
    Q_PROPERTY(QJSValue fgcolor READ fgcolor WRITE setFgcolor)
public:
    // The constructor of scripts: its argument is not used.
    Q_INVOKABLE explicit JSText(const QJSValue& ignored = QJSValue());
    // A new mirror, bound both ways.
    static JSText* bindTo(Text* label);

    QPointer<Text> textUI;

private:
    QJSValue value() const;
    void setValue(const QJSValue& text);
    QJSValue visible() const;
    void setVisible(const QJSValue& shown);
    QJSValue bgcolor() const;
    void setBgcolor(const QJSValue& number);
    QJSValue fgcolor() const;
    void setFgcolor(const QJSValue& number);

    MirrorColour bgcolor_;
    MirrorColour fgcolor_;
};
