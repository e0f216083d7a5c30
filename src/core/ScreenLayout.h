#pragma once

#include <QSize>
#include <QVariantList>

// The screen the terminal has is its window: the screen's available area at start, or the size an
// option asks for. The device kind follows from its size, and the cell widths of the layout tables,
// which are those of the device kind's reference screen, follow its width, so that a page keeps
// its columns on a screen of any width.
class ScreenLayout {
public:
    ScreenLayout() = delete;

    static constexpr int phoneWidth = 375;
    static constexpr int tabletWidth = 768;

    // A tablet-sized screen: its shorter side at least 600 points.
    static bool isTablet(const QSize& screen);
    // The height of the keyboard a screen of this size shows before it reports its own: a
    // tablet's on a tablet-sized screen, else a phone's (Globe's two defaults).
    static float defaultKeyboardHeight(const QSize& screen);
    // The cell widths of a layout table for a screen of this width.
    static QVariantList cellWidthsFor(const QVariantList& table, bool tablet, int width);
};
