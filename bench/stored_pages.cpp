// The stored pages of the offline mode: the list of stored pages opened over the page, and a stored
// page shown from its file as a served page would be.
#include "PageStreamBuilder.h"
#include "PhoneScreen.h"
#include "QuietViewController.h"
#include "WidgetBenchMain.h"

#include "controls/CacheTableView.h"
#include "core/Globe.h"
#include "pagelink/BatchRstService.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

namespace {

constexpr int pageControls = 50;

// A page of labels, one to a row, with its cache name.
QByteArray labelPage(const QString& cache, int labels) {
    XMLEntity header;
    header.cache = cache;
    header.bitmap = 1;
    PageStreamBuilder builder;
    builder.header(header);
    for (int row = 1; row <= labels; ++row) {
        TextEntity label;
        label.point_x = 1;
        label.point_y = row;
        label.size = 1;
        label.value = QStringLiteral("Label %1").arg(row);
        builder.add(label);
    }
    return builder.data();
}

void store(const QString& name, const QByteArray& page) {
    const QString folder = *BatchRstService::storedPagesFolder();
    QDir().mkpath(folder);
    QFile file(folder + QLatin1Char('/') + name);
    if (file.open(QIODevice::WriteOnly))
        file.write(page);
}

void BM_StoredPagesListOpens(benchmark::State& state) {
    const int pages = int(state.range(0));
    for (int at = 0; at < pages; ++at)
        store(QStringLiteral("page%1.zqk").arg(at), labelPage(QStringLiteral("PAGE%1").arg(at), 3));
    BatchRstService* service = BatchRstService::getInstall();
    for (auto _ : state) {
        CacheTableView table(QRect(0, 0, 375, 667), CacheTableView::Style::grouped);
        table.show();
        table.setArrays(service->allZqkFilesCache(service->searchAllZqkFile(Globe::getInstall()->batchPath)));
        QCoreApplication::processEvents();
        if (table.arrays().size() != pages)
            state.SkipWithError("the list does not hold every stored page");
    }
}

void BM_StoredPageShownFromItsFile(benchmark::State& state) {
    usePhoneScreen();
    store(QStringLiteral("form.zqk"), labelPage(QStringLiteral("FORM"), pageControls));
    QuietViewController controller;
    controller.resize(375, 667);
    controller.show();
    BatchRstService* service = BatchRstService::getInstall();
    for (auto _ : state) {
        const std::optional<QByteArray> page = service->readCachePage(QStringLiteral("file://form"));
        if (!page || !service->showCachePage(*page))
            state.SkipWithError("the stored page was not shown");
        QCoreApplication::processEvents();
    }
    if (controller.controls().allTexts.size() != pageControls)
        state.SkipWithError("the page was not built whole");
}

BENCHMARK(BM_StoredPagesListOpens)->Arg(500)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_StoredPageShownFromItsFile)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) {
    // A folder of its own: the list must hold exactly the pages stored here, whatever other
    // benchmarks left in a shared one.
    QTemporaryDir documents;
    qputenv("TARVO_DOCUMENTS", documents.path().toUtf8());
    return runWidgetBenchmarks(argc, argv);
}
