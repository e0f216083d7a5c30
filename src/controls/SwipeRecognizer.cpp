#include "controls/SwipeRecognizer.h"

#include "platform/TapOrDrag.h"

#include <QApplication>
#include <QMouseEvent>

#include <cmath>

namespace {

// tan(30 degrees): the most the drag may rise per point across.
constexpr double maximumSlope = 0.57735;

QList<SwipeRecognizer*>& recognizers() {
    static QList<SwipeRecognizer*> all;
    return all;
}

} // namespace

SwipeRecognizer::SwipeRecognizer(QWidget* target) : QObject(target), target_(target) {
    recognizers().append(this);
    qApp->installEventFilter(this);
}

SwipeRecognizer::~SwipeRecognizer() {
    recognizers().removeOne(this);
}

bool SwipeRecognizer::isSwipe(QPoint moved, qint64 milliseconds) {
    const int across = std::abs(moved.x());
    return across >= minimumDistance && std::abs(moved.y()) <= across * maximumSlope &&
           milliseconds <= maximumMilliseconds;
}

bool SwipeRecognizer::startsHere(QWidget* pressed) const {
    if (!target_ || !target_->isVisible() || (pressed != target_ && !target_->isAncestorOf(pressed)))
        return false;
    if (TapOrDrag::inTextEditor(pressed))
        return false;
    for (const SwipeRecognizer* other : recognizers()) {
        QWidget* inner = other->target_;
        if (other != this && inner && inner != target_ && target_->isAncestorOf(inner) &&
            (inner == pressed || inner->isAncestorOf(pressed)))
            return false;
    }
    return true;
}

// Presses and releases travel up to the parents that ignore them; each is judged once, where it
// landed, by comparing global positions. A control that a drag went on to is let go far outside
// itself: the drag ended where it last moved.
bool SwipeRecognizer::eventFilter(QObject* watched, QEvent* event) {
    const QEvent::Type type = event->type();
    if (!watched->isWidgetType())
        return false;
    if (type == QEvent::MouseMove && tracking_)
        lastMove_ = static_cast<QMouseEvent*>(event)->globalPosition().toPoint();
    if (type != QEvent::MouseButtonPress && type != QEvent::MouseButtonRelease)
        return false;
    const auto* mouse = static_cast<QMouseEvent*>(event);
    if (type == QEvent::MouseButtonPress) {
        const QPoint at = mouse->globalPosition().toPoint();
        const bool passedUp = mouse->timestamp() == pressTime_ && at == start_;
        if (mouse->button() == Qt::LeftButton && !passedUp) {
            tracking_ = startsHere(static_cast<QWidget*>(watched));
            start_ = at;
            lastMove_ = at;
            pressTime_ = mouse->timestamp();
            clock_.start();
        }
        return false;
    }
    if (!tracking_ || mouse->button() != Qt::LeftButton)
        return false;
    tracking_ = false;
    const QPoint end = TapOrDrag::isLetGo(mouse) ? lastMove_ : mouse->globalPosition().toPoint();
    const QPoint moved = end - start_;
    if (isSwipe(moved, clock_.elapsed()))
        emit swiped(moved.x() < 0);
    return false;
}
