#pragma once

#include <cstdint>
#include <utility>
#include <vector>

// Renders printed colour codes from the code's encoding rules, as a camera would see them: placed,
// turned and scaled on a grey page, then blurred, tinted and noisy. Written independently of the
// decoder so that tests do not check the decoder against itself.

struct ColourCodePlacement {
    std::vector<int> colours; // colour index per chain cell, 0 red, 1 green, 2 blue; -1 leaves a cell out
    // The chain turns by this much from end to end along an arc, each cell a sector of the same
    // length; 0 lays it out straight.
    double bendDegrees = 0.0;
    double centreX = 320.0; // middle of the chain
    double centreY = 240.0;
    double cellSize = 16.0; // side of one cell in pixels
    double angleDegrees = 0.0;
};

struct ColourCodeScene {
    int width = 640;
    int height = 480;
    int background = 190;
    double blurSigma = 0.0;
    int noise = 0; // each channel moves by up to this much
    double castRed = 1.0;
    double castGreen = 1.0;
    double castBlue = 1.0;
    uint32_t seed = 1;
    std::vector<ColourCodePlacement> codes;
};

// Blue, green, red bytes, rows of width * 3 bytes without padding.
struct ColourCodeFrame {
    int width = 0;
    int height = 0;
    std::vector<uint8_t> bgr;
};

class ColourCodeImageGenerator {
public:
    static constexpr int kCells = 25;
    static constexpr int kBits = 22;

    // The 25 colours that carry the 22-bit number n (cell 1 is the least significant bit).
    static std::vector<int> coloursForNumber(uint32_t n);
    // The colours of an identifier: the number is five times the identifier.
    static std::vector<int> coloursForIdentifier(int64_t id);
    // Page position of the middle of one chain cell.
    static std::pair<double, double> cellCentre(const ColourCodePlacement& placement, int cell);
    static ColourCodeFrame render(const ColourCodeScene& scene);
};
