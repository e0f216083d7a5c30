#pragma once

#include <QList>
#include <QRect>

class Grid;
struct Globe;
class QWidget;

// The page's columns follow the screen width: on a size change every control of the page's
// containers moves and stretches with the cell width, from the frame it was built with, while rows
// keep their height (the page scrolls). A page laid out for a width is the page built for it, and
// a return to the width it was built for gives back its built frames. A grid's columns follow the
// same way, and the controls in its cells with their columns. The cell widths in Globe follow too,
// for the controls built next.
class PageColumns {
public:
    // Whether the cell widths in Globe follow the spread: a dialog page shares them with the page
    // behind it, whose spread has moved them already.
    enum class CellWidths { Follow, Stay };

    // The width the page's grid is spread for; the first size change spreads from it.
    void startAt(int width);
    int width() const { return width_; }

    // Lays the controls of these container contents out for the new screen width.
    void spread(const QList<QWidget*>& contents, int width, CellWidths cells = CellWidths::Follow);

    // The frame of a control built at builtWidth, laid out for width within a room as wide as room
    // (the screen for a page control, its column for a control in a grid's cell). A width measured
    // from the control's text is kept while it fits in the room.
    static QRect frameFor(const QRect& built, int builtWidth, int width, int room, bool widthFromText);
    // The cell widths of a Globe for a screen width grown by the factor.
    static void spreadCellWidths(Globe& globe, double factor);

private:
    static void spreadControl(QWidget* control, int builtWidth, int width, int room);
    // Answers the grid's new content width.
    static int spreadGrid(Grid& grid, int spreadWidth, int builtWidth, int width, int builtLeft);

    int width_ = 0;
};
