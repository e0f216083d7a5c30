#include "BarcodePictures.h"
#include "platform/ZbarScanner.h"

#include <QPainter>

#include <benchmark/benchmark.h>

namespace {

// A camera-like frame in B,G,R,A order: a grey scene, with a QR code in the middle or without one.
QImage frame(int width, int height, bool withCode) {
    QImage picture = withCode ? BarcodePictures::qr(QStringLiteral("LOT-42"), QSize(width, height))
                              : QImage(width, height, QImage::Format_RGB32);
    if (!withCode)
        picture.fill(QColor(180, 180, 170));
    return picture.convertToFormat(QImage::Format_ARGB32);
}

// From the frame to the symbols: the conversion to grey and zbar.
void frameToSymbols(benchmark::State& state) {
    const QImage image = frame(int(state.range(0)), int(state.range(1)), state.range(2) != 0);
    ZbarScanner scanner;
    qsizetype found = 0;
    for (auto _ : state)
        found = scanner.scan(image).size();
    if (found != state.range(2))
        state.SkipWithError("wrong number of symbols");
}

BENCHMARK(frameToSymbols)
    ->ArgNames({"width", "height", "code"})
    ->Args({640, 480, 1})
    ->Args({640, 480, 0})
    ->Args({1280, 720, 1})
    ->Args({1280, 720, 0})
    ->Unit(benchmark::kMillisecond);

} // namespace
