#pragma once

class QFocusEvent;
class QMouseEvent;

// A tap brings the focus to an editor before its press arrives. The text selected as that editing
// began stays selected: the press and the drag after it place no caret. The release goes on to the
// editor, so it still brings the on-screen keyboard up.
class FocusingPress {
public:
    // After the editor took the focus and began editing, with what it then selected.
    void focusedIn(const QFocusEvent* event, bool textSelected);
    void focusedOut();
    // Whether the editor leaves this press alone; only the first press after the focus can be held.
    bool holdsPress(const QMouseEvent* event);
    bool holdsMove() const { return holding_; }
    void released() { holding_ = false; }

private:
    bool keepsSelection_ = false;
    bool holding_ = false;
};
