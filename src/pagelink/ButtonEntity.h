/*
 * Holds the values of a button on a page, added to the place and look from Component; numbers
 * start at zero and texts empty.
 */
#pragma once

#include "pagelink/Component.h"

struct ButtonEntity : Component {
    int mode = 0;
    int size = 0;
    QString value;
    QString keyVal;
    int type = 0;
    QString url;
    int width = 0;
    int adjustY = 0;
    int adjustX = 0;
    int focus = 0;
    int disable = 0;
    int visible = 0;
    int height = 0;
    QString entityID;
    QString script;
    int position = 0;
    int fontSize = 0;
    int border = 0;
    int blod = 0;
    QString borderColor;
    int upload = 0;
};
