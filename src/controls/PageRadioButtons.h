#pragma once

class RadioButton;

// What a radio button asks of the page controller in charge (Globe.viewController): select it
// within its group, as a script asks, without calling the script's listener.
class PageRadioButtons {
public:
    virtual ~PageRadioButtons() = default;

    virtual void jsChangeRadioButtonCheck(RadioButton* button) = 0;

    // The page controller in charge; nothing when there is none.
    static PageRadioButtons* inCharge();
};
