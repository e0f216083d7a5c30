#include "ColourCodePictures.h"
#include "colorcode/ColorCodePicture.h"
#include "colorcode/ColourCodeDecoder.h"
#include "colorcode/ColourCodeFrameCopy.h"

#include <QPainter>

#include <benchmark/benchmark.h>

#include <vector>

// The colour code screen's work for one camera frame on one core: the copy into the decoder's
// image, the decode, and the decoded frame drawn with its outlines into the screen's picture. At
// 30 frames a second the screen keeps up while this stays under 10 ms.

namespace {

void BM_ColourCodeScreenFrame(benchmark::State& state) {
    ColourCodeResetGlobals();
    const QImage frame = ColourCodePictures::codes({3, 7}, QSize(int(state.range(0)), int(state.range(1))))
                             .convertToFormat(QImage::Format_ARGB32);
    QImage screen(375, 211, QImage::Format_RGB32);
    std::vector<codes> buffer(kColourCodeMaxResults);
    int count = 0;
    for (auto _ : state) {
        const ColourCodeFrameCopy copy = ColourCodeFrameCopy::fromFrame(frame);
        ColourCodeDecode(copy.image.get(), buffer.data(), &count);
        const std::vector<codes> found(buffer.begin(), buffer.begin() + count);
        QPainter painter(&screen);
        ColorCodePicture::paint(painter, screen.rect(), frame, found);
        benchmark::DoNotOptimize(count);
    }
    state.counters["codes"] = count;
}

} // namespace

BENCHMARK(BM_ColourCodeScreenFrame)->Args({1280, 720})->Unit(benchmark::kMillisecond);
