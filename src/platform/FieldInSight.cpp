#include "platform/FieldInSight.h"

#include <QAbstractScrollArea>
#include <QScrollBar>
#include <QScroller>

#include <algorithm>

namespace {

// How far the area must scroll: down to the field's top above it, or up until the field's foot is
// above the line, never past its top.
int stepFor(int fieldTop, int fieldBottom, int portTop, int line) {
    if (fieldTop < portTop)
        return fieldTop - portTop;
    if (fieldBottom > line)
        return std::min(fieldBottom - line, fieldTop - portTop);
    return 0;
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
        const int fieldTop = field->mapTo(window, QPoint(0, 0)).y();
        QScrollBar* bar = area->verticalScrollBar();
        const int step = std::clamp(stepFor(fieldTop, fieldTop + field->height(), portTop, line),
                                    bar->minimum() - bar->value(), bar->maximum() - bar->value());
        if (step == 0)
            continue;
        // A glide still under way would carry the field off again.
        if (QScroller::hasScroller(port))
            QScroller::scroller(port)->stop();
        bar->setValue(bar->value() + step);
    }
}
