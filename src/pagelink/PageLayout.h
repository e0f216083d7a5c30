#pragma once

#include "pagelink/ServerMessageCodes.h"

// The kind byte that starts each entity of a page stream.
struct EntityKinds {
    int text = 1;
    int button = 2;
    int input = 3;
    int splash = 4;
    int select = 5;
    int hint = 6;
    int print = 7;
    int setting = 8;
    int message = 9;
    int file = 11;
    int image = 12;
    int option = 14;
    int optionValue = 15;
    int subxml = 20;
    int grid = 39;
    int gridCells = 42;
};

// How a page stream is to be read: the protocol version (14, 15, 17 and 20 the current layouts, any
// other the older ones), the code page of its texts, its kind bytes, and where the texts of a server
// message come from.
struct PageLayout {
    int version = 0;
    int codePage = 0;
    EntityKinds kinds;
    MessageTextSources messageTexts = MessageTextSources::standard();
};
