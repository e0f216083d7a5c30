/*
 * Times adding a record to a batch file of 1,000 records and taking the first one off. The fixture
 * points the documents folder at a temporary directory, puts the program offline and builds the
 * file's bytes once. Each pass then writes those bytes back with the clock stopped, so passes
 * never build on one another.
 */
#include "BatchFileFixture.h"

#include "core/DataRoot.h"
#include "core/Globe.h"
#include "pagelink/BatchRstService.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

namespace {

constexpr int kRecords = 1000;

// A request as a commit page stores it, about 300 bytes with its time.
QByteArray request(int number) {
    QByteArray text = "save?_si=0123456789abcdef&_ui=T1&_gi=1&_cp=65001&lot=" + QByteArray::number(number);
    // The length so far names the next item, so no name repeats. Record 0 starts at 54 bytes,
    // gains item54, then item75, and stops at 293; the time added in the constructor makes it 312.
    while (text.size() < 280)
        text += "&item" + QByteArray::number(text.size()) + "=4901234567894";
    return text;
}

// A batch file of 1,000 stored records in a Documents folder of the benchmark's own.
class BatchFileBench {
public:
    BatchFileBench() {
        qputenv("TARVO_DOCUMENTS", (documents_.path() + QStringLiteral("/Documents")).toUtf8());
        Globe::getInstall()->isOnLine = false;
        Globe::getInstall()->batchPath = QString();
        QDir().mkpath(QFileInfo(path()).absolutePath());
        BatchFileFixture file;
        file.count = kRecords;
        for (int i = 0; i < kRecords; ++i)
            file.records.append(request(i) + "&_bi=20260101120000");
        bytes_ = file.bytes();
    }
    // Opening for writing alone truncates the file, so nothing of the last pass remains. The file
    // closes on return, before the clock runs again.
    void reset() const {
        QFile file(path());
        file.open(QIODevice::WriteOnly);
        file.write(bytes_);
    }
    qsizetype size() const { return bytes_.size(); }
    static QString path() {
        return DataRoot::documentsFolder(QStringLiteral("Batchs")) + QStringLiteral("/batch.rst");
    }

private:
    QTemporaryDir documents_;
    QByteArray bytes_;
};

// Storing one more record rewrites the whole file and flushes it to disk before it takes its place.
void BM_StoreRecordInto1000(benchmark::State& state) {
    // Made before the service is fetched, so the folder and the offline state are already set.
    const BatchFileBench bench;
    BatchRstService* service = BatchRstService::getInstall();
    const QByteArray next = request(kRecords);
    for (auto _ : state) {
        state.PauseTiming();
        bench.reset();
        state.ResumeTiming();
        if (!service->saveCacheRstToFile(next)) {
            state.SkipWithError("not stored");
            break;
        }
    }
    state.counters["file_bytes"] = double(bench.size());
}
BENCHMARK(BM_StoreRecordInto1000)->Unit(benchmark::kMillisecond);

void BM_RemoveFirstOf1000(benchmark::State& state) {
    const BatchFileBench bench;
    BatchRstService* service = BatchRstService::getInstall();
    for (auto _ : state) {
        state.PauseTiming();
        bench.reset();
        state.ResumeTiming();
        service->updateBatchRstFile();
    }
    // Every pass starts from 1,000 records, so the count is 999 however many passes ran.
    if (service->getbatchDataCount() != kRecords - 1)
        state.SkipWithError("first record not removed");
    state.counters["file_bytes"] = double(bench.size());
}
BENCHMARK(BM_RemoveFirstOf1000)->Unit(benchmark::kMillisecond);

} // namespace
