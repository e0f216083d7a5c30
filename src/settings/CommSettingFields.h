#pragma once

#include "settings/CommSettingRules.h"

class SettingTableCell;

// What the communication settings forms share: a field row (the field's label, its stored value, its
// tag and its keyboard: numbers and punctuation for the address, the number pad for the others), the
// values in use, and the writing of the fields to config.plist.
class CommSettingFields {
public:
    CommSettingFields() = delete;

    // The field shows `text`, or its stored value when `text` is null.
    static SettingTableCell* makeCell(int tag, const QString& text = QString());
    static CommSettingRules::InUse inUse();
    // Leaving: the page takes the keyboard back, with its Done button when it had one.
    static void releaseKeyboard();
    // Answers whether anything was written.
    static bool store(const QList<CommSettingRules::Write>& writes);
};
