#include "WidgetBenchMain.h"

#include "devices/LocateTagViewController.h"
#include "devices/ResultPictureDrawing.h"

// One result picture of the SP1 tag-locating screen at the radar's size: the marker over the
// background tinted at load, and the signal text stamped on it. Reads may come tens a second, so
// one picture has to take well under 2 ms.

namespace {

void BM_ResultPicture(benchmark::State& state) {
    const QImage background = ResultPictureDrawing::tintedImage(
        LocateTagViewController::bundleImage(QStringLiteral("result_BG")).value_or(QImage()),
        QColor(170, 170, 170));
    const std::optional<QImage> marker =
        LocateTagViewController::bundleImage(QStringLiteral("ic_radar_Yellow_2_En"));
    if (background.isNull() || !marker) {
        state.SkipWithError("the bundle images are missing");
        return;
    }
    const int band = int(state.range(0));
    for (auto _ : state) {
        QImage picture = ResultPictureDrawing::composeResultPicture(
            background, marker, band, QStringLiteral("-55.0 dBm"), ResultPictureDrawing::mainScreenScale());
        benchmark::DoNotOptimize(picture.constBits());
    }
}

} // namespace

BENCHMARK(BM_ResultPicture)->DenseRange(1, 4)->Unit(benchmark::kMicrosecond);

int main(int argc, char** argv) {
    return runWidgetBenchmarks(argc, argv);
}
