#include "ColourCodeImageGenerator.h"
#include "colorcode/ColourCodeDecoder.h"

#include <benchmark/benchmark.h>

#include <cstring>
#include <vector>

namespace {

// A 640 x 480 camera frame, with one code in view or none.
ColourCodeImage* cameraFrame(bool withCode) {
    ColourCodeScene scene;
    scene.blurSigma = 0.8;
    scene.noise = 6;
    if (withCode) {
        ColourCodePlacement code;
        code.colours = ColourCodeImageGenerator::coloursForIdentifier(424242);
        code.bendDegrees = 120;
        code.angleDegrees = 20;
        code.cellSize = 12;
        scene.codes.push_back(code);
    }
    const ColourCodeFrame frame = ColourCodeImageGenerator::render(scene);
    ColourCodeImage* image = ColourCodeCreateImage(ColourCodeGetSize(frame.width, frame.height), 8, 3);
    for (int y = 0; y < frame.height; ++y)
        std::memcpy(ColourCodeRow(image, y), frame.bgr.data() + size_t(y) * frame.width * 3,
                    size_t(frame.width) * 3);
    return image;
}

void decodeFrame(benchmark::State& state, bool withCode) {
    ColourCodeResetGlobals();
    ColourCodeImage* image = cameraFrame(withCode);
    std::vector<codes> results(kColourCodeMaxResults);
    int count = 0;
    for (auto _ : state) {
        ColourCodeDecode(image, results.data(), &count);
        benchmark::DoNotOptimize(count);
    }
    state.counters["codes"] = count;
    ColourCodeReleaseImage(&image);
}

void BM_ColourCodeDecodeOneCode(benchmark::State& state) {
    decodeFrame(state, true);
}

void BM_ColourCodeDecodeNoCode(benchmark::State& state) {
    decodeFrame(state, false);
}

} // namespace

BENCHMARK(BM_ColourCodeDecodeOneCode)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ColourCodeDecodeNoCode)->Unit(benchmark::kMillisecond);
