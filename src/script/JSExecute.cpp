/*
 * Loads page scripts and calls their functions. There is one engine slot for the page and one for
 * a dialog; loading fills a slot with a fresh engine, and dialogBOOL picks the slot that calls
 * use. A Running object brackets each load and call, and the outermost one arms the watchdog and,
 * at its end, settles the engine's memory account. An engine replaced or dropped while calls run
 * waits in retired_ and is freed from the event loop, just before the work queued by afterCalls().
 * Function calls from other threads are carried out on the main thread.
 */
#include "script/JSExecute.h"

#include "controls/AlertPanel.h"
#include "core/Globe.h"
#include "core/Logging.h"
#include "core/MainThread.h"
#include "core/ProcessMemory.h"
#include "core/Tools.h"
#include "script/JSCameraScanner.h"
#include "script/JSGps.h"
#include "script/JSHardCtrl.h"
#include "script/JSOption.h"
#include "script/JSRfidReadWrite.h"
#include "script/JSSQLUtil.h"
#include "script/JSText.h"
#include "script/JSThread.h"
#include "script/JSUtils.h"
#include "script/LoadJSFile.h"
#include "script/TarvoJSPage.h"

#include <QJSEngine>
#include <QJSManagedValue>
#include <QTimer>

#include <utility>

// This is both the message thrown into the script and the sign by which report() knows a
// deliberate stop, so ordinary error texts must not contain it.
const QString JSExecute::terminateMarker = QStringLiteral("TerminateTheJSProcess终止JS进程");

namespace {

// The globals every fresh engine gets, in this order.
struct ScriptGlobal {
    const char* name;
    QJSValue (*make)(QJSEngine& engine, TarvoJSPage* page);
};

// The page argument is unused; it is there so that the template fits the make pointer.
template <typename T> QJSValue constructorOf(QJSEngine& engine, TarvoJSPage*) {
    return engine.newQMetaObject<T>();
}

const ScriptGlobal kGlobals[] = {
    {"page", [](QJSEngine& engine, TarvoJSPage* page) { return engine.newQObject(page); }},
    {"CameraScanner", constructorOf<JSCameraScanner>},
    {"Option", constructorOf<JSOption>},
    {"JSUtils", constructorOf<JSUtils>},
    {"RFIDReadWrite", constructorOf<JSRfidReadWrite>},
    {"SQLUtil", constructorOf<JSSQLUtil>},
    {"HardCtrl", constructorOf<JSHardCtrl>},
    {"Gps", constructorOf<JSGps>},
    {"Text", constructorOf<JSText>},
    {"JSThread", constructorOf<JSThread>},
};

QJSValue toScript(QJSEngine& engine, const QVariant& value) {
    // The flag is also set for pointers to QObject subclasses, so mirrors and option objects reach
    // the script as live objects.
    if (value.metaType().flags().testFlag(QMetaType::PointerToQObject))
        return engine.newQObject(value.value<QObject*>());
    return engine.toScriptValue(value);
}

// A result that another thread may read: no longer tied to the engine.
QJSValue detached(const QJSValue& value) {
    // Undefined, booleans and numbers keep their kind; the rest becomes text, so an array [1, 2]
    // arrives as "1,2" and null as "null".
    if (value.isUndefined())
        return QJSValue();
    if (value.isBool())
        return QJSValue(value.toBool());
    if (value.isNumber())
        return QJSValue(value.toNumber());
    return QJSValue(value.toString());
}

// Collects the engine's garbage; answers how far the process shrank by it. Memory freed before is
// handed back first, so that only the script's garbage counts.
qint64 collectGarbage(QJSEngine& engine) {
    ProcessMemory::returnFreed();
    const qint64 before = ProcessMemory::usedBytes();
    engine.collectGarbage();
    ProcessMemory::returnFreed();
    // The figures are for the whole process, so the result can be negative if it grew in the
    // meantime.
    return before - ProcessMemory::usedBytes();
}

} // namespace

// Marks a call into an engine: the engine stays alive, and the watchdog watches the outermost call.
class JSExecute::Running {
public:
    // A call of the named function, or the load of a script.
    Running(JSExecute& holder, QJSEngine& engine, const QString& name, bool load)
        : holder_(holder), engine_(engine), previous_(holder.running_), name_(name), load_(load) {
        if (holder_.depth_++ == 0)
            holder_.watch(engine);
        // Calls can nest across the two engines, so the engine running before is kept in previous_
        // and put back at the end.
        holder_.running_ = &engine;
    }
    ~Running() {
        holder_.running_ = previous_;
        if (--holder_.depth_ == 0)
            holder_.callsEnded(engine_, name_, load_);
    }
    Running(const Running&) = delete;
    Running& operator=(const Running&) = delete;

private:
    JSExecute& holder_;
    // A plain reference is enough, because an engine replaced or dropped during a call is parked
    // in retired_ and not destroyed.
    QJSEngine& engine_;
    QJSEngine* previous_;
    const QString name_;
    const bool load_;
};

// The parameter is already empty when kept is initialised, so kept reads the engine member, which
// has to be declared before it.
JSExecute::Context::Context(std::unique_ptr<QJSEngine> made)
    : engine(std::move(made)), kept(engine->globalObject()) {}

JSExecute::JSExecute() {
    dialogBOOL = false;
}

JSExecute::~JSExecute() {
    dialogBOOL = false;
}

JSExecute* JSExecute::getInstence() {
    return ProcessInstance<JSExecute>::get();
}

bool JSExecute::getJSContextWithFileName(const QString& path) {
    qCInfo(lcScript) << "loading the script" << path;
    // A file that cannot be read becomes an empty text, which loadJSFileConten() refuses with
    // false.
    return loadJSFileConten(LoadJSFile::getInstance()->loadJSFileWithFileName(path).value_or(QString()),
                            dialogBOOL);
}

bool JSExecute::loadJSFileConten(const QString& text, bool isDialog) {
    if (text.isEmpty()) {
        qCWarning(lcScript) << "the script is empty or unreadable";
        return false;
    }
    // The page object is made once and shared by the engines of both slots, so it survives a
    // reload.
    if (!jsPage_)
        jsPage_ = std::make_unique<TarvoJSPage>();
    std::unique_ptr<Context>& slot = isDialog ? subJsContext_ : jsContext_;
    // During a call, the old engine may be the very one whose script asked for this load, so it is
    // parked. With no call running, the assignment below destroys it.
    if (slot && depth_ > 0)
        retired_.push_back(std::move(slot));
    slot = std::make_unique<Context>(std::make_unique<QJSEngine>());
    QJSEngine& engine = *slot->engine;
    registerGlobals(engine);
    // The slot must be filled by now, since watch() finds the memory account through it. The call
    // of onload below nests inside this object, so the load and onload share one watch.
    Running running(*this, engine, QString(), true);
    QStringList thrown;
    // An uncaught exception also comes back as the result; the filled trace is what tells it from
    // a script that merely ends in an error object.
    const QJSValue result = engine.evaluate(text, QString(), 1, &thrown);
    const QString stopped = stoppedText();
    if (!thrown.isEmpty() || !stopped.isEmpty())
        report(stopped.isEmpty() ? textOf(result) : stopped, QString(), true);
    // onload is optional, and call() would report a missing function as an error, hence the test.
    // A script that threw still gets its onload, one stopped by the watchdog does not.
    if (stopped.isEmpty() && !engine.globalObject().property(QStringLiteral("onload")).isUndefined())
        call(engine, QStringLiteral("onload"), {});
    // True says that a script was loaded, even if it threw or was stopped.
    return true;
}

void JSExecute::registerGlobals(QJSEngine& engine) {
    for (const ScriptGlobal& global : kGlobals)
        engine.globalObject().setProperty(QString::fromLatin1(global.name),
                                          global.make(engine, jsPage_.get()));
}

std::optional<QJSValue> JSExecute::executeJSMethod(const QString& name, const QVariantList& param) {
    if (!isMainThread()) {
        std::optional<QJSValue> result;
        // The inner call runs on the main thread and so passes the thread test. This thread waits,
        // which is why the lambda may use its locals by reference.
        runOnMainAndWait([&] {
            if (const std::optional<QJSValue> answer = executeJSMethod(name, param))
                result = detached(*answer);
        });
        return result;
    }
    QJSEngine* engine = currentEngine();
    // No value means that no script is loaded; a missing function gives undefined instead.
    if (!engine)
        return std::nullopt;
    return call(*engine, name, param);
}

QJSValue JSExecute::call(QJSEngine& engine, const QString& name, const QVariantList& param) {
    Running running(*this, engine, name, false);
    QJSManagedValue function(engine.globalObject().property(name), &engine);
    if (!function.isFunction()) {
        report(QStringLiteral("TypeError: %1 is not a function").arg(name), name, false);
        return QJSValue();
    }
    QJSValueList arguments;
    arguments.reserve(param.size());
    for (const QVariant& value : param)
        arguments.append(toScript(engine, value));
    const QJSValue result = function.call(arguments);
    // catchError() also clears the exception, which would otherwise still be pending in the
    // engine.
    if (engine.hasError())
        report(textOf(engine.catchError()), name, false);
    else if (const QString stopped = stoppedText(); !stopped.isEmpty())
        report(stopped, name, false);
    return result;
}

void JSExecute::TerminateTheJSProcess() {
    if (running_)
        running_->throwError(terminateMarker);
}

std::unique_ptr<JSExecute::Context>* JSExecute::slotOf(const QJSEngine* engine) {
    // An engine that is in neither slot any more, such as a retired one, gives null, so callers
    // test the answer.
    for (std::unique_ptr<Context>* slot : {&jsContext_, &subJsContext_})
        if (*slot && (*slot)->engine.get() == engine)
            return slot;
    return nullptr;
}

QJSEngine* JSExecute::currentEngine() const {
    const std::unique_ptr<Context>& context = dialogBOOL ? subJsContext_ : jsContext_;
    return context ? context->engine.get() : nullptr;
}

void JSExecute::report(const QString& text, const QString& name, bool load) {
    if (load)
        qCWarning(lcScript) << "script error while loading:" << text;
    else
        qCWarning(lcScript) << "script error in" << name << ":" << text;
    // Deliberate stops and failures in onScan are logged but raise no alert. A load passes an
    // empty name and is shown unless it carries the marker.
    if (text.contains(terminateMarker) || (!load && name == QLatin1String("onScan")))
        return;
    const QString title = Tools::getLocalizedString(load ? QStringLiteral("js_file_loadFailed_title")
                                                         : QStringLiteral("js_method_executeFailed_title"));
    // A failed call shows the function's name after the error, as in "TypeError: save is not a
    // function,save".
    auto* alert = new AlertPanel(title, load ? text : text + QLatin1Char(',') + name);
    alert->addAction(Tools::getLocalizedString(QStringLiteral("js_alert_sureButton")), [] {});
    alert->present(qobject_cast<QWidget*>(Globe::getInstall()->viewController.get().data()));
}

void JSExecute::afterCalls(std::function<void()> work) {
    // Outside a call the work runs before this returns; otherwise it waits for the outermost call
    // to end and runs from the event loop in the order queued.
    if (depth_ == 0)
        return work();
    afterCalls_.push_back(std::move(work));
}

QString JSExecute::stoppedText() const {
    return stopText(watchdog_.stop());
}

QString JSExecute::stopText(ScriptWatchdog::Stop stop) {
    switch (stop) {
    case ScriptWatchdog::Stop::Time:
        return QStringLiteral("Error: the script ran too long and was stopped");
    case ScriptWatchdog::Stop::Memory:
        return QStringLiteral("Error: the script used too much memory and was stopped");
    case ScriptWatchdog::Stop::None:
        break;
    }
    return QString();
}

void JSExecute::watch(QJSEngine& engine) {
    ScriptWatchdog::Limits limits = callLimits_;
    // An engine in a slot gets its memory limit from its own account, so what it already holds can
    // count; without a slot the plain limits apply.
    if (const std::unique_ptr<Context>* slot = slotOf(&engine))
        limits.growthBytes = (*slot)->memory.allowance(callLimits_.growthBytes);
    watchdog_.arm(&engine, limits);
}

void JSExecute::callsEnded(const QJSEngine& engine, const QString& name, bool load) {
    // The watchdog is disarmed before the flags are cleared, so that it cannot set them again.
    // Both engines are cleared because nested calls may have used either, and an engine left
    // interrupted would abort whatever it runs next.
    const ScriptWatchdog::Outcome outcome = watchdog_.disarm();
    for (const std::unique_ptr<Context>* context : {&jsContext_, &subJsContext_})
        if (*context)
            (*context)->engine->setInterrupted(false);
    if (std::unique_ptr<Context>* slot = slotOf(&engine))
        settleMemory(*slot, outcome, name, load);
    // Code further up the stack may still be reading values of the call that just ended, so the
    // clean-up waits for the event loop.
    if (!retired_.empty() || !afterCalls_.empty())
        QTimer::singleShot(0, &lifetime_, [this] { runAfterCalls(); });
}

void JSExecute::settleMemory(std::unique_ptr<Context>& slot, const ScriptWatchdog::Outcome& outcome,
                             const QString& name, bool load) {
    ScriptMemoryAccount& memory = slot->memory;
    const qint64 bound = callLimits_.growthBytes;
    // Read before add() counts this call's growth, so that the call's own share can be told apart
    // below.
    const qint64 heldBefore = memory.heldBytes();
    const bool stopped = outcome.stop == ScriptWatchdog::Stop::Memory;
    if (memory.add(outcome.grownBytes, bound) || stopped)
        memory.collected(collectGarbage(*slot->engine));
    // A stopped call that kept most of what it could still grow leaves a script that every later
    // call would stop again.
    const bool keptMostOfWhatWasLeft = stopped && memory.heldBytes() - heldBefore > (bound - heldBefore) / 2;
    // Say the bound is 100 MB and 60 were held before, leaving 40. A stopped call after which 85
    // are held kept 25, more than half of 40, and the script is dropped though under the bound;
    // with 75 held it would stay.
    if (memory.heldBytes() <= bound && !keptMostOfWhatWasLeft)
        return;
    // Dropping empties the slot, so executeJSMethod() finds no engine there until a load fills it
    // again.
    qCWarning(lcScript) << "the page's script keeps" << memory.heldBytes() / (1 << 20)
                        << "MB; it is dropped until the next script loads";
    // A memory stop has already been reported by the load or call itself, so a drop without one is
    // what remains to report.
    if (!stopped)
        report(stopText(ScriptWatchdog::Stop::Memory), name, load);
    // Values the call handed back may still be read; the engine goes once the calls have ended.
    retired_.push_back(std::move(slot));
}

void JSExecute::runAfterCalls() {
    // A new call may be in progress when the timer fires. Nothing is lost by leaving, because the
    // end of that call sets the timer again while either list has entries.
    if (depth_ > 0)
        return;
    retired_.clear();
    std::vector<std::function<void()>> work;
    // Jobs may queue further work while they run, so the loop goes over a list of its own and the
    // new work lands in the emptied member.
    work.swap(afterCalls_);
    for (const std::function<void()>& job : work)
        job();
}

bool JSExecute::goesOn(const std::optional<QJSValue>& result) {
    // A listener that returns nothing lets the action go on, as does a true value; false, 0, null
    // or an empty text stops it, and so does having no script loaded.
    return result && (result->toString() == QLatin1String("undefined") || result->toBool());
}

QString JSExecute::textOf(const QJSValue& value) {
    return value.toString();
}
