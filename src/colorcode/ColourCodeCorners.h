#pragma once

#include "colorcode/ColourCodeRegions.h"

// The four corners of the candidate's outline, from its orientation.
ColourCodeCandidate ColourCodeFindCorners(const uint16_t* labels, ColourCodeCandidate c, int label,
                                          int width);
