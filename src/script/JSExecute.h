#pragma once

#include "core/DialogPageFlag.h"
#include "core/ProcessInstance.h"
#include "script/ScriptMemoryAccount.h"
#include "script/ScriptWatchdog.h"

#include <QJSValue>
#include <QObject>
#include <QString>
#include <QVariantList>

#include <atomic>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

class QJSEngine;
class TarvoJSPage;

// The process-wide script engine holder: one engine for the main page's script and one for the
// dialog page's, each replaced by a fresh one at every load of its kind; one whose script keeps more
// memory than a page's script may is dropped until then. All script work runs on the main thread;
// a call from another thread runs there and waits for its result.
class JSExecute {
public:
    static JSExecute* getInstence();
    ~JSExecute();
    JSExecute(const JSExecute&) = delete;
    JSExecute& operator=(const JSExecute&) = delete;

    // Set while a dialog page runs; Globe::getInstall() consults it on every call. A new script
    // runner starts with it clear, and so does the process once the runner goes.
    std::atomic<bool>& dialogBOOL = dialogPageRuns;

    // Reads the script at the path and loads it into a fresh engine of the current kind.
    bool getJSContextWithFileName(const QString& path);
    // False only for an empty text; errors of the script itself are reported and loading goes on.
    bool loadJSFileConten(const QString& text, bool isDialog);
    // Calls the global function of the current kind's engine with the arguments (a QObject* becomes
    // its script object). Nothing when no engine of that kind exists yet.
    std::optional<QJSValue> executeJSMethod(const QString& name, const QVariantList& param = {});
    // Ends the running script function: the request it made is queued, nothing after it runs.
    void TerminateTheJSProcess();

    // The one page object, made at the first load.
    TarvoJSPage* jsPage() const { return jsPage_.get(); }
    // The engine running a script now, for wrapping objects handed back to it; null between calls.
    QJSEngine* runningEngine() const { return running_; }
    // Runs the work at once when no script call is running; otherwise on the run loop's turn after
    // the calls have ended, so that no value a call handed back outlives its engine.
    void afterCalls(std::function<void()> work);
    bool isCalling() const { return depth_ > 0; }
    // How long one outermost script call may run before it is interrupted.
    void setCallTimeLimit(int milliseconds) { callLimits_.milliseconds = milliseconds; }
    // How far a page's script, over all its calls, may grow the terminal before it is interrupted.
    void setMemoryLimit(qint64 bytes) { callLimits_.growthBytes = bytes; }

    // The script result rule: undefined or true goes on; anything else, or no result, stops.
    static bool goesOn(const std::optional<QJSValue>& result);
    // A script value as text, the way the script sees it: undefined, null, numbers as decimals.
    static QString textOf(const QJSValue& value);
    static const QString terminateMarker;

private:
    friend class ProcessInstance<JSExecute>;
    JSExecute();

    class Running;
    // An engine and a value of its own that lives as long as it: the engine's value storage then
    // never empties, and is not handed back to the system and asked for again at every call.
    struct Context {
        explicit Context(std::unique_ptr<QJSEngine> made);
        std::unique_ptr<QJSEngine> engine;
        QJSValue kept;
        ScriptMemoryAccount memory;
    };
    QJSEngine* currentEngine() const;
    // The main or dialog slot holding the engine; null for a retired one.
    std::unique_ptr<Context>* slotOf(const QJSEngine* engine);
    void registerGlobals(QJSEngine& engine);
    QJSValue call(QJSEngine& engine, const QString& name, const QVariantList& param);
    void report(const QString& text, const QString& name, bool load);
    // The alert text of a call the watchdog interrupted; empty when it did not.
    QString stoppedText() const;
    static QString stopText(ScriptWatchdog::Stop stop);
    // Arms the watchdog for an outermost call, with what the engine's script may still grow.
    void watch(QJSEngine& engine);
    // After the outermost call into the engine: settles what its script keeps.
    void callsEnded(const QJSEngine& engine, const QString& name, bool load);
    // Settles what the script of the slot keeps after a call; drops the script that keeps too much.
    void settleMemory(std::unique_ptr<Context>& slot, const ScriptWatchdog::Outcome& outcome,
                      const QString& name, bool load);
    void runAfterCalls();

    std::unique_ptr<Context> jsContext_;
    std::unique_ptr<Context> subJsContext_;
    // Engines replaced while a call into them still ran; gone once the calls end.
    std::vector<std::unique_ptr<Context>> retired_;
    std::unique_ptr<TarvoJSPage> jsPage_;
    QJSEngine* running_ = nullptr;
    int depth_ = 0;
    std::vector<std::function<void()>> afterCalls_;
    // The time one call may run; the growth all calls of a page's script may come to.
    ScriptWatchdog::Limits callLimits_;
    ScriptWatchdog watchdog_;
    // Work queued for after the calls is dropped with the holder.
    QObject lifetime_;
};
