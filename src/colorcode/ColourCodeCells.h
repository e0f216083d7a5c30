/*
 * Declares the cell record and the steps that build it, to be called in the order paint, repair,
 * find for one candidate.
 */
#pragma once

#include "colorcode/ColourCodeRegions.h"

#include <cstdint>

constexpr int kColourCodeMaxNeighbours = 200;
// Cell labels share an 8-bit map with 0, which means no cell.
constexpr int kColourCodeMaxCellLabels = 250;
// Lies above the colour codes 50, 75 and 100, so a single "less than" test tells whether a pixel
// has a class.
constexpr uint8_t kColourCodeNoClass = 200;

// One single-colour cell of a candidate.
struct ColourCodeCell {
    int min_x;
    int min_y;
    // Inclusive, unlike the candidate's half-open box.
    int max_x;
    int max_y;
    // 0 to 2, or -1 while no pixel has been measured.
    int8_t colour;
    int pixel_count;
    // Mean pixel position, rounded down.
    int centre_x;
    int centre_y;
    int neighbours[kColourCodeMaxNeighbours];
    int neighbour_count;
    int chain_mark;
};

void ColourCodePaintClasses(ColourCodeImage* classes, const uint16_t* labels, const ColourCodeImage* hue,
                            const ColourCodeImage* saturation, const ColourCodeCandidate* c, int label,
                            int threshold, int margin, int colours);
void ColourCodeRepairClasses(ColourCodeImage* canvas, const ColourCodeImage* classes, const uint16_t* labels,
                             ColourCodeImage* cellMap, const ColourCodeCandidate* c, int label, int distance);
// Splits the candidate into cells; returns *count records (record 0 is no cell), null when it cannot
// be allocated.
ColourCodeCell* ColourCodeFindCells(const ColourCodeImage* canvas, const uint16_t* labels,
                                    ColourCodeImage* cellMap, const ColourCodeCandidate* c, int label,
                                    int* count);
int ColourCodeCellFloodStep(const ColourCodeImage* canvas, const uint16_t* labels, ColourCodeImage* cellMap,
                            ColourCodeFrontier* frontier, uint8_t code, int label, uint8_t cell);
void ColourCodeInitCells(ColourCodeCell* cells, int count);
