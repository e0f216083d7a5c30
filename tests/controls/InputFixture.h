#pragma once

#include "ControlsFixture.h"
#include "pagelink/InputEntity.h"

#include <memory>

// An input entity at a grid place, one row high, font size step 1 and no length limit.
inline std::shared_ptr<InputEntity> inputEntity(int type, int column = 1, int row = 1, int width = 0) {
    auto entity = std::make_shared<InputEntity>();
    entity->type = type;
    entity->point_x = column;
    entity->point_y = row;
    entity->width = width;
    entity->size = 1;
    entity->len1 = 1;
    entity->len2 = 1;
    entity->len3 = 1;
    entity->focus = 3;
    entity->param = QStringLiteral("field");
    return entity;
}
