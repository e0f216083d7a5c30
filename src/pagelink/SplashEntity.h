#pragma once

#include "pagelink/Component.h"

// A timed jump to another page.
struct SplashEntity : Component {
    int time = 0;
    QString url;
    QString entityID;
};
