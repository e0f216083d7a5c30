#include "PeakMemory.h"
#include "WidgetBenchMain.h"
#include "controls/AlertPanel.h"
#include "controls/Button.h"
#include "core/ProcessMemory.h"
#include "pagelink/ButtonEntity.h"
#include "script/JSButton.h"
#include "script/JSExecute.h"
#include "script/TarvoJSPage.h"

#include <QApplication>

#include <benchmark/benchmark.h>

namespace {

// The alerts of interrupted calls.
void deleteAlerts() {
    for (QWidget* widget : QApplication::topLevelWidgets())
        if (qobject_cast<AlertPanel*>(widget))
            delete widget;
}

// About 20 KB of page script: many small functions and an onload that calls a few of them.
QString pageScript() {
    QString script;
    for (int i = 0; script.size() < 20 * 1024; ++i)
        script += QStringLiteral("function check%1(value) {\n"
                                 "    var parts = String(value).split(',');\n"
                                 "    for (var j = 0; j < parts.length; ++j)\n"
                                 "        if (parts[j].length > %1) return false;\n"
                                 "    return page.getSession('limit%1') !== 'off';\n"
                                 "}\n")
                      .arg(i);
    script += QStringLiteral("function onload() {\n"
                             "    for (var i = 0; i < 20; ++i) globalThis['check' + i]('a,bb,ccc');\n"
                             "    page.putSession('loaded', 'yes');\n"
                             "}\n");
    return script;
}

void BM_LoadScript(benchmark::State& state) {
    const QString script = pageScript();
    JSExecute* holder = JSExecute::getInstence();
    for (auto _ : state)
        if (!holder->loadJSFileConten(script, false))
            state.SkipWithError("the script did not load");
    state.SetBytesProcessed(int64_t(state.iterations()) * script.size());
}

void BM_ListenerCall(benchmark::State& state) {
    JSExecute* holder = JSExecute::getInstence();
    holder->loadJSFileConten(
        QStringLiteral("function pressed(button, text) { return button !== null && text.length > 0; }"),
        false);
    auto entity = std::make_shared<ButtonEntity>();
    Button button(entity);
    const QVariantList arguments{QVariant::fromValue<QObject*>(JSButton::mirrorOf(&button)),
                                 QStringLiteral("12")};
    const QString name = QStringLiteral("pressed");
    for (auto _ : state)
        if (!JSExecute::goesOn(holder->executeJSMethod(name, arguments)))
            state.SkipWithError("the listener did not answer");
}

// A call that piles up texts until the memory bound interrupts it: the process's size before the
// call, its peak during it and its size once the call has ended, in megabytes.
void BM_MemoryBoundedCall(benchmark::State& state) {
    JSExecute* holder = JSExecute::getInstence();
    holder->loadJSFileConten(QStringLiteral("function pile() { var kept = []; "
                                            "for (;;) kept.push('x'.repeat(1 << 20) + kept.length); }"),
                             false);
    const QString name = QStringLiteral("pile");
    const double megabyte = 1 << 20;
    double before = 0;
    double peak = 0;
    double after = 0;
    for (auto _ : state) {
        before = ProcessMemory::residentBytes() / megabyte;
        PeakMemory::reset();
        holder->executeJSMethod(name, {});
        peak = PeakMemory::sinceResetMegabytes();
        state.PauseTiming();
        deleteAlerts();
        after = ProcessMemory::residentBytes() / megabyte;
        state.ResumeTiming();
    }
    state.counters["before_MB"] = before;
    state.counters["peak_MB"] = peak;
    state.counters["after_MB"] = after;
}

// A page whose onload and eleven queued functions each keep about 100 MB in a global: the page's
// script as a whole is stopped at the bound. The process's peak (target under 600 MB) and how many
// of the twelve calls ran to their end.
void BM_PageScriptKeepsOverItsCalls(benchmark::State& state) {
    JSExecute* holder = JSExecute::getInstence();
    const QString script = QStringLiteral(
        "var kept = [];"
        "function keep() { for (var i = 0; i < 50; ++i) kept.push('x'.repeat(1 << 20) + i);"
        " page.putSession('kept', String(kept.length / 50)); }"
        "function onload() { keep(); var worker = new JSThread(); for (var n = 0; n < 11; ++n) "
        "worker.execute('keep'); }");
    double peak = 0;
    double calls = 0;
    for (auto _ : state) {
        PeakMemory::reset();
        holder->loadJSFileConten(script, false);
        // The queued functions run one a turn.
        for (int turn = 0; turn < 50; ++turn)
            QCoreApplication::processEvents();
        peak = PeakMemory::sinceResetMegabytes();
        state.PauseTiming();
        calls = holder->jsPage()->sessionDic.value(QStringLiteral("kept")).toDouble();
        deleteAlerts();
        state.ResumeTiming();
    }
    state.counters["peak_MB"] = peak;
    state.counters["calls_ended"] = calls;
}

} // namespace

BENCHMARK(BM_MemoryBoundedCall)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_PageScriptKeepsOverItsCalls)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_LoadScript)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);
BENCHMARK(BM_ListenerCall)->Unit(benchmark::kMicrosecond)->Repetitions(5)->ReportAggregatesOnly(true);

int main(int argc, char** argv) {
    // A script engine keeps its objects in memory the leak checker does not scan: it goes first.
    return runWidgetBenchmarks(argc, argv, [] { ProcessInstance<JSExecute>::restart(); });
}
