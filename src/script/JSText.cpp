/*
 * Carries a script's reads and writes of a page text to the label and its entity. Reads come from
 * the entity; writes hand the stored field and a function that updates the label to MirrorSteps or
 * MirrorColour. A mirror without a label ignores writes and reads as undefined, except for
 * visible.
 */
#include "script/JSText.h"

#include "controls/Text.h"
#include "pagelink/TextEntity.h"
#include "script/JSExecute.h"
#include "script/MirrorSteps.h"
#include "script/ScriptMirrors.h"

#include <QJSEngine>

JSText::JSText(const QJSValue&) {}

JSText* JSText::bindTo(Text* label) {
    if (!label)
        return nullptr;
    auto* mirror = new JSText();
    // The label deletes the mirror as its child, and CppOwnership keeps the garbage collector from
    // deleting it a second time.
    mirror->setParent(label);
    QJSEngine::setObjectOwnership(mirror, QJSEngine::CppOwnership);
    mirror->textUI = label;
    label->jsText = mirror;
    return mirror;
}

QJSValue JSText::value() const {
    return textUI ? QJSValue(textUI->textEntity->value) : QJSValue();
}

void JSText::setValue(const QJSValue& text) {
    if (!textUI)
        return;
    MirrorSteps::writeTitle(textUI->textEntity->value, textUI->textEntity->width, textUI,
                            textUI->fontPoints(), JSExecute::textOf(text),
                            [label = textUI.data()](const QString& shown) { label->setText(shown); });
}

QJSValue JSText::visible() const {
    // The entity stores 0 for a visible text. A mirror without a label also answers true.
    return !textUI || textUI->textEntity->visible == 0;
}

void JSText::setVisible(const QJSValue& shown) {
    // The script's truth rules apply: 0, null and undefined hide the label, while the text "false"
    // shows it because it is not empty.
    if (textUI)
        MirrorSteps::writeVisible(textUI->textEntity->visible, textUI, shown.toBool());
}

QJSValue JSText::bgcolor() const {
    return textUI ? MirrorColour::read(textUI->textEntity->bgColor) : QJSValue();
}

void JSText::setBgcolor(const QJSValue& number) {
    if (!textUI)
        return;
    bgcolor_.write(number, textUI->textEntity->bgColor, textUI,
                   [label = textUI.data()](const QColor& colour) { label->setBackgroundColor(colour); });
}

QJSValue JSText::fgcolor() const {
    return textUI ? MirrorColour::read(textUI->textEntity->fgColor) : QJSValue();
}

void JSText::setFgcolor(const QJSValue& number) {
    if (!textUI)
        return;
    fgcolor_.write(number, textUI->textEntity->fgColor, textUI,
                   [label = textUI.data()](const QColor& colour) { label->setTextColor(colour); });
}
