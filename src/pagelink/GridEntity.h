#pragma once

#include "pagelink/Component.h"
#include "pagelink/GridCellsEntity.h"

#include <QList>

// A grid; its Component fields hold the default slot size, look and edit flag.
struct GridEntity : Component {
    int cols = 0;
    int rows = 0;
    int border = 0;
    int height = 0;
    int width = 0;
    int adjustx = 0;
    int adjusty = 0;
    int size = 0;
    int position = 0;
    int fontSize = 0;
    QString param;
    QString bordercolor;
    QString GridEntityId;
    QList<std::shared_ptr<GridCellsEntity>> cellArray;
};
