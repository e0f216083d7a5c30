/*
 * Holds one select option as plain data; it shares ownership of its value lines, whose weak back
 * pointers avoid a cycle.
 */
#pragma once

#include "pagelink/Component.h"
#include "pagelink/OptionValueEntity.h"

#include <QList>

// One option of a select list.
struct OptionEntity : Component {
    QString key;
    QString url;
    QString value;
    int member = 0;
    int adjustx = 0;
    QList<std::shared_ptr<OptionValueEntity>> optionValueArrays;
    bool isExpended = false;
    QString entityID;
    QString mBgColor;
    QString mFgColor;
};
