#include "script/JSButton.h"

#include "controls/Button.h"
#include "script/JSExecute.h"

#include <QJSEngine>

JSButton::JSButton(Button* control) : QObject(control), button(control) {
    QJSEngine::setObjectOwnership(this, QJSEngine::CppOwnership);
}

JSButton* JSButton::mirrorOf(Button* button) {
    if (!button)
        return nullptr;
    if (!button->jsButton)
        button->jsButton = new JSButton(button);
    return button->jsButton;
}

void JSButton::setOnClickListener(const QJSValue& name) {
    buttonClickMethod = JSExecute::textOf(name);
}

void JSButton::jsButtonClickCallBack() {
    JSExecute::getInstence()->executeJSMethod(buttonClickMethod, {QVariant::fromValue<QObject*>(this)});
}
