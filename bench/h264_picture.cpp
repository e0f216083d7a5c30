/*
 * Times picture coding in both directions: an image into an H.264 stream, and a stream back into a
 * stored JPEG. The input is made before each loop, so it costs no measured time.
 */
#include "H264Pictures.h"

#include "pagelink/EnCode264.h"
#include "pagelink/File.h"
#include "pagelink/FileEntity.h"

#include <benchmark/benchmark.h>

namespace {

// Coding an upload: both frames of the picture.
void BM_CodePicture(benchmark::State& state) {
    const QImage picture = H264Pictures::testPicture(int(state.range(0)), int(state.range(1)));
    for (auto _ : state) {
        // A new coder each pass, so the data checked below can only come from this picture.
        EnCode264 coder;
        coder.allocinit(picture, QStringLiteral("Ht.264"), 1);
        coder.stopH264();
        if (coder.h264Data.isEmpty())
            state.SkipWithError("the picture was not coded");
        benchmark::DoNotOptimize(coder.h264Data);
    }
}
// The larger picture has 7,990,272 pixels, about 8.7 times the smaller, which shows how the cost
// grows.
BENCHMARK(BM_CodePicture)->Args({1280, 720})->Args({3264, 2448})->Unit(benchmark::kMillisecond);

// A downloaded picture decoded and written as JPEG into Download.
void BM_DecodeAndStoreJpeg(benchmark::State& state) {
    const QByteArray stream = H264Pictures::coded(H264Pictures::testPicture(1280, 720));
    File file(std::make_shared<FileEntity>());
    for (auto _ : state)
        if (!file.fileDeDode264fileName(QStringLiteral("bench.jpg"), stream, 1))
            state.SkipWithError("the picture was not stored");
}
BENCHMARK(BM_DecodeAndStoreJpeg)->Unit(benchmark::kMillisecond);

} // namespace
