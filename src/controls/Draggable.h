#pragma once

#include <QObject>
#include <QPointF>
#include <QPointer>
#include <QRect>

class QWidget;

// Dragging by finger for any view, stored with the view as its child: the view follows a one-finger
// drag inside its parent and, when released, stays, returns to where the drag began, pulls over to
// the nearer side edge, or snaps to an edge with half of it hidden in a clipping container.
class Draggable : public QObject {
    Q_OBJECT
public:
    enum Type { Disabled = 0, Free = 1, Revert = 2, PullOver = 3, Adsorb = 4 };
    static constexpr int containerTag = 10000;
    static constexpr int animationMilliseconds = 500;

    // The dragging state of the view, made on first use.
    static Draggable* of(QWidget* view);

    void setDraggingType(int type);
    int draggingType() const { return type_; }
    void makeDraggable(bool draggable);
    bool hasPanGesture() const { return panning_; }
    // The drag as the pan recogniser reports it; translation is the move since the last report.
    void pan(Qt::GestureState state, QPointF translation = {});
    void dragging(QPointF translation);
    QPointF centerByPullOver() const;
    void pullOverAnimated(bool animated);
    void revertAnimated(bool animated);
    void adsorbingAnimated(bool animated);
    void adsorb();
    void adsorbAnimated(bool animated);
    void sendToView(QWidget* target);
    void bringViewBack();
    // Whether the view sits in a half-hidden container.
    bool isInContainer() const;

    bool draggingInBounds = false;
    QPointF revertPoint;

signals:
    void draggingDidBegan(QWidget* view);
    void draggingDidChanged(QWidget* view);
    void draggingDidEnded(QWidget* view);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    explicit Draggable(QWidget* view);
    QPointF center() const;
    void moveCenter(QPointF to, bool animated, std::function<void()> then = {});
    static void animate(QWidget* widget, const QRect& to, bool animated, std::function<void()> then = {});

    QWidget* view_;
    int type_ = Disabled;
    bool panning_ = false;
    QPointF lastPress_;
};
