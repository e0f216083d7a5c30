#pragma once

#include <QString>

// One choice of a radio button, a check box or a combobox: the id sent to the server, the title
// shown and whether it is chosen.
struct Option {
    QString optionId;
    QString value;
    bool selected = false;
};
