#include "controls/ScrollView.h"
#include "core/Globe.h"
#include "pagelink/ButtonEntity.h"
#include "pagelink/InputEntity.h"
#include "pagelink/OptionEntity.h"
#include "pagelink/SelectEntity.h"
#include "pagelink/TCPSocketClient.h"
#include "pagelink/TextEntity.h"
#include "pagelink/XMLEntity.h"
#include "pagerunner/ViewController.h"

#include <QApplication>

#include <benchmark/benchmark.h>

namespace {

// Widgets need an application; the benchmark runs without a display.
void ensureApplication() {
    static int argc = 1;
    static char name[] = "bench_pagebuild";
    static char* argv[] = {name, nullptr};
    if (QApplication::instance())
        return;
    qputenv("QT_QPA_PLATFORM", "offscreen");
    static QApplication application(argc, argv);
}

void useScreen() {
    Globe* globe = Globe::getInstall();
    globe->screenWidth = 375;
    globe->screenHight = 667;
    globe->ios7StartPos = 20;
    globe->bitmaps = QVariantList{18.75, 14.0625, 11.71875, 9.375};
    globe->fontSizes = QVariantList{22.1, 19.1, 16.65, 14.7};
    globe->clospan_heights = QVariantList{30, 25, 21, 18};
}

// The page controller without its start request: pages reach it only from here.
class BenchViewController : public ViewController {
public:
    void viewDidLoad() override {
        Globe::getInstall()->viewController = QPointer<QObject>(this);
        socketClient = TCPSocketClient::getInstall();
        createContentView();
    }
};

// A form of 50 controls: rows of a label, an input and a button.
PageArray formPage() {
    auto header = std::make_shared<XMLEntity>();
    header->bitmap = 1;
    header->bgColor = QStringLiteral("#FFFFFF");
    header->fgColor = QStringLiteral("#000000");
    PageArray page{header};
    for (int i = 0; page.size() <= 50; ++i) {
        auto label = std::make_shared<TextEntity>();
        label->value = QStringLiteral("Item %1").arg(i);
        label->point_x = 1;
        label->point_y = 2 * i + 1;
        label->size = 1;
        auto input = std::make_shared<InputEntity>();
        input->type = 1;
        input->param = QStringLiteral("qty%1").arg(i);
        input->point_x = 8;
        input->point_y = 2 * i + 1;
        input->size = 1;
        input->width = 6;
        auto button = std::make_shared<ButtonEntity>();
        button->type = 1;
        button->value = QStringLiteral("Go");
        button->point_x = 15;
        button->point_y = 2 * i + 1;
        button->size = 1;
        button->width = 4;
        page << label << input << button;
    }
    page.resize(51);
    return page;
}

// The page arrival and build of a page of 50 controls. Between two pages the event loop runs and
// frees the old page's widgets, as in the terminal; that part is not timed.
void BM_BuildFiftyControls(benchmark::State& state) {
    ensureApplication();
    useScreen();
    BenchViewController controller;
    controller.resize(375, 667);
    controller.show();
    const PageArray page = formPage();
    for (auto _ : state) {
        controller.notice(page);
        state.PauseTiming();
        QCoreApplication::processEvents();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * 50);
}

// A pick list of 1,000 numbered options. The build rewrites the option texts, so every pass gets a
// page of its own.
PageArray selectPage() {
    auto header = std::make_shared<XMLEntity>();
    header->bitmap = 1;
    auto select = std::make_shared<SelectEntity>();
    select->point_x = 1;
    select->starty = 2;
    select->size = 1;
    select->type = 1;
    select->pagesize = 15;
    select->sDefault = QStringLiteral("#500");
    for (int i = 0; i < 1000; ++i) {
        auto option = std::make_shared<OptionEntity>();
        option->value = QStringLiteral("Article %1").arg(i);
        option->url = QStringLiteral("pick?a=%1").arg(i);
        select->optionArrays << option;
    }
    return {header, select};
}

// The page arrival and build of a 1,000-option select list, with the list's first layout that the
// event loop runs right after the build.
void BM_BuildThousandOptionSelect(benchmark::State& state) {
    ensureApplication();
    useScreen();
    BenchViewController controller;
    controller.resize(375, 667);
    controller.show();
    for (auto _ : state) {
        state.PauseTiming();
        const PageArray page = selectPage();
        state.ResumeTiming();
        controller.notice(page);
        QCoreApplication::processEvents();
        state.PauseTiming();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * 1000);
}

} // namespace

BENCHMARK(BM_BuildFiftyControls)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BuildThousandOptionSelect)->Unit(benchmark::kMillisecond);
