#pragma once

#include "pagelink/Component.h"
#include "pagelink/HintEntity.h"

struct InputEntity : Component {
    int mode = 0;
    int size = 0;
    int endY = 0;
    int format = 0;
    int tip = 0;
    int tipx = 0;
    int tipy = 0;
    int bar = 0;
    int type = 0;
    int property1 = 0;
    int property2 = 0;
    int property3 = 0;
    // The maximum length in base-200 digits counted from 1; see the input controls.
    int len1 = 0;
    int len2 = 0;
    int len3 = 0;
    QString barcode;
    QString param;
    QString min;
    QString max;
    QString exclude;
    QString defaultValue;
    QString goodHint;
    QString badHint;
    int submit = 0;
    QString inputGroup;
    QString inputFilter;
    int focus = 0;
    QString strText;
    int width = 0;
    int adjustX = 0;
    int adjustY = 0;
    int fmt = 0;
    int height = 0;
    int minlen = 0;
    int disable = 0;
    int visible = 0;
    QString entityID;
    QString script;
    // The page hints named by goodHint and badHint, owned by the page array.
    std::weak_ptr<HintEntity> goodHintEntiy;
    std::weak_ptr<HintEntity> badHintEntity;
    int position = 0;
    int fontSize = 0;
    int border = 0;
    int blod = 0;
    QString borderColor;
    QString input7IamgeName;
};
