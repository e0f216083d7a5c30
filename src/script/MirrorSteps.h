#pragma once

#include <QString>

#include <functional>

class QWidget;

// The steps the mirrors of buttons, labels and inputs share. The entity changes at once; the
// control after the script call has returned.
namespace MirrorSteps {

// A new title of a button or label; nothing when it is the entity's value already. A control of
// width 0 sizes itself to its title: it takes the title's width in the font of fontPoints.
void writeTitle(QString& entityValue, int entityWidth, QWidget* control, float fontPoints,
                const QString& text, std::function<void(const QString&)> show);
// The entity keeps 1 for hidden and 0 for shown. Before hiding, beforeHide runs on the control.
void writeVisible(int& entityVisible, QWidget* control, bool shown, std::function<void()> beforeHide = {});

} // namespace MirrorSteps
