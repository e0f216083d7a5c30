#pragma once

#include "colorcode/ColourCodeState.h"

// What the decoder keeps for the life of the process. Not re-entrant: one decode at a time.
struct ColourCodeGlobals {
    ColourCodeState* state;
    bool ready;
    double default_gain;
    int default_radius;
    int best_count;
    int miss_count;
};

// Decodes one BGR frame (may be null) into results (room for 512 records); *count gets 0 to 511.
void ColourCodeDecode(const ColourCodeImage* frame, codes* results, int* count);
void ColourCodeInit();
void ColourCodeDetectFrame(const ColourCodeImage* frame, codes* results, int* count, ColourCodeState* state);
void ColourCodeScaleCandidates(codes* records, int count, int factor);
void ColourCodeMarkDuplicates(const codes* results, int resultCount, codes* candidates, int count);
void ColourCodeAppendResults(codes* results, int* resultCount, const codes* candidates, int count);

const ColourCodeGlobals* ColourCodeGetGlobals();
// Back to the values of process start; the next decode builds the state anew.
void ColourCodeResetGlobals();
