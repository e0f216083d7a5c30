/*
 * Refits built controls to a new page width by scaling their horizontal places and leaving their
 * heights and tops alone. spread() walks the controls and hands each to spreadControl(), which
 * works from the frame stored at its first change and goes through spreadGrid() into nested cells.
 * width_ holds the width of the last layout, so startAt() or a first spread() must set it before
 * anything can be scaled.
 */
#include "pagerunner/PageColumns.h"

#include "controls/ControlBlock.h"
#include "controls/Grid.h"
#include "controls/GridCell.h"
#include "controls/GridGeometry.h"
#include "core/Globe.h"

#include <QTableView>
#include <QVariant>
#include <QWidget>

#include <algorithm>
#include <cmath>

namespace {

// Where a control keeps the frame it was built with and the width it was built for.
constexpr char builtFrameKey[] = "tarvoBuiltFrame";
constexpr char builtWidthKey[] = "tarvoBuiltWidth";

} // namespace

void PageColumns::startAt(int width) {
    width_ = width;
}

QRect PageColumns::frameFor(const QRect& built, int builtWidth, int width, int room, bool widthFromText) {
    // At the built width the original frame comes back untouched, so going from 320 to 480 and
    // back to 320 loses nothing to rounding.
    if (builtWidth <= 0 || builtWidth == width)
        return built;
    const double factor = double(width) / builtWidth;
    const int left = int(std::lround(built.x() * factor));
    // Both edges are rounded rather than the width, so neighbours still meet. At factor 1.5,
    // controls at 0 to 107 and 107 to 214 share the edge 161 and become 161 and 160 wide.
    const int right = int(std::lround((built.x() + built.width()) * factor));
    // A width taken from the text does not shrink below its built size unless the room runs out;
    // the maximum below keeps the result from going negative.
    const int kept = widthFromText ? std::min(built.width(), room - left) : 0;
    return {left, built.y(), std::max({0, right - left, kept}), built.height()};
}

void PageColumns::spread(const QList<QWidget*>& contents, int width, CellWidths cells) {
    if (width <= 0)
        return;
    // With no earlier width there is no factor to scale by, so the first call only records it.
    if (width_ <= 0 || width_ == width) {
        width_ = width;
        return;
    }
    for (QWidget* content : contents) {
        if (!content)
            continue;
        for (QWidget* control : ControlBlock::controlsOf(content))
            spreadControl(control, width_, width, width);
        // The blocks take their controls' new places before the next paint: what a later change of
        // a block's reach uncovers stays unpainted.
        ControlBlock::showBlocks(content);
    }
    // Unlike the frames, these widths are scaled from their current values, so the factor is
    // relative to the last spread and width_ may change only afterwards.
    if (cells == CellWidths::Follow)
        spreadCellWidths(*Globe::getInstall(), double(width) / width_);
    width_ = width;
}

// Parts pinned to the control's right edge (an arrow, a scan icon) stay at that edge.
void PageColumns::spreadControl(QWidget* control, int spreadWidth, int width, int room) {
    QVariant built = control->property(builtFrameKey);
    // First visit: the present geometry belongs to the width before this change, so both are
    // stored together as the base for later spreads.
    if (!built.isValid()) {
        built = control->geometry();
        control->setProperty(builtFrameKey, built);
        control->setProperty(builtWidthKey, spreadWidth);
    }
    const int builtWidth = control->property(builtWidthKey).toInt();
    QRect frame = frameFor(built.toRect(), builtWidth, width, room, GridGeometry::widthFromText(control));
    // A grid never shows more than its content.
    if (auto* grid = qobject_cast<Grid*>(control))
        frame.setWidth(
            std::min(frame.width(), spreadGrid(*grid, spreadWidth, builtWidth, width, built.toRect().x())));
    // Comes after the grid step, because nested controls may need new places even when the grid's
    // own frame stays the same.
    if (frame == control->geometry())
        return;
    // Taken before the resize, since a part counts as pinned by its right edge meeting the old
    // width. A 20 wide icon at 80 in a 100 wide control moves to 130 when the control grows to
    // 150. Parts starting at 0 are left out.
    const int oldWidth = control->width();
    QList<QWidget*> pinned;
    for (QObject* child : control->children())
        if (auto* part = qobject_cast<QWidget*>(child);
            part && !part->isWindow() && part->x() > 0 && part->x() + part->width() == oldWidth)
            pinned.append(part);
    control->setGeometry(frame);
    for (QWidget* part : pinned)
        part->move(frame.width() - part->width(), part->y());
}

int PageColumns::spreadGrid(Grid& grid, int spreadWidth, int builtWidth, int width, int builtLeft) {
    // The factor is measured from the built width, not from the last spread; an unknown built
    // width leaves it at 1.
    grid.spreadColumns(builtWidth > 0 ? double(width) / builtWidth : 1.0, builtLeft);
    for (int r = 0; r < grid.dataArray.size(); ++r) {
        for (int c = 0; c < grid.dataArray[r].size(); ++c) {
            const GridCell* cell = grid.dataArray[r][c]->subGridComponent ? grid.cellAt(r, c) : nullptr;
            if (!cell || !cell->content())
                continue;
            // Nested controls scale with the page, but their room is the column's width, read
            // after the columns were spread.
            for (QWidget* nested : ControlBlock::controlsOf(cell->content()))
                spreadControl(nested, spreadWidth, width, grid.collectionView->columnWidth(c));
        }
    }
    return grid.contentSizeInPoints().width();
}

void PageColumns::spreadCellWidths(Globe& globe, double factor) {
    globe.bitmap = float(globe.bitmap * factor);
    globe.widthestUI = float(globe.widthestUI * factor);
    QVariantList cells = globe.bitmaps;
    for (QVariant& cell : cells)
        cell = cell.toDouble() * factor;
    globe.bitmaps = cells;
}
