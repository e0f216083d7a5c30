#pragma once

#include "pagelink/Component.h"

#include <QObject>

// A file to download or show. The low four bits of encode steer the request, the high four bits
// mark a downloaded file as one coded picture of that type.
struct FileEntity : Component {
    int type = 0;
    int cache = 0;
    QString validdate;
    int encode = 0;
    int param1 = 0;
    int param2 = 0;
    QString param3;
    QString param4;
    QString fileName;
    QString fileSrc;
    QString fileComponent;
    QString releayPath;
    QString entityID;
    QPointer<QObject> jsFile;
};
