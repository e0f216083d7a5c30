#pragma once

#include "pagelink/Component.h"

// The page header. It heads the page array, so it is held as a Component; of the Component fields
// it uses only the page's default colours.
struct XMLEntity : Component {
    QString cache;
    int bitmap = 0;
    QString url;
    int dialog = 0;
    int width = 0;
    int height = 0;
    QString entityID;
    QString script;
};
