#pragma once

#include <QJSValue>
#include <QObject>
#include <QPointer>

class Button;

// The script mirror of a page button. The button keeps the first mirror made for it; the mirror
// holds the button weakly and acts on nothing once the button is gone.
class JSButton : public QObject {
    Q_OBJECT
public:
    // The button's mirror, made and bound both ways at the first lookup.
    static JSButton* mirrorOf(Button* button);

    Q_INVOKABLE void setOnClickListener(const QJSValue& name = QJSValue());
    // Calls the click listener with this mirror; its result is not used.
    void jsButtonClickCallBack();

    QPointer<Button> button;
    QString buttonClickMethod;

private:
    explicit JSButton(Button* button);
};
