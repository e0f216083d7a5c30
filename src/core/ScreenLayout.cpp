/*
 * Derives the device kind from the screen's shorter side to pick a keyboard height, and scales
 * cell widths from the reference width that the caller's flag selects.
 */
#include "core/ScreenLayout.h"

#include "core/Globe.h"

#include <algorithm>

namespace {

constexpr int tabletShorterSide = 600;

} // namespace

bool ScreenLayout::isTablet(const QSize& screen) {
    return std::min(screen.width(), screen.height()) >= tabletShorterSide;
}

float ScreenLayout::defaultKeyboardHeight(const QSize& screen) {
    const Globe* globe = Globe::getInstall();
    return isTablet(screen) ? globe->mDefaultKeyBoardHeight_ipad : globe->mDefaultKeyBoardHeight_iphone;
}

QVariantList ScreenLayout::cellWidthsFor(const QVariantList& table, bool tablet, int width) {
    // The cast keeps the fraction: a phone 414 wide gives 1.104, so a cell of 100 becomes 110.4.
    const double factor = double(width) / (tablet ? tabletWidth : phoneWidth);
    QVariantList cells;
    cells.reserve(table.size());
    for (const QVariant& cell : table)
        cells.append(cell.toDouble() * factor);
    return cells;
}
