#pragma once

// Switches the page grid in Globe to the layout of a sub-page (header, footer or pop-up) by its
// layout number, counted from 1, unless the page has its own SCREEN_INFO grid.
class PageLayout {
public:
    PageLayout() = delete;

    // A number outside the layout tables keeps the current grid. Afterwards, when the screen
    // action flags ask for it, the page controller in charge fits the grid to the screen direction.
    static void useSubPageLayout(int layoutNumber);

private:
    static void useLayoutTables(int layoutNumber);
};
