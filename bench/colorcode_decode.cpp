/*
 * Times the colour code decoder on generated camera pictures: one with a code, one without and one
 * of random pixels. The benchmarks differ only in the view they pass to decodeFrame, which renders
 * the picture, copies it into the decoder's image and then times the decode alone.
 */
#include "ColourCodeImageGenerator.h"
#include "colorcode/ColourCodeDecoder.h"

#include <benchmark/benchmark.h>

#include <cstring>
#include <random>
#include <vector>

namespace {

enum class View { OneCode, NoCode, ColourNoise };

ColourCodeFrame render(View view, int width, int height) {
    ColourCodeScene scene;
    scene.width = width;
    scene.height = height;
    scene.blurSigma = 0.8;
    scene.noise = 6;
    if (view == View::OneCode) {
        ColourCodePlacement code;
        code.colours = ColourCodeImageGenerator::coloursForIdentifier(424242);
        code.bendDegrees = 120;
        code.angleDegrees = 20;
        // The cell grows with the picture, 12 at 640 wide and 24 at 1280, so the code fills the
        // same share of the width at both sizes.
        code.cellSize = 12 * width / 640.0;
        code.centreX = width / 2.0;
        code.centreY = height / 2.0;
        scene.codes.push_back(code);
    }
    ColourCodeFrame frame = ColourCodeImageGenerator::render(scene);
    // The noise overwrites every byte of the rendered scene. The fixed seed gives the same picture
    // on each run, which keeps results comparable.
    if (view == View::ColourNoise) {
        // Every pixel a random colour: the worst a camera can show the labelling.
        std::mt19937 random(7);
        for (uint8_t& byte : frame.bgr)
            byte = uint8_t(random());
    }
    return frame;
}

// The caller owns the returned image and must release it with ColourCodeReleaseImage.
ColourCodeImage* cameraFrame(View view, int width, int height) {
    const ColourCodeFrame frame = render(view, width, height);
    ColourCodeImage* image = ColourCodeCreateImage(ColourCodeGetSize(frame.width, frame.height), 8, 3);
    // The source rows are packed, 1,920 bytes at 640 wide. Copying row by row lets the target's
    // rows be spaced differently.
    for (int y = 0; y < frame.height; ++y)
        std::memcpy(ColourCodeRow(image, y), frame.bgr.data() + size_t(y) * frame.width * 3,
                    size_t(frame.width) * 3);
    return image;
}

void decodeFrame(benchmark::State& state, View view) {
    ColourCodeResetGlobals();
    ColourCodeImage* image = cameraFrame(view, int(state.range(0)), int(state.range(1)));
    std::vector<codes> results(kColourCodeMaxResults);
    int count = 0;
    for (auto _ : state) {
        ColourCodeDecode(image, results.data(), &count);
        benchmark::DoNotOptimize(count);
    }
    // The count of the last pass, which shows whether the decoder found what the view holds.
    state.counters["codes"] = count;
    ColourCodeReleaseImage(&image);
}

void BM_ColourCodeDecodeOneCode(benchmark::State& state) {
    decodeFrame(state, View::OneCode);
}

void BM_ColourCodeDecodeNoCode(benchmark::State& state) {
    decodeFrame(state, View::NoCode);
}

void BM_ColourCodeDecodeColourNoise(benchmark::State& state) {
    decodeFrame(state, View::ColourNoise);
}

} // namespace

BENCHMARK(BM_ColourCodeDecodeOneCode)->Args({640, 480})->Args({1280, 720})->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ColourCodeDecodeNoCode)->Args({640, 480})->Args({1280, 720})->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ColourCodeDecodeColourNoise)->Args({640, 480})->Unit(benchmark::kMillisecond);
