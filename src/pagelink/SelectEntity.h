/*
 * Plain data for a select list on a page, with numbers starting at zero and strings empty.
 */
#pragma once

#include "pagelink/Component.h"
#include "pagelink/OptionEntity.h"

#include <QList>

// A select list; it announces numberLow + 256 x numberHigh options.
struct SelectEntity : Component {
    int mode = 0;
    int size = 0;
    int starty = 0;
    int number = 0;
    int pagesize = 0;
    int type = 0;
    int endy = 0;
    QString url;
    int member = 0;
    QString sDefault;
    // With numberLow 44 and numberHigh 1 the announced count is 300.
    int numberLow = 0;
    int numberHigh = 0;
    int height = 0;
    int adjustx = 0;
    int adjusty = 0;
    int width = 0;
    QString entityID;
    QString script;
    // Ownership is shared, so an option lives on while another holder keeps it.
    QList<std::shared_ptr<OptionEntity>> optionArrays;
    int fontSize = 0;
};
