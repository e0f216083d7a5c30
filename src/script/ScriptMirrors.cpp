/*
 * Passes objects to the engine of the running script and defers view changes through runOnMain
 * behind a weak guard.
 */
#include "script/ScriptMirrors.h"

#include "core/MainThread.h"
#include "script/JSExecute.h"

#include <QJSEngine>
#include <QPointer>

namespace ScriptMirrors {

QJSValue toScript(QObject* object) {
    QJSEngine* engine = JSExecute::getInstence()->runningEngine();
    return object && engine ? engine->newQObject(object) : QJSValue();
}

QJSValue handOver(QObject* object) {
    QJSEngine* engine = JSExecute::getInstence()->runningEngine();
    if (!engine) {
        // Without an engine nobody would own the object, so it is freed here; callers must not use
        // it after handing it over.
        delete object;
        return QJSValue();
    }
    QJSEngine::setObjectOwnership(object, QJSEngine::JavaScriptOwnership);
    return engine->newQObject(object);
}

QVariant argument(QObject* object) {
    return QVariant::fromValue(object);
}

void later(QObject* guard, std::function<void()> change) {
    runOnMain([guard = QPointer<QObject>(guard), change = std::move(change)] {
        if (guard)
            change();
    });
}

bool checked(const QJSValue& value) {
    // Other values go through toNumber, so the text "1" counts as checked and undefined, being
    // NaN, does not.
    return value.isBool() ? value.toBool() : value.toNumber() == 1;
}

} // namespace ScriptMirrors
