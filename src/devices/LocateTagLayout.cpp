/*
 * Computes every rectangle of the tag-locating screen from the screen's size and scale, without
 * touching a widget. The control rows come first, since on a tall screen the radar's area starts
 * below the search button. The radar is then shrunk to leave room for the result box under it, and
 * the box is placed from the radar's final height.
 */
#include "devices/LocateTagLayout.h"

#include "controls/ScreenMetrics.h"
#include "devices/LocatePickerPanel.h"

#include <algorithm>

namespace {

// The phone design, in points.
constexpr qreal titleRowHeight = 64;
constexpr qreal margin = 20;
constexpr qreal powerRowTop = 80;
constexpr qreal powerRowHeight = 34;
constexpr qreal readButtonHeight = 36;
constexpr qreal rowGap = 15;
constexpr qreal uiiRowTop = 130;
constexpr qreal uiiLabelWidth = 50;
constexpr qreal uiiBoxHeight = 60;
constexpr qreal uiiButtonWidth = 45;
constexpr qreal uiiGap = 5;
constexpr qreal searchTop = 205;
constexpr qreal searchHeight = 40;
constexpr qreal radarWidth = 260;
constexpr qreal radarHeight = 290;
constexpr qreal resultGap = 5;
constexpr qreal resultWidth = 200;
constexpr qreal resultHeight = 60;
constexpr qreal bottomMargin = 10;

} // namespace

LocateTagLayout LocateTagLayout::forScreen(const ScreenMetrics& screen) {
    const auto s = [&screen](qreal points) { return screen.scaled(points); };
    const int width = screen.width();
    const int height = screen.height();
    LocateTagLayout layout;
    layout.titleRow = QRect(0, 0, width, s(titleRowHeight));
    layout.titleLabel = QRect(s(60), s(20), std::max(0, width - s(120)), s(44));
    layout.backButton = screen.scaled(QRectF(10, 20, 37, 22));

    // The controls' column: the whole width, or its left half on a wide screen.
    const int column = screen.isLandscape() ? width / 2 : width;
    const int left = s(margin);
    const int inner = std::max(0, column - 2 * left);
    const int half = (inner - s(rowGap)) / 2;
    layout.powerField = QRect(left, s(powerRowTop), half, s(powerRowHeight));
    // Placed from the right edge, so an odd pixel lost in halving goes into the gap. Unscaled, a
    // width of 375 gives inner 335 and half 160: the field spans 20 to 180 and the button starts
    // at 195.
    layout.readButton = QRect(left + inner - half, s(powerRowTop), half, s(readButtonHeight));
    layout.uiiLabel = QRect(left, s(uiiRowTop), s(uiiLabelWidth), s(powerRowHeight));
    layout.uiiButton =
        QRect(left + inner - s(uiiButtonWidth), s(uiiRowTop), s(uiiButtonWidth), s(powerRowHeight));
    const int boxLeft = left + s(uiiLabelWidth + uiiGap);
    layout.uiiBox = QRect(boxLeft, s(uiiRowTop), std::max(0, layout.uiiButton.x() - s(uiiGap) - boxLeft),
                          s(uiiBoxHeight));
    layout.searchButton = QRect(left, s(searchTop), inner, s(searchHeight));

    // The radar and its result box: the rest of the width below the rows, or the right half.
    const QRect area = screen.isLandscape()
                           ? QRect(column, s(powerRowTop), width - column, height - s(powerRowTop))
                           : QRect(0, layout.searchButton.bottom() + 1 + s(rowGap), width,
                                   height - layout.searchButton.bottom() - 1 - s(rowGap));
    // The radar takes the smallest of its design width, the area's width and the width its height
    // allows. Unscaled at 320 by 568, the area is 308 high, which leaves 233 for the radar: 233 *
    // 260 / 290 gives a side of 208 and a height of 232. Negative room ends as a side of 0.
    const int roomBelow = area.height() - s(resultGap + resultHeight + bottomMargin);
    const int radarSide = std::max(
        0, std::min({s(radarWidth), area.width() - 2 * left, int(roomBelow * radarWidth / radarHeight)}));
    const int radarTall = int(radarSide * radarHeight / radarWidth);
    layout.radar = QRect(area.x() + (area.width() - radarSide) / 2, area.y(), radarSide, radarTall);
    layout.radarView = QRect(0, 0, radarSide, radarSide);
    const int resultWide = std::min(s(resultWidth), std::max(0, area.width() - 2 * left));
    // QRect::bottom() is the last row inside the rectangle, hence the + 1 before the gap.
    layout.result = QRect(area.x() + (area.width() - resultWide) / 2,
                          layout.radar.bottom() + 1 + s(resultGap), resultWide, s(resultHeight));
    // The panel height is a fixed number of pixels, not scaled like the rest, and the panel
    // overlaps whatever stands at the bottom.
    layout.picker = QRect(0, height - LocatePickerPanel::panelHeight, width, LocatePickerPanel::panelHeight);
    return layout;
}
