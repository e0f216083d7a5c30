#include "input/SettingKeyboardScroll.h"

#include "controls/ScrollView.h"

#include <QApplication>
#include <QScrollBar>

#include <algorithm>

// The field may lie in a table that scrolls of its own inside the screen's scroll area: each area
// it lies in, the innermost first, scrolls as far as the field still needs and as the area reaches,
// never past the field's top.
void SettingKeyboardScroll::showEditedField(const QRect& keyboard) {
    ScrollView* scroll = settingScrollView();
    QWidget* field = QApplication::focusWidget();
    if (!scroll || keyboard.isEmpty() || !field || !scroll->isAncestorOf(field))
        return;
    const QWidget* window = scroll->window();
    for (QWidget* up = field->parentWidget(); up; up = up->parentWidget()) {
        auto* area = qobject_cast<QAbstractScrollArea*>(up);
        if (!area)
            continue;
        const QWidget* port = area->viewport();
        const int portTop = port->mapTo(window, QPoint(0, 0)).y();
        const int fieldTop = field->mapTo(window, QPoint(0, 0)).y();
        const int line = std::min(keyboard.top(), portTop + port->height());
        QScrollBar* bar = area->verticalScrollBar();
        const int lift =
            std::min({fieldTop + field->height() - line, fieldTop - portTop, bar->maximum() - bar->value()});
        if (lift > 0)
            bar->setValue(bar->value() + lift);
        if (area == scroll)
            return;
    }
}
