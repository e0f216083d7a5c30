/*
 * Lets a page script read and change a button through properties. Getters read the button's
 * entity, which is also the first thing the setters change; the widget is repainted or updated to
 * match. Work that must not happen inside the running script, such as a request or enabling the
 * widget, is handed to ScriptMirrors::later. The button may vanish while a script still holds the
 * mirror, so the getters and setters test the weak pointer first.
 */
#include "script/JSButton.h"

#include "controls/Button.h"
#include "core/Logging.h"
#include "core/Tools.h"
#include "pagelink/ButtonEntity.h"
#include "script/JSExecute.h"
#include "script/MirrorSteps.h"
#include "script/PageScriptHost.h"
#include "script/ScriptMirrors.h"
#include "script/TarvoJSPage.h"

#include <QJSEngine>

JSButton::JSButton(Button* control) : QObject(control), button(control) {
    // The button is the parent and deletes the mirror, so the script engine's garbage collector
    // must leave it alone.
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

void JSButton::request() {
    ScriptMirrors::later(button, [target = button] {
        // The host is looked up when the deferred step runs, not when the script calls; without
        // one, no request is made.
        if (PageScriptHost* host = TarvoJSPage::getViewController())
            host->jsButtonRequest(target);
    });
}

void JSButton::jsButtonClickCallBack() {
    JSExecute::getInstence()->executeJSMethod(buttonClickMethod, {ScriptMirrors::argument(this)});
}

QJSValue JSButton::value() const {
    return button ? QJSValue(button->buttonEntity->value) : QJSValue();
}

void JSButton::setValue(const QJSValue& text) {
    if (!button)
        return;
    MirrorSteps::writeTitle(button->buttonEntity->value, button->buttonEntity->width, button,
                            button->fontPoints(), JSExecute::textOf(text),
                            [target = button.data()](const QString& title) { target->setText(title); });
}

QJSValue JSButton::visible() const {
    // The entity counts the other way round: 0 means shown. A mirror whose button is gone reads as
    // visible.
    return !button || button->buttonEntity->visible == 0;
}

void JSButton::setVisible(const QJSValue& shown) {
    if (button)
        MirrorSteps::writeVisible(button->buttonEntity->visible, button, shown.toBool());
}

QJSValue JSButton::disable() const {
    return button && button->buttonEntity->disable != 0;
}

void JSButton::setDisable(const QJSValue& disabled) {
    const int wanted = disabled.toBool() ? 1 : 0;
    if (!button || button->buttonEntity->disable == wanted)
        return;
    // The entity changes at once, so a read later in the same script sees the new state, while the
    // widget follows in the deferred step.
    button->buttonEntity->disable = wanted;
    ScriptMirrors::later(button, [target = button.data(), wanted] {
        target->setEnabled(wanted == 0);
        target->update();
    });
}

QJSValue JSButton::url() const {
    return button ? QJSValue(button->buttonEntity->url) : QJSValue();
}

void JSButton::setUrl(const QJSValue& text) {
    if (!button)
        return;
    const QString url = JSExecute::textOf(text);
    // Encoding succeeds for the whole URL or not at all, so a half-encoded address is not stored.
    if (const std::optional<QString> encoded = encodedUrl(url))
        button->buttonEntity->url = *encoded;
    else
        qCWarning(lcScript) << "the page's code page cannot hold the URL" << url << "; kept"
                            << button->buttonEntity->url;
}

// "?", the keys, "=" and "&" stay; each value from "=" up to the next "&" is encoded.
std::optional<QString> JSButton::encodedUrl(const QString& url) {
    // For "p?a=x y&b=2" this keeps "p", copies "?a=", encodes "x y", then starts again at "&",
    // copies "&b=" and encodes "2". A URL without "?" comes back unchanged.
    const qsizetype query = url.indexOf(QLatin1Char('?'));
    if (query < 0)
        return url;
    QString rewritten = url.left(query);
    qsizetype at = query;
    while (at < url.size()) {
        const qsizetype equals = url.indexOf(QLatin1Char('='), at);
        if (equals < 0) {
            rewritten += url.mid(at);
            break;
        }
        rewritten += url.mid(at, equals + 1 - at);
        // The search is for "&" alone, so a further "=" inside a value belongs to that value and
        // is encoded with it.
        qsizetype end = url.indexOf(QLatin1Char('&'), equals + 1);
        if (end < 0)
            end = url.size();
        const std::optional<QString> value = Tools::encodeURL(url.mid(equals + 1, end - equals - 1));
        if (!value)
            return std::nullopt;
        rewritten += *value;
        // The next round starts on the "&" itself, which is then copied along with the key after
        // it. For the last value, at reaches the size and the loop ends.
        at = end;
    }
    return rewritten;
}

QJSValue JSButton::bgcolor() const {
    return button ? MirrorColour::read(button->buttonEntity->bgColor) : QJSValue();
}

void JSButton::setBgcolor(const QJSValue& number) {
    if (!button)
        return;
    bgcolor_.write(number, button->buttonEntity->bgColor, button, redraw());
}

QJSValue JSButton::fgcolor() const {
    return button ? MirrorColour::read(button->buttonEntity->fgColor) : QJSValue();
}

void JSButton::setFgcolor(const QJSValue& number) {
    if (!button)
        return;
    fgcolor_.write(number, button->buttonEntity->fgColor, button, redraw());
}

// The button takes its colours from the entity whenever it paints.
std::function<void(const QColor&)> JSButton::redraw() const {
    // Both colour setters test the button before calling this, since the lambda uses the pointer
    // unchecked.
    return [target = button.data()](const QColor&) { target->update(); };
}
