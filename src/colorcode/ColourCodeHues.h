#pragma once

#include "colorcode/ColourCodeRegions.h"

// Checks that candidate `label` holds three colours in useful amounts and learns their hues; a
// rejected candidate comes back with a pixel count of 0.
ColourCodeCandidate ColourCodeClusterHues(const uint16_t* labels, const ColourCodeImage* hue,
                                          const ColourCodeImage* saturation, ColourCodeCandidate c, int label,
                                          int threshold, int colours, const int* seeds);
