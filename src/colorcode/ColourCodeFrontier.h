#pragma once

// The two point lists of a breadth-first fill: one is read while the other collects the next ring.
constexpr int kColourCodeFrontierSize = 9999;

struct ColourCodePoint {
    int x;
    int y;
};

struct ColourCodeFrontier {
    ColourCodePoint list[2][kColourCodeFrontierSize];
    int count[2];
    int reading;
};

inline void ColourCodeStartFill(ColourCodeFrontier* frontier, int x, int y) {
    frontier->list[0][0] = {x, y};
    frontier->count[0] = 1;
    frontier->count[1] = 0;
    frontier->reading = 0;
}

// Appends the four neighbours of (x, y) that a fill may reach, right, left, down, up; false once the
// list is full.
inline bool ColourCodePushNeighbours(ColourCodeFrontier* frontier, int x, int y, int width, int height) {
    const int writing = 1 - frontier->reading;
    ColourCodePoint* list = frontier->list[writing];
    int& count = frontier->count[writing];
    const ColourCodePoint next[4] = {{x + 1, y}, {x - 1, y}, {x, y + 1}, {x, y - 1}};
    const bool allowed[4] = {x < width - 1, x >= 2, y < height - 1, y >= 2};
    for (int i = 0; i < 4; ++i) {
        if (!allowed[i])
            continue;
        list[count++] = next[i];
        if (count >= kColourCodeFrontierSize)
            return false;
    }
    return true;
}

// Ends a step: the list just written becomes the one to read.
inline int ColourCodeSwapFrontier(ColourCodeFrontier* frontier) {
    frontier->reading = 1 - frontier->reading;
    frontier->count[1 - frontier->reading] = 0;
    return frontier->count[frontier->reading];
}
