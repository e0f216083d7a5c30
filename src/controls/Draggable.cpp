/*
 * Moves a view with the mouse and settles it on release. eventFilter turns press, move and release
 * into calls of pan, which shifts the view through dragging and at the end picks the settling move
 * by type_. Adsorbing puts the view into a temporary container widget, so its geometry is then
 * relative to that container. bringViewBack undoes this and has to come before any step that
 * reckons in the coordinates of the outer parent.
 */
#include "controls/Draggable.h"

#include "platform/TapOrDrag.h"

#include <QMouseEvent>
#include <QPropertyAnimation>
#include <QWidget>

#include <algorithm>

Draggable::Draggable(QWidget* view) : QObject(view), view_(view) {
    setObjectName(QStringLiteral("Draggable"));
}

Draggable* Draggable::of(QWidget* view) {
    if (!view)
        return nullptr;
    // Only direct children count: a view nested in this one may carry a Draggable of its own under
    // the same name.
    if (auto* state = view->findChild<Draggable*>(QStringLiteral("Draggable"), Qt::FindDirectChildrenOnly))
        return state;
    return new Draggable(view);
}

void Draggable::setDraggingType(int type) {
    // The view leaves its container before the type changes; otherwise a switch to Free or
    // Disabled would leave it half hidden. Setting Adsorb again also starts from the outer parent.
    if (type_ == Adsorb)
        bringViewBack();
    type_ = type;
    makeDraggable(type != Disabled);
    if (type == Adsorb)
        adsorb();
    else if (type == PullOver)
        pullOverAnimated(true);
}

// The drag is the view's wherever it starts on it, also on a button that lies on it.
void Draggable::makeDraggable(bool draggable) {
    // Qt passes over a widget with this attribute when it delivers mouse events, so the filter
    // would see no press.
    view_->setAttribute(Qt::WA_TransparentForMouseEvents, false);
    TapOrDrag::setFollowsFinger(view_, draggable);
    // panning_ records whether the filter is installed, so a repeated call with the same value
    // changes nothing here.
    if (draggable && !panning_)
        view_->installEventFilter(this);
    else if (!draggable && panning_)
        view_->removeEventFilter(this);
    panning_ = draggable;
}

bool Draggable::eventFilter(QObject* watched, QEvent* event) {
    if (watched != view_ || !view_->parentWidget())
        return false;
    switch (event->type()) {
    case QEvent::MouseButtonPress:
        // Scene positions do not shift when the view itself moves, as positions local to the view
        // would. Each move reports only the step since the last one: from x 100 to 104 the
        // translation is 4.
        lastPress_ = static_cast<QMouseEvent*>(event)->scenePosition();
        pan(Qt::GestureStarted);
        return true;
    case QEvent::MouseMove: {
        const QPointF now = static_cast<QMouseEvent*>(event)->scenePosition();
        pan(Qt::GestureUpdated, now - lastPress_);
        lastPress_ = now;
        return true;
    }
    case QEvent::MouseButtonRelease:
        pan(Qt::GestureFinished);
        return true;
    default:
        return false;
    }
}

void Draggable::pan(Qt::GestureState state, QPointF translation) {
    switch (state) {
    case Qt::GestureStarted:
        // Comes first so that revertPoint is taken in the outer parent's coordinates, not in those
        // of a container about to be deleted.
        bringViewBack();
        revertPoint = center();
        dragging(translation);
        emit draggingDidBegan(view_);
        break;
    case Qt::GestureUpdated:
        dragging(translation);
        emit draggingDidChanged(view_);
        break;
    case Qt::GestureFinished:
        // Free has no branch: the view stays where it was let go.
        if (type_ == Adsorb)
            adsorb();
        else if (type_ == PullOver)
            pullOverAnimated(true);
        else if (type_ == Revert)
            revertAnimated(true);
        // Sent once settling has been started; an animated move can still be running for up to
        // animationMilliseconds.
        emit draggingDidEnded(view_);
        break;
    default:
        break;
    }
}

QPointF Draggable::center() const {
    // Goes through QRectF to keep half pixels: a view 101 wide at x 0 has its centre at 50.5,
    // where QRect would give 50.
    return QRectF(view_->geometry()).center();
}

void Draggable::dragging(QPointF translation) {
    QPointF to = center() + translation;
    if (draggingInBounds && view_->parentWidget()) {
        const QSizeF half = QSizeF(view_->size()) / 2;
        const QSizeF outer = view_->parentWidget()->size();
        // A view 100 wide in a parent 400 wide keeps its centre between 50 and 350. When the view
        // is wider than the parent the outer min wins, so the right edges line up.
        to.setX(std::min(std::max(to.x(), half.width()), outer.width() - half.width()));
        to.setY(std::min(std::max(to.y(), half.height()), outer.height() - half.height()));
    }
    moveCenter(to, false);
}

QPointF Draggable::centerByPullOver() const {
    QPointF to = center();
    const QWidget* outer = view_->parentWidget();
    if (!outer)
        return to;
    const qreal halfWidth = view_->width() / 2.0;
    const qreal halfHeight = view_->height() / 2.0;
    // The side follows the centre: with a view 100 wide in a parent 400 wide, 180 goes to 50,
    // while 200, the exact middle, goes to 350. The height is only brought back inside the parent.
    to.setX(to.x() < outer->width() / 2.0 ? halfWidth : outer->width() - halfWidth);
    if (to.y() < halfHeight)
        to.setY(halfHeight);
    else if (to.y() > outer->height() - halfHeight)
        to.setY(outer->height() - halfHeight);
    return to;
}

void Draggable::pullOverAnimated(bool animated) {
    // Has to precede centerByPullOver, which reads the view's current parent and position.
    bringViewBack();
    moveCenter(centerByPullOver(), animated);
}

void Draggable::revertAnimated(bool animated) {
    bringViewBack();
    moveCenter(revertPoint, animated);
}

void Draggable::adsorbingAnimated(bool animated) {
    if (isInContainer())
        return;
    // The second step waits until the first has ended, because adsorbAnimated recognises an edge
    // by exact contact.
    moveCenter(centerByPullOver(), animated, [this, animated] { adsorbAnimated(animated); });
}

void Draggable::adsorb() {
    if (isInContainer() || !view_->parentWidget())
        return;
    const QRect frame = view_->geometry();
    const QSize outer = view_->parentWidget()->size();
    // Pulls a coordinate onto an edge less than 2 pixels away or already passed. With size 60 and
    // room 400, 1 becomes 0 and 339 becomes 340, while 338 stays.
    const auto snap = [](int at, int size, int room) {
        if (at < 2)
            return 0;
        if (at > room - size - 2)
            return room - size;
        return at;
    };
    const QPoint to(snap(frame.x(), frame.width(), outer.width()),
                    snap(frame.y(), frame.height(), outer.height()));
    if (to == frame.topLeft())
        return;
    view_->move(to);
    adsorbAnimated(true);
}

// On each axis touching an edge, the container keeps only the half of the view that stays on screen.
void Draggable::adsorbAnimated(bool animated) {
    QWidget* outer = view_->parentWidget();
    if (!outer)
        return;
    const QRect frame = view_->geometry();
    // Starts with the view's own frame, so nothing jumps on screen. Qt clips a child to its
    // parent's rectangle, which is how shrinking the container hides part of the view.
    auto* container = new QWidget(outer);
    container->setProperty("tag", containerTag);
    container->setGeometry(frame);
    container->show();
    QRect target = frame;
    QPointF centre(frame.width() / 2.0, frame.height() / 2.0);
    // centre is in container coordinates. At the left edge a view 60 wide gets a container 30 wide
    // and its centre at 0, so its right half shows. At the right edge the container starts 30
    // further right and the centre stays at 30, so the left half shows.
    if (frame.x() == 0) {
        target.setWidth(frame.width() / 2);
        centre.setX(0);
    } else if (frame.x() == outer->width() - frame.width()) {
        target = QRect(frame.x() + frame.width() / 2, target.y(), frame.width() / 2, target.height());
    }
    // Builds on the target left by the horizontal step, so a view in a corner keeps a quarter of
    // itself on screen.
    if (frame.y() == 0) {
        target.setHeight(frame.height() / 2);
        centre.setY(0);
    } else if (frame.y() == outer->height() - frame.height()) {
        target = QRect(target.x(), frame.y() + frame.height() / 2, target.width(), frame.height() / 2);
    }
    // The view changes parent before moveCenter runs, since centre is meant for the container.
    sendToView(container);
    animate(container, target, animated);
    moveCenter(centre, animated);
}

void Draggable::sendToView(QWidget* target) {
    // Read before setParent, which changes what the view's position is relative to. setParent also
    // hides the widget, hence the show at the end.
    const QPoint onScreen = view_->mapToGlobal(QPoint(0, 0));
    view_->setParent(target);
    view_->move(target->mapFromGlobal(onScreen));
    view_->show();
}

bool Draggable::isInContainer() const {
    const QWidget* outer = view_->parentWidget();
    // A widget without the property yields 0, which is not containerTag.
    return outer && outer->property("tag").toInt() == containerTag;
}

void Draggable::bringViewBack() {
    if (!isInContainer())
        return;
    QWidget* container = view_->parentWidget();
    // The view must be out before the container is deleted, as a widget deletes its children with
    // it.
    sendToView(container->parentWidget());
    container->deleteLater();
}

void Draggable::moveCenter(QPointF to, bool animated, std::function<void()> then) {
    QRectF frame(view_->geometry());
    frame.moveCenter(to);
    animate(view_, frame.toRect(), animated, std::move(then));
}

void Draggable::animate(QWidget* widget, const QRect& to, bool animated, std::function<void()> then) {
    if (!animated) {
        widget->setGeometry(to);
        if (then)
            then();
        return;
    }
    // No start value is set, so the animation begins at the geometry the widget has when it
    // starts. The widget owns it, and it deletes itself when it stops.
    auto* animation = new QPropertyAnimation(widget, "geometry", widget);
    animation->setDuration(animationMilliseconds);
    animation->setEndValue(to);
    // With the widget as context, the callback is dropped if the widget is destroyed first.
    if (then)
        QObject::connect(animation, &QPropertyAnimation::finished, widget, std::move(then));
    animation->start(QAbstractAnimation::DeleteWhenStopped);
}
