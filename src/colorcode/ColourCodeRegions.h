#pragma once

#include "colorcode/ColourCodeFrontier.h"
#include "colorcode/ColourCodeState.h"

#include <cstdint>

constexpr int kColourCodeMaxLabels = 65535;

// One connected saturated region of a mask, and what the analysis learns about it.
struct ColourCodeCandidate {
    int min_x;
    int min_y;
    int max_x;
    int max_y;
    int p0_x, p0_y, p1_x, p1_y, p2_x, p2_y, p3_x, p3_y;
    int64_t id;
    int pixel_count;
    int cell_count;
    int cell_x[kColourCodeMaxCells];
    int cell_y[kColourCodeMaxCells];
    int cell_colour[kColourCodeMaxCells];
    int hue_centre[3];
};

void ColourCodeClassifyPixels(const ColourCodeImage* frame, ColourCodeImage* mask, ColourCodeImage* mask2,
                              ColourCodeImage* saturation, ColourCodeImage* hue, ColourCodeImage* cellMap,
                              const ColourCodeState* state);
// Labels the non-zero mask pixels into labels (zeroed, one value per mask pixel). Returns *count
// records, record 0 standing for the background; null when it cannot be allocated.
ColourCodeCandidate* ColourCodeLabelComponents(const ColourCodeImage* mask, uint16_t* labels, int* count);
int ColourCodeFloodStep(const ColourCodeImage* mask, uint16_t* labels, ColourCodeFrontier* frontier,
                        uint16_t label);
void ColourCodeInitCandidates(ColourCodeCandidate* candidates, int count);
void ColourCodeCopyResults(const ColourCodeCandidate* candidates, codes* results, int count,
                           int* resultCount);
