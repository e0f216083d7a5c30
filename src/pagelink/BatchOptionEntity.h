#pragma once

#include <QString>

// One row of the list of stored pages: the cache name of the page's header and the file's path.
struct BatchOptionEntity {
    QString cache;
    QString path;
};
