#pragma once

// What the form controls ask of the page controller in charge (Globe.viewController). The page
// controllers implement it; the controls find it on the controller object.
class PageControllerControls {
public:
    virtual ~PageControllerControls() = default;

    // Recomputes the page grid (Globe.bitmap, clospan_height, fontSize) for the screen direction.
    virtual void landscapeAdapter() = 0;
    // Refits the page's content area above the keyboard and scrolls the focused input into view.
    virtual void changeScrolView() = 0;
    // Lays the page's content area out again between the header and footer bars.
    virtual void restoreScrolView() = 0;

    // The controls of the page controller in charge; nothing when there is none.
    static PageControllerControls* inCharge();
};
