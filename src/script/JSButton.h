#pragma once

#include "script/MirrorColour.h"

#include <QJSValue>
#include <QObject>
#include <QPointer>

class Button;

// The script mirror of a page button. The button keeps the first mirror made for it; the mirror
// holds the button weakly and acts on nothing once the button is gone.
class JSButton : public QObject {
    Q_OBJECT
    Q_PROPERTY(QJSValue value READ value WRITE setValue)
    Q_PROPERTY(QJSValue visible READ visible WRITE setVisible)
    Q_PROPERTY(QJSValue disable READ disable WRITE setDisable)
    Q_PROPERTY(QJSValue url READ url WRITE setUrl)
    Q_PROPERTY(QJSValue bgcolor READ bgcolor WRITE setBgcolor)
    Q_PROPERTY(QJSValue fgcolor READ fgcolor WRITE setFgcolor)
public:
    // The button's mirror, made and bound both ways at the first lookup.
    static JSButton* mirrorOf(Button* button);

    Q_INVOKABLE void setOnClickListener(const QJSValue& name = QJSValue());
    // The button's ordinary request, made by the page controller in charge after the script call.
    Q_INVOKABLE void request();
    // Calls the click listener with this mirror; its result is not used.
    void jsButtonClickCallBack();

    // The URL as the button keeps it: every value after "=" percent-encoded in the page's code
    // page. Nothing when a value does not fit the code page.
    static std::optional<QString> encodedUrl(const QString& url);

    QPointer<Button> button;
    QString buttonClickMethod;

private:
    explicit JSButton(Button* button);
    QJSValue value() const;
    void setValue(const QJSValue& text);
    QJSValue visible() const;
    void setVisible(const QJSValue& shown);
    QJSValue disable() const;
    void setDisable(const QJSValue& disabled);
    QJSValue url() const;
    void setUrl(const QJSValue& text);
    QJSValue bgcolor() const;
    void setBgcolor(const QJSValue& number);
    QJSValue fgcolor() const;
    void setFgcolor(const QJSValue& number);
    std::function<void(const QColor&)> redraw() const;

    MirrorColour bgcolor_;
    MirrorColour fgcolor_;
};
