#pragma once

#include "pagelink/Component.h"

#include <QPointer>

class ImageMirror;

struct ImageEntity : Component {
    int x1 = 0;
    int x2 = 0;
    int y1 = 0;
    int y2 = 0;
    int type = 0;
    QString default_image;
    QString name;
    QString url;
    // Set when the image waits for a file of the same name that is still to be downloaded.
    bool isRelativeToFile = false;
    QString entityID;
    // The script mirror made last; the image view adopts it.
    QPointer<ImageMirror> jsImage;
};
