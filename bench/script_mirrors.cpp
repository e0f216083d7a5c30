/*
 * Times page scripts that write and read page controls through their script objects. Each
 * benchmark makes its own ScriptedPage, which posts a generated form to a controller and then
 * loads the script functions; the timed loop does nothing but call one of them. The functions
 * check their own work and answer a boolean, so a wrong result becomes a benchmark error. The form
 * and the script share the parameter names c and in0 to in49 and must change together.
 */
#include "DecodedPage.h"
#include "PageStreamBuilder.h"
#include "PhoneScreen.h"
#include "QuietViewController.h"
#include "WidgetBenchMain.h"
#include "pagelink/InputEntity.h"
#include "pagelink/PageArrivals.h"
#include "script/JSExecute.h"

#include <QApplication>

#include <benchmark/benchmark.h>

namespace {

constexpr int streamVersion = 17;
// The loops of roundTrip run to a literal 50, so a change here needs the same change in the
// script.
constexpr int inputCount = 50;

// A page of a combobox and 50 inputs as the server writes it.
PageArray formPage() {
    PageStreamBuilder builder(streamVersion);
    XMLEntity header;
    header.bitmap = 1;
    builder.header(header);
    InputEntity combobox;
    combobox.type = 6;
    combobox.param = QStringLiteral("c");
    combobox.strText = QStringLiteral("1:A;2:B");
    combobox.size = 1;
    combobox.width = 10;
    builder.add(combobox);
    for (int i = 0; i < inputCount; ++i) {
        InputEntity input;
        input.type = 1;
        input.param = QStringLiteral("in%1").arg(i);
        // Each input takes a row of its own: in0 has point_y 2 and in49 has 51.
        input.point_y = 2 + i;
        input.size = 1;
        input.width = 10;
        builder.add(input);
    }
    return decodedPage(builder.data(), streamVersion);
}

// The page on a page controller, with the script loaded.
struct ScriptedPage {
    ScriptedPage() {
        usePhoneScreen();
        Globe::getInstall()->serverByteStringVision = streamVersion;
        controller.resize(375, 667);
        controller.show();
        PageArrivals::shared().post(formPage());
        // Runs what the event loop holds so far, so that work queued by the show and the post is
        // done before a script looks up a control.
        QCoreApplication::processEvents();
        JSExecute::getInstence()->loadJSFileConten(
            QStringLiteral(
                "function fill() { var list = [];"
                "  for (var i = 0; i < 1000; ++i) {"
                "    var o = new Option(); o.key = String(i); o.value = 'Option ' + i; list.push(o); }"
                "  page.findComboboxByParam('c').options = list;"
                "  return page.findComboboxByParam('c').getSelectOption().key === '0'; }"
                "function roundTrip(n) { var ok = true;"
                "  for (var i = 0; i < 50; ++i) page.findInputByParam('in' + i).value = n + i;"
                "  for (var i = 0; i < 50; ++i) ok = ok && page.findInputByParam('in' + i).value == n + i;"
                "  return ok; }"),
            false);
    }
    QuietViewController controller;
};

// The time covers making the 1000 Option objects as well as assigning the list. The call passes
// only when the selected option read back afterwards has key 0, the first of the new list.
void BM_WriteThousandComboboxOptions(benchmark::State& state) {
    ScriptedPage page;
    JSExecute* holder = JSExecute::getInstence();
    const QString name = QStringLiteral("fill");
    for (auto _ : state)
        if (!JSExecute::goesOn(holder->executeJSMethod(name)))
            state.SkipWithError("the options were not written");
}

void BM_WriteAndReadFiftyInputs(benchmark::State& state) {
    ScriptedPage page;
    JSExecute* holder = JSExecute::getInstence();
    const QString name = QStringLiteral("roundTrip");
    int round = 0;
    // The base grows by 100 a call: the first round writes 100 to 149, the second 200 to 249. No
    // value repeats between neighbouring rounds, so one left over from the round before cannot
    // pass the check.
    for (auto _ : state)
        if (!JSExecute::goesOn(holder->executeJSMethod(name, {++round * 100})))
            state.SkipWithError("an input did not give back its value");
}

} // namespace

BENCHMARK(BM_WriteThousandComboboxOptions)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);
BENCHMARK(BM_WriteAndReadFiftyInputs)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

int main(int argc, char** argv) {
    // A script engine keeps its objects in memory the leak checker does not scan: it goes first.
    return runWidgetBenchmarks(argc, argv, [] { ProcessInstance<JSExecute>::restart(); });
}
