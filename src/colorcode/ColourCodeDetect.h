#pragma once

#include "colorcode/ColourCodeState.h"

// Finds and reads the codes of one (subsampled) frame into results; mask is a work image of the
// frame's size whose contents are overwritten.
void ColourCodeDetect(const ColourCodeImage* image, ColourCodeImage* mask, codes* results, int* count,
                      ColourCodeState* state);
