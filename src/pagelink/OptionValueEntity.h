#pragma once

#include "pagelink/Component.h"

struct OptionEntity;

// One value line of an option.
struct OptionValueEntity : Component {
    int adjustx = 0;
    QString value;
    QString entityID;
    // Not owning: the option owns its value lines.
    std::weak_ptr<OptionEntity> parrentOption;
};
