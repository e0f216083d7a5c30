#pragma once

#include <QString>

// The English text scripts get for an SQLite result code. Codes are taken whole, so an extended
// code is an unknown error.
class SqlCodeText {
public:
    static QString of(int code);
};
