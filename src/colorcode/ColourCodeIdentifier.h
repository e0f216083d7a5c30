#pragma once

#include "colorcode/ColourCodeCells.h"

#include <cstdint>

// Finds the chain among the candidate's cells and reads its identifier; -1 when none was read.
ColourCodeCandidate ColourCodeDecodeId(ColourCodeCell* cells, int count, ColourCodeCandidate c, int layout,
                                       int divisor, int least, int greatest, int second, int colours);
// The identifier carried by a sequence of colour indices, or -1.
int64_t ColourCodeDecodeDifferences(const uint8_t* colours, int length, int colourCount, int divisor);
