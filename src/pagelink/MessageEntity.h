#pragma once

#include "pagelink/Component.h"

// The answer of a server message page: the text shown and its message code.
struct MessageEntity : Component {
    QString title;
    QString value;
    QString entityID;
};
