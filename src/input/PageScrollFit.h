#pragma once

#include <QEasingCurve>

#include <optional>

// What the page scroll view is fitted from, in points: the screen, the page's header and footer
// bars, its natural content height, the keyboard and the camera reader.
struct PageScrollMetrics {
    int screenHight = 0;
    float ios7StartPos = 0;
    bool isIOS7 = true;
    float highestUI = 0;
    // The frames of the bar views; 0 without a bar.
    float headerFrameHeight = 0;
    float footerFrameHeight = 0;
    float mHeaderViewHeight = 0;
    float mFooterViewHeight = 0;
    // The page has a "HEAD" or "FOOT" sub-page.
    bool hasHeaderPage = false;
    bool hasFooterPage = false;
    float mKeyBoardHeight = 0;
    float mDefaultKeyBoardHeight = 216;
    float mKeyBoardHeightOffSet = 60;
    bool keyboardShowed = false;
    bool cameraOpen = false;
    float toolbarHeight = 0;
    float rowHeight = 0;
    // The page scroll view's top in the window: the keyboard covers the window's bottom, not the
    // page's.
    float contentTop = 0;

    // The metrics of the running page as Globe holds them; the bars are the caller's.
    static PageScrollMetrics fromGlobe();
};

// Where a scroll goes: the page controller's own scroll view, or the one Globe names (the main
// page's, also while a dialog page runs).
struct ScrollOffset {
    bool onGlobeView = true;
    float y = 0;
};

// The numbers of the page scroll: content heights that fit the page with or without the keyboard,
// and offsets that keep a focused input (its top y on the page, its size in half rows past the
// first, its rows when it is a multi-line input) above the keyboard.
class PageScrollFit {
public:
    PageScrollFit() = delete;

    // The page scroll comes back to the fitted page in 0.275 s, easing in and out.
    static constexpr int restoreMilliseconds = 275;
    static QEasingCurve restoreCurve();

    // The keyboard height (the default one while none was reported) and the room kept above it.
    static float keyboardBand(const PageScrollMetrics& m);
    // The input's bottom: each of its rows is one row, and half a row for each size unit past the
    // first.
    static double inputBottom(double top, int size, float rowHeight, int rows = 1);

    // The content height while an input is brought above the keyboard.
    static float keyboardContentHeight(const PageScrollMetrics& m);
    // The offset that lifts the input above the keyboard band, never past its top; nothing when it
    // is above already.
    static std::optional<float> keyboardOffset(const PageScrollMetrics& m, double top, int size,
                                               int rows = 1);
    // The offset at a page's arrival that brings its focused input above the band at the window's
    // foot (the keyboard's when the input shows it), never past its top; nothing when it is above.
    static std::optional<float> arrivalOffset(const PageScrollMetrics& m, double top, int size, float band);
    // The content height of the page fitted between its bars.
    static float restoredContentHeight(const PageScrollMetrics& m);
    // The offset after a focus move to the next input; nothing when it can be seen as it is.
    static std::optional<ScrollOffset> nextInputOffset(const PageScrollMetrics& m, double top, int size,
                                                       int rows = 1);
    // The offset when an input begins editing below the header bar; nothing when it can be seen.
    static std::optional<float> editingOffset(const PageScrollMetrics& m, double top, int size);
    // The offset that lifts a touched camera-scan input above the keyboard, with no room kept
    // above it; nothing when it is above already.
    static std::optional<float> cameraInputOffset(const PageScrollMetrics& m, double top, int size);
};
