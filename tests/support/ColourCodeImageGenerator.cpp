/*
 * Encodes numbers as chains of three colours and paints such chains into a synthetic camera frame.
 * The colour functions fill a placement, and render() takes a scene of placements through
 * painting, blur, tint and noise to bytes. Painting works backwards: for each sample on the page
 * it asks the placed codes which cell lies there. cellCentre() does the forward mapping with the
 * same geometry, so a change to bend or rotation must be made in both.
 */
#include "ColourCodeImageGenerator.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <random>

namespace {

using Rgb = std::array<double, 3>;

constexpr Rgb kPalette[3] = {{205, 35, 45}, {30, 160, 70}, {35, 65, 190}};
constexpr int kSupersample = 3;

// A code on the page: maps page points to the colour of the chain cell under them.
class PlacedCode {
public:
    explicit PlacedCode(const ColourCodePlacement& placement) : placement_(placement) {
        const double angle = placement.angleDegrees * M_PI / 180.0;
        cosA_ = std::cos(angle);
        sinA_ = std::sin(angle);
        const double bend = std::abs(placement.bendDegrees) * M_PI / 180.0;
        // The chain's 25 cells are the arc length, so the radius in cell units is length over
        // angle: a 90 degree bend gives 25 / 1.571, about 15.9. Zero stands for a straight chain.
        radius_ = bend > 0 ? ColourCodeImageGenerator::kCells / bend : 0.0;
    }

    // Colour index at a page point, or -1 outside every cell.
    int colourAt(double x, double y) const {
        const double dx = (x - placement_.centreX) / placement_.cellSize;
        const double dy = (y - placement_.centreY) / placement_.cellSize;
        // Turns the offset back by the code's angle, so that cellAt() can work along and across an
        // unrotated chain.
        const int cell = cellAt(dx * cosA_ + dy * sinA_, dy * cosA_ - dx * sinA_);
        if (cell < 0 || cell >= int(placement_.colours.size()))
            return -1;
        return placement_.colours[cell];
    }

private:
    // Chain position at code coordinates in cell units, the chain's middle at the origin.
    int cellAt(double u, double v) const {
        double along = u;
        double across = v;
        if (radius_ > 0) {
            // Bent chains follow a circle whose centre lies below the chain's middle.
            along = std::atan2(u, radius_ - v) * radius_;
            across = radius_ - std::hypot(u, radius_ - v);
        }
        if (std::abs(across) >= 0.5)
            return -1;
        const double position = along + ColourCodeImageGenerator::kCells / 2.0;
        // The sign is tested before the conversion because int() cuts towards zero and would put
        // -0.3 into cell 0.
        return position < 0 ? -1 : int(position);
    }

    // A reference, so the placement must outlive this object; in paint() the scene does.
    const ColourCodePlacement& placement_;
    double cosA_;
    double sinA_;
    double radius_;
};

// The ink at a page point: the last code drawn there wins, else the paper.
const Rgb& inkAt(const std::vector<PlacedCode>& placed, const Rgb& paper, double x, double y) {
    const Rgb* ink = &paper;
    for (const auto& code : placed) {
        const int colour = code.colourAt(x, y);
        // A cell left out with -1 lets an earlier code or the paper show through.
        if (colour >= 0)
            ink = &kPalette[colour];
    }
    return *ink;
}

// The page as printed, each pixel the mean of kSupersample^2 samples.
std::vector<Rgb> paint(const ColourCodeScene& scene) {
    const std::vector<PlacedCode> placed(scene.codes.begin(), scene.codes.end());
    const Rgb paper{double(scene.background), double(scene.background), double(scene.background)};
    std::vector<Rgb> page(size_t(scene.width) * scene.height);
    const double step = 1.0 / kSupersample;
    for (int y = 0; y < scene.height; ++y) {
        for (int x = 0; x < scene.width; ++x) {
            Rgb& pixel = page[size_t(y) * scene.width + x];
            for (int sy = 0; sy < kSupersample; ++sy) {
                for (int sx = 0; sx < kSupersample; ++sx) {
                    // The samples sit at 1/6, 1/2 and 5/6 of the pixel in both directions, so cell
                    // edges come out as mixed colours.
                    const Rgb& ink = inkAt(placed, paper, x + (sx + 0.5) * step, y + (sy + 0.5) * step);
                    for (int c = 0; c < 3; ++c)
                        pixel[c] += ink[c] / (kSupersample * kSupersample);
                }
            }
        }
    }
    return page;
}

// Weights reach 2.5 sigma to either side: sigma 0.8 gives radius 2 and five weights. They are
// scaled to sum to 1 so that the blur keeps even areas at their brightness. Sigma must be above 0,
// since it is a divisor; render() checks that first.
std::vector<double> gaussianKernel(double sigma) {
    const int radius = int(std::ceil(2.5 * sigma));
    std::vector<double> kernel(2 * radius + 1);
    double total = 0;
    for (int i = -radius; i <= radius; ++i)
        total += kernel[i + radius] = std::exp(-(i * i) / (2 * sigma * sigma));
    for (double& k : kernel)
        k /= total;
    return kernel;
}

// One separable pass along x or along y, clamping at the borders.
std::vector<Rgb> blurPass(const std::vector<Rgb>& in, int width, int height,
                          const std::vector<double>& kernel, bool alongX) {
    const int radius = int(kernel.size() / 2);
    std::vector<Rgb> out(in.size());
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            Rgb sum{0, 0, 0};
            for (int k = -radius; k <= radius; ++k) {
                const int sx = alongX ? std::clamp(x + k, 0, width - 1) : x;
                const int sy = alongX ? y : std::clamp(y + k, 0, height - 1);
                for (int c = 0; c < 3; ++c)
                    sum[c] += kernel[k + radius] * in[size_t(sy) * width + sx][c];
            }
            out[size_t(y) * width + x] = sum;
        }
    }
    return out;
}

} // namespace

// The bits are held in the steps between neighbouring colours, starting from a fixed 0, and bits
// above the 22nd are ignored. For n = 15 the four 1 bits give 0, 2, 1, 0, 2, and the eighteen 0
// bits that follow end on colour 2 again.
std::vector<int> ColourCodeImageGenerator::coloursForNumber(uint32_t n) {
    std::vector<int> colours(kCells);
    colours[0] = 0;
    // A 1 goes back by one colour, a 0 goes on by one; neighbours never share a colour.
    for (int i = 1; i <= kBits; ++i)
        colours[i] = (colours[i - 1] + ((n >> (i - 1)) & 1u ? 2 : 1)) % 3;
    // The last two cells are 1, 2, or 2, 1 when the last data cell is already 1, which keeps
    // neighbours different. For n = 15 the data ends on 2, so 1, 2 follows.
    const bool swapped = colours[kBits] == 1;
    colours[kBits + 1] = swapped ? 2 : 1;
    colours[kBits + 2] = swapped ? 1 : 2;
    return colours;
}

std::vector<int> ColourCodeImageGenerator::coloursForIdentifier(int64_t id) {
    // The product has to fit in 22 bits to be carried whole, which holds for identifiers from 0 to
    // 838860.
    return coloursForNumber(uint32_t(id * 5));
}

std::pair<double, double> ColourCodeImageGenerator::cellCentre(const ColourCodePlacement& placement,
                                                               int cell) {
    // Counted from the chain's middle: cell 0 lies at -12, cell 12 at 0 and cell 24 at 12.
    const double along = cell + 0.5 - kCells / 2.0;
    double u = along, v = 0.0;
    const double bend = std::abs(placement.bendDegrees) * M_PI / 180.0;
    if (bend > 0) {
        const double radius = kCells / bend;
        u = radius * std::sin(along / radius);
        v = radius - radius * std::cos(along / radius);
    }
    const double angle = placement.angleDegrees * M_PI / 180.0;
    const double x = (u * std::cos(angle) - v * std::sin(angle)) * placement.cellSize;
    const double y = (v * std::cos(angle) + u * std::sin(angle)) * placement.cellSize;
    return {placement.centreX + x, placement.centreY + y};
}

ColourCodeFrame ColourCodeImageGenerator::render(const ColourCodeScene& scene) {
    std::vector<Rgb> page = paint(scene);
    if (scene.blurSigma > 0) {
        const auto kernel = gaussianKernel(scene.blurSigma);
        page = blurPass(blurPass(page, scene.width, scene.height, kernel, true), scene.width, scene.height,
                        kernel, false);
    }
    // Noise comes after the blur so that it stays sharp from pixel to pixel. The fixed seed makes
    // a scene repeatable with the same standard library, and scene.noise must not be negative, or
    // the distribution's range would be reversed.
    std::mt19937 random(scene.seed);
    std::uniform_int_distribution<int> noise(-scene.noise, scene.noise);
    const double cast[3] = {scene.castRed, scene.castGreen, scene.castBlue};
    ColourCodeFrame frame{scene.width, scene.height, std::vector<uint8_t>(page.size() * 3)};
    for (size_t i = 0; i < page.size(); ++i) {
        for (int c = 0; c < 3; ++c) {
            const double value = page[i][c] * cast[c] + noise(random);
            // The index 2 - c turns red, green, blue into the frame's blue, green, red. Clamping
            // keeps a bright tint from wrapping: 190 * 1.5 is 285 and is stored as 255.
            frame.bgr[i * 3 + 2 - c] = uint8_t(std::clamp(std::lround(value), 0L, 255L));
        }
    }
    return frame;
}
