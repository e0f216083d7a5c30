/*
 * Gives a script a handle on the page's print element. Property reads and writes go straight to
 * the element's print entity, while printing and sending wait until the script call is over. The
 * element owns the mirror through its jsPrnt callback and the mirror points back weakly, so the
 * two form no ownership cycle. The printer's code returns through that callback, which stores it
 * and then runs the listener.
 */
#include "script/JSPrint.h"

#include "devices/Print.h"
#include "pagelink/PrintEntity.h"
#include "script/JSExecute.h"
#include "script/ScriptMirrors.h"

#include <QJSEngine>
#include <QPointer>

JSPrint::JSPrint() {
    // The element's callback owns the mirror through a shared_ptr, so the garbage collector must
    // not delete it as well.
    QJSEngine::setObjectOwnership(this, QJSEngine::CppOwnership);
}

// The print element keeps its newest mirror; the one before is dropped once no call runs.
JSPrint* JSPrint::bindTo(const std::shared_ptr<Print>& print) {
    const std::shared_ptr<JSPrint> mirror(new JSPrint(), [](JSPrint* gone) { gone->deleteLater(); });
    mirror->printElement = print;
    print->jsPrnt = [mirror](int code) {
        mirror->returnCode = code;
        mirror->jsPrintCallBack();
    };
    // The raw pointer stays valid because the closure in jsPrnt still holds the mirror.
    return mirror.get();
}

void JSPrint::print(const QJSValue& listener) {
    const std::shared_ptr<Print> element = printElement.lock();
    if (!element)
        return;
    element->isJSPrint = true;
    callJSMethodName = JSExecute::textOf(listener);
    // type is read when the work runs, not here: a script that sets type to 2 right after print()
    // prints with 2.
    later([this](Print& print) { returnCode = print.jsPrintWithType(type); });
}

void JSPrint::printAndRequest() {
    later([this](Print& print) { print.jsPrintWithType(type); });
}

void JSPrint::request() {
    later([](Print& print) { print.jsRequestUrl(); });
}

void JSPrint::later(std::function<void(Print&)> work) {
    ScriptMirrors::later(this, [element = printElement, work = std::move(work)] {
        if (const std::shared_ptr<Print> print = element.lock())
            work(*print);
    });
}

void JSPrint::jsPrintCallBack() {
    if (!callJSMethodName.isEmpty())
        JSExecute::getInstence()->executeJSMethod(callJSMethodName,
                                                  {ScriptMirrors::argument(this), returnCode});
}

QJSValue JSPrint::target() const {
    const std::shared_ptr<Print> print = printElement.lock();
    return print ? QJSValue(print->printEntity->target) : QJSValue();
}

void JSPrint::setTarget(const QJSValue& text) {
    if (const std::shared_ptr<Print> print = printElement.lock())
        print->printEntity->target = JSExecute::textOf(text);
}

QJSValue JSPrint::url() const {
    const std::shared_ptr<Print> print = printElement.lock();
    return print ? QJSValue(print->printEntity->url) : QJSValue();
}

void JSPrint::setUrl(const QJSValue& text) {
    if (const std::shared_ptr<Print> print = printElement.lock())
        print->printEntity->url = JSExecute::textOf(text);
}

QJSValue JSPrint::value() const {
    const std::shared_ptr<Print> print = printElement.lock();
    // The entity keeps value as UTF-8 bytes, unlike target and url, so it is decoded here and
    // encoded in setValue.
    return print ? QJSValue(QString::fromUtf8(print->printEntity->value)) : QJSValue();
}

void JSPrint::setValue(const QJSValue& text) {
    if (const std::shared_ptr<Print> print = printElement.lock())
        print->printEntity->value = JSExecute::textOf(text).toUtf8();
}
