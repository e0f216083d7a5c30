/*
 * Measures the decoder on two streams built in memory: about 1 MB of mixed entities, and one
 * select followed by a thousand options. Both benchmarks hand their stream to the same timing
 * loop, which reuses one decoder and one layout. The stream and the layout take their version from
 * the same constant.
 */
#include "PageStreamBuilder.h"
#include "pagelink/PageStreamDecoder.h"

#include <benchmark/benchmark.h>

namespace {

constexpr int version = 17;

PageStreamBuilder pageBuilder() {
    PageStreamBuilder builder(version);
    XMLEntity header;
    header.cache = QStringLiteral("bench");
    header.bitmap = 1;
    return std::move(builder.header(header));
}

// A page of about 1 MB: rows of a label, an input and a button, as a long entry form has them.
QByteArray largePage() {
    PageStreamBuilder builder = pageBuilder();
    // The size is checked only between rows, so the page ends with a complete row, the one that
    // reaches or passes 1,048,576 bytes.
    for (int row = 0; builder.data().size() < 1024 * 1024; ++row) {
        TextEntity label;
        // Positions repeat after 200 rows while texts and IDs keep counting: row 200 is placed at
        // 0 again but reads "Item number 200".
        label.point_y = row % 200;
        label.fgColor = QStringLiteral("#000000");
        label.value = QStringLiteral("Item number %1").arg(row);
        label.entityID = QStringLiteral("label%1").arg(row);
        InputEntity input;
        input.point_x = 12;
        input.type = 1;
        input.param = QStringLiteral("qty%1").arg(row);
        input.defaultValue = QStringLiteral("0");
        input.strText = QStringLiteral("0");
        input.fmt = 0;
        ButtonEntity button;
        button.value = QStringLiteral("OK");
        button.keyVal = QStringLiteral("F%1").arg(row % 12);
        button.url = QStringLiteral("commit.do?row=%1").arg(row);
        builder.add(label).add(input).add(button);
    }
    return builder.data();
}

QByteArray thousandOptions() {
    PageStreamBuilder builder = pageBuilder();
    SelectEntity select;
    // The option count is split into two bytes: 1000 = 3 * 256 + 232, so low is 232 and high is 3.
    // It has to agree with the number of options the loop below adds.
    select.numberLow = 1000 % 256;
    select.numberHigh = 1000 / 256;
    select.url = QStringLiteral("list.do");
    builder.add(select);
    for (int i = 0; i < 1000; ++i) {
        OptionEntity option;
        option.key = QStringLiteral("%1").arg(i);
        option.url = QStringLiteral("pick.do?key=%1").arg(i);
        option.value = QStringLiteral("Option %1").arg(i);
        builder.add(option);
    }
    return builder.data();
}

void decodeAll(benchmark::State& state, const QByteArray& stream) {
    PageStreamDecoder decoder;
    PageLayout layout;
    layout.version = version;
    PageArray page;
    for (auto _ : state) {
        // Letting the previous page go is the page controllers' cost, not the decoder's.
        state.PauseTiming();
        page = {};
        state.ResumeTiming();
        page = decoder.decodePage(stream, layout).page;
        benchmark::DoNotOptimize(page);
    }
    // The product is formed in 64 bits, since 3000 passes over 1 MiB already exceed the range of a
    // 32-bit int.
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * stream.size());
}

void BM_DecodeLargePage(benchmark::State& state) {
    // The stream is built before the timing loop starts, and the temporary lives until decodeAll
    // returns.
    decodeAll(state, largePage());
}
void BM_DecodeThousandOptionSelect(benchmark::State& state) {
    decodeAll(state, thousandOptions());
}

} // namespace

BENCHMARK(BM_DecodeLargePage)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DecodeThousandOptionSelect)->Unit(benchmark::kMicrosecond);
