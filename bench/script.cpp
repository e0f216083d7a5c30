#include "WidgetBenchMain.h"
#include "controls/Button.h"
#include "pagelink/ButtonEntity.h"
#include "script/JSButton.h"
#include "script/JSExecute.h"

#include <QApplication>

#include <benchmark/benchmark.h>

namespace {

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

} // namespace

BENCHMARK(BM_LoadScript)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);
BENCHMARK(BM_ListenerCall)->Unit(benchmark::kMicrosecond)->Repetitions(5)->ReportAggregatesOnly(true);

int main(int argc, char** argv) {
    // A script engine keeps its objects in memory the leak checker does not scan: it goes first.
    return runWidgetBenchmarks(argc, argv, [] { ProcessInstance<JSExecute>::restart(); });
}
