#pragma once

#include <QJSValue>
#include <QObject>
#include <QVariant>

#include <functional>

// What the script mirrors share: who owns them, how they reach a script, and how their view
// changes wait until the script call that asked for them has returned.
namespace ScriptMirrors {

// The object as a value of the engine running the script; undefined for none.
QJSValue toScript(QObject* object);
// An object made for the running script alone: the engine frees it once no script holds it.
QJSValue handOver(QObject* object);
// The object as an argument of a listener call.
QVariant argument(QObject* object);
// Runs the change on the main thread once the running script call has returned; nothing when
// guard is gone by then.
void later(QObject* guard, std::function<void()> change);
// An option's check as a script writes it: true, or the number 1.
bool checked(const QJSValue& value);

} // namespace ScriptMirrors
