#pragma once

#include <QObject>
#include <QPointF>

class QAbstractScrollArea;
class QScrollEvent;
class QScrollPrepareEvent;
class QScroller;
class QWidget;

// A scroll area that scrolls under a finger, and under the mouse that stands for it, as a phone's
// scroll views do: a drag moves the content, a flick glides on, and it does not bounce at its ends.
// Qt's kinetic scroller does the scrolling; TapOrDrag tells it the drags and keeps the taps for the
// controls. The scroller works in pixels while a text or item view steps its scroll bars by lines
// or rows: a bar's step is a viewport over its page step. A scroll bar switched off does not move.
class FingerScrolling : public QObject {
public:
    static void enable(QAbstractScrollArea* area);
    // The finger scrolling of this viewport; nothing when it has none.
    static FingerScrolling* of(const QWidget* viewport);

    QScroller* scroller() const;
    // Whether the content can follow a finger moved so far, along the way it mostly went: its bar
    // is on and not yet at its end that way.
    bool follows(QPointF fingerMove) const;
    // Whether the content would scroll down were it taller than the area: its bar down is on.
    bool scrollsDown() const;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    explicit FingerScrolling(QAbstractScrollArea* area);
    void prepare(QScrollPrepareEvent* event) const;
    void scroll(const QScrollEvent* event) const;
    // The pixels of one step of each scroll bar.
    QPointF stepPixels() const;

    QAbstractScrollArea* area_;
};
