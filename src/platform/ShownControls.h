#pragma once

#include <QPoint>
#include <QPointer>
#include <QRect>
#include <QRegion>
#include <QVariant>

#include <optional>
#include <vector>

class QWidget;

// The controls that the application's windows show, each at the place it takes on the screen:
// what a finger may land on. Taken when a tap acts, it tells a later tap whether the control under
// it stood there then, at that place, drawing the same.
class ShownControls {
public:
    // The innermost control that takes a finger at a point, where it stands on the screen.
    struct Control {
        QPointer<QWidget> widget;
        QRect frame;
        // The set of controls a part draws itself, such as the keys of the on-screen keyboard.
        QVariant drawnSet;

        bool operator==(const Control& other) const;
    };

    // What the windows show now.
    static ShownControls now();
    // A part that draws controls of its own names the set it draws: another set puts other controls
    // under the finger, though the part stays where it was.
    static void setDrawnSet(QWidget* part, const QVariant& set);

    // The control that a finger at the global point lands on; none where no window is.
    std::optional<Control> at(const QPoint& global) const;

private:
    struct Shown {
        Control control;
        // The part of the frame in sight: the frames it lies in cut it.
        QRect inSight;
        // Where a finger reaches it, when it or a widget it lies in takes the finger only inside a mask.
        std::optional<QRegion> reached;
    };
    void addTree(QWidget* widget, const QRect& clip, const std::optional<QRegion>& reached);

    // In the order they are drawn: the windows, then what lies in each from the bottom up.
    std::vector<Shown> shown_;
};
