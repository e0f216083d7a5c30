#pragma once

#include "core/Globe.h"
#include "pagelink/Component.h"

// A sub-page: a header or footer bar, or a pop-up. It takes the entities that follow it in the
// stream; it stands first in its own allSubEntity as a non-owning entry, so that the list does not
// keep its own sub-page alive.
struct SubXmlEntity : Component {
    int bitmap = 0;
    int result = 0;
    int dialog = 0;
    int width = 0;
    int height = 0;
    QString name;
    QString entityID;
    PageArray allSubEntity;
};
