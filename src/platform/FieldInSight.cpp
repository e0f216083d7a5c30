#include "platform/FieldInSight.h"

#include <QAbstractScrollArea>
#include <QScrollBar>
#include <QScroller>

#include <algorithm>

namespace {

// How far the area must scroll: down to the part's top above the area, or up until the part's foot
// is above the line, never past its top.
int stepFor(const QRect& part, int portTop, int line) {
    if (part.top() < portTop)
        return part.top() - portTop;
    if (part.bottom() >= line)
        return std::min(part.bottom() + 1 - line, part.top() - portTop);
    return 0;
}

// What must show of the field, in the window: all of it where it fits the room, else the line that
// is being typed, or its top where it has no caret.
QRect partToShow(const QWidget* field, int room) {
    const QRect frame(field->mapTo(field->window(), QPoint(0, 0)), field->size());
    if (frame.height() <= room)
        return frame;
    const QRect caret = field->inputMethodQuery(Qt::ImCursorRectangle).toRect();
    if (!caret.isValid())
        return frame;
    return caret.translated(frame.topLeft());
}

} // namespace

void FieldInSight::bring(QWidget* field, const QRect& keyboard) {
    if (!field)
        return;
    const QWidget* window = field->window();
    for (QWidget* up = field->parentWidget(); up; up = up->parentWidget()) {
        auto* area = qobject_cast<QAbstractScrollArea*>(up);
        if (!area)
            continue;
        QWidget* port = area->viewport();
        const int portTop = port->mapTo(window, QPoint(0, 0)).y();
        const int portBottom = portTop + port->height();
        const int line = keyboard.isEmpty() ? portBottom : std::min(keyboard.top(), portBottom);
        QScrollBar* bar = area->verticalScrollBar();
        const int step = std::clamp(stepFor(partToShow(field, line - portTop), portTop, line),
                                    bar->minimum() - bar->value(), bar->maximum() - bar->value());
        if (step == 0)
            continue;
        // A glide still under way would carry the field off again.
        if (QScroller::hasScroller(port))
            QScroller::scroller(port)->stop();
        bar->setValue(bar->value() + step);
    }
}
