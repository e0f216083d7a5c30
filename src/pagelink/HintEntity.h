#pragma once

#include "pagelink/Component.h"

// A sound and vibration pattern of the page.
struct HintEntity : Component {
    int method = 0;
    int time = 0;
    int delay = 0;
    int count = 0;
    QString name;
    QString entityID;
    bool badOrGood = false;
    QString barcode;
    int barCodeType = 0;
    int hintType = 0;
};
