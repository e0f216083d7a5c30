#pragma once

#include <QString>

class QWidget;

// What the one-line and multi-line inputs ask of the page controller that handles their editing.
// The page controller implements it and hands itself to each input it builds (setEditHooks); an
// input without hooks accepts every change and reports nothing. All calls come on the main thread.
class InputEditHooks {
public:
    virtual ~InputEditHooks() = default;

    // Before the input takes the keyboard focus; false keeps the focus where it was.
    virtual bool shouldBeginEditing(QWidget* input) = 0;
    // Before a change replaces length characters from start of the input's text by replacement;
    // pasted tells a paste from typing. False refuses the change: the input keeps its old text,
    // unless the handler has meanwhile set a text of its own, which then stays.
    virtual bool shouldChangeCharacters(QWidget* input, int start, int length, const QString& replacement,
                                        bool pasted) = 0;
    virtual void editingBegan(QWidget* input) = 0;
    virtual void editingEnded(QWidget* input) = 0;
    // The Done key (Return or Enter) of the input.
    virtual void returnPressed(QWidget* input) = 0;
    // Tab (forward) or Shift+Tab in the input: the focus moves to the next or the previous input.
    virtual void tabPressed(QWidget* input, bool forward) = 0;
    // The control takes the page focus: the control that had it loses its focus look. Inputs reach
    // it on Globe.viewController, the page controller in charge.
    virtual void cancelLastControlsTheFocus(QWidget* control) = 0;

    // The hooks of the page controller in charge; nothing when there is none.
    static InputEditHooks* inCharge();
};
