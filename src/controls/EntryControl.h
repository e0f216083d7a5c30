#pragma once

#include <QWidget>

#include <memory>

struct InputEntity;

// What the toast and the pop-ups need of an input control (one-line and multi-line inputs): its
// entity, and a way back to the system keyboard after a reader's own entry view was in use.
class EntryControl {
public:
    virtual ~EntryControl() = default;

    virtual std::shared_ptr<InputEntity> entryEntity() const = 0;
    virtual void useSystemKeyboard() = 0;

    // Formats 7 and 128 take their values from their own entry view, never the system keyboard.
    static bool keepsOwnEntryView(int format) { return format == 7 || format == 128; }
    // The input control behind a widget; nothing for any other widget.
    static EntryControl* of(QWidget* widget) { return dynamic_cast<EntryControl*>(widget); }
};
