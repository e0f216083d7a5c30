#pragma once

#include "core/Globe.h"
#include "pagelink/Component.h"

// A rectangular region of a grid; its texts are rows separated by ";" and columns by ":".
struct GridCellsEntity : Component {
    int x1 = 0;
    int y1 = 0;
    int x2 = 0;
    int y2 = 0;
    QString value;
    QString GridCellsEntityId;
    // The entities nested in the region's slots; they stand nowhere else.
    PageArray cellComArray;
};
