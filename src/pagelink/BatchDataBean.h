#pragma once

#include <QString>

// One row of the SQLite batch store.
struct BatchDataBean {
    int id = 0;
    QString url;
    QString time;
};
