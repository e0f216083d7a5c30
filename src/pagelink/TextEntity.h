/*
 * Adds the geometry, look and content of one text to Component; numbers start at 0 and strings
 * null until filled.
 */
#pragma once

#include "pagelink/Component.h"

// A static text.
struct TextEntity : Component {
    int width = 0;
    int mode = 0;
    int size = 0;
    int adjustY = 0;
    int adjustX = 0;
    int disable = 0;
    int visible = 0;
    int align = 0;
    QString value;
    QString name;
    QString entityID;
    int position = 0;
    int fontSize = 0;
    int border = 0;
    int blod = 0;
    QString borderColor;
    int height = 0;
};
