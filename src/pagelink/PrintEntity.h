#pragma once

#include "pagelink/Component.h"

#include <QByteArray>

// A print job for a network printer; the print data stays the stream's bytes.
struct PrintEntity : Component {
    int mainType = 0;
    int secondType = 0;
    int page = 0;
    QString target;
    QByteArray value;
    QString url;
    QString entityID;
};
