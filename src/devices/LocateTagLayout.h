#pragma once

#include <QRect>

class ScreenMetrics;

// Where the tag-locating screen's views stand on a screen: the rows of controls across the width,
// and the radar with its result box in the space left, below the rows on a screen taller than wide
// and beside them on a wide one.
struct LocateTagLayout {
    QRect titleRow;
    QRect titleLabel;
    QRect backButton;
    QRect powerField;
    QRect readButton;
    QRect uiiLabel;
    QRect uiiBox;
    QRect uiiButton;
    QRect searchButton;
    QRect radar;
    // Within the radar.
    QRect radarView;
    QRect result;
    QRect picker;

    static LocateTagLayout forScreen(const ScreenMetrics& screen);
};
