#pragma once

class SettingTableCell;

// A field row of the communication settings: the field's label, its stored value, its tag and its
// keyboard (numbers and punctuation for the address, the number pad for the others).
class CommFieldCell {
public:
    CommFieldCell() = delete;

    static SettingTableCell* make(int tag);
};
