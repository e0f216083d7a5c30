/*
 * Compares a script's new title or visibility with the entity, and on a difference updates the
 * entity and queues the widget's change.
 */
#include "script/MirrorSteps.h"

#include "controls/GridGeometry.h"
#include "script/ScriptMirrors.h"

#include <QFontMetricsF>
#include <QWidget>

namespace MirrorSteps {

void writeTitle(QString& entityValue, int entityWidth, QWidget* control, float fontPoints,
                const QString& text, std::function<void(const QString&)> show) {
    if (text == entityValue)
        return;
    if (entityWidth == 0) {
        // Rounded up below, so that a width of 41.2 becomes 42 and the last letter keeps its room.
        const qreal width = QFontMetricsF(GridGeometry::font(fontPoints)).horizontalAdvance(text);
        ScriptMirrors::later(control, [control, width] {
            control->setGeometry(control->x(), control->y(), qCeil(width), control->height());
        });
    }
    ScriptMirrors::later(control, [show = std::move(show), text] { show(text); });
    entityValue = text;
}

void writeVisible(int& entityVisible, QWidget* control, bool shown, std::function<void()> beforeHide) {
    const int hidden = shown ? 0 : 1;
    if (entityVisible == hidden)
        return;
    entityVisible = hidden;
    // The control is captured as a plain pointer; passing it as the guard as well keeps the change
    // from running on a deleted widget.
    ScriptMirrors::later(control, [control, shown, beforeHide = std::move(beforeHide)] {
        if (!shown && beforeHide)
            beforeHide();
        control->setVisible(shown);
    });
}

} // namespace MirrorSteps
