/*
 * A page component that carries four strings, empty until assigned.
 */
#pragma once

#include "pagelink/Component.h"

struct SettingEntity : Component {
    QString name;
    QString value;
    QString validate;
    QString entityID;
};
