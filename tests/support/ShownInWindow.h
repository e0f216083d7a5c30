#pragma once

#include <QWidget>

// The part of a widget that its window shows, in the window's coordinates: its frame cut by the
// frame of every widget it lies in, scroll areas' viewports included.
inline QRect shownInWindow(const QWidget* widget) {
    const QWidget* window = widget->window();
    QRect shown(widget->mapTo(window, QPoint(0, 0)), widget->size());
    for (const QWidget* up = widget->parentWidget(); up && up != window; up = up->parentWidget())
        shown &= QRect(up->mapTo(window, QPoint(0, 0)), up->size());
    return shown & window->rect();
}

// The whole widget shows in its window, above the line.
inline bool wholeAbove(const QWidget* widget, int line) {
    const QRect shown = shownInWindow(widget);
    return !shown.isEmpty() && shown.size() == widget->size() && shown.bottom() < line;
}
