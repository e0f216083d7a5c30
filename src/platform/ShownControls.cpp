#include "platform/ShownControls.h"

#include <QApplication>
#include <QWidget>

#include <algorithm>

namespace {

const char* const drawnSetName = "shownControlsDrawnSet";

// Pop-ups, tool windows and tips lie over the plain windows they belong to.
bool liesOverWindows(const QWidget* window) {
    return window->windowType() != Qt::Window && window->windowType() != Qt::Widget;
}

} // namespace

bool ShownControls::Control::operator==(const Control& other) const {
    return widget && widget == other.widget && frame == other.frame && drawnSet == other.drawnSet;
}

ShownControls ShownControls::now() {
    QList<QWidget*> windows = QApplication::topLevelWidgets();
    windows.removeIf([](const QWidget* window) { return !window->isVisible(); });
    std::stable_partition(windows.begin(), windows.end(),
                          [](const QWidget* window) { return !liesOverWindows(window); });
    ShownControls controls;
    for (QWidget* window : windows)
        controls.addTree(window, window->geometry(), std::nullopt);
    return controls;
}

void ShownControls::setDrawnSet(QWidget* part, const QVariant& set) {
    part->setProperty(drawnSetName, set);
}

// A widget hidden, or passed through by the finger, takes nothing of it, nor does what lies in it; a
// masked one (a transparent cover over the page's controls) takes it only inside its mask, nor does
// what lies in it outside, as the window hands the press on.
void ShownControls::addTree(QWidget* widget, const QRect& clip, const std::optional<QRegion>& reached) {
    const QRect frame(widget->mapToGlobal(QPoint(0, 0)), widget->size());
    const QRect inSight = frame & clip;
    std::optional<QRegion> reach = reached;
    if (const QRegion mask = widget->mask(); !mask.isEmpty())
        reach = mask.translated(frame.topLeft()) & reach.value_or(QRegion(inSight));
    shown_.push_back({{widget, frame, widget->property(drawnSetName)}, inSight, reach});
    for (QObject* child : widget->children()) {
        auto* inner = qobject_cast<QWidget*>(child);
        if (inner && !inner->isWindow() && inner->isVisible() &&
            !inner->testAttribute(Qt::WA_TransparentForMouseEvents))
            addTree(inner, inSight, reach);
    }
}

std::optional<ShownControls::Control> ShownControls::at(const QPoint& global) const {
    const auto under = std::find_if(shown_.rbegin(), shown_.rend(), [&global](const Shown& shown) {
        return shown.inSight.contains(global) && (!shown.reached || shown.reached->contains(global));
    });
    if (under == shown_.rend())
        return std::nullopt;
    return under->control;
}
