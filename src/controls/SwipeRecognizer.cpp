/*
 * Turns finished drags into left or right swipes on a target widget. Every recognizer hears each
 * dragEnded() and judges it alone, so they share a list of themselves, through which startsHere()
 * gives way to a recognizer on a nested widget. The constructor and destructor keep that list to
 * living recognizers.
 */
#include "controls/SwipeRecognizer.h"

#include "controls/PageSlide.h"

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
    connect(TapOrDrag::watch(), &TapOrDrag::dragEnded, this, &SwipeRecognizer::judge);
}

SwipeRecognizer::~SwipeRecognizer() {
    recognizers().removeOne(this);
}

bool SwipeRecognizer::isSwipe(QPoint moved, qint64 milliseconds) {
    const int across = std::abs(moved.x());
    // Across 100 points the drag may stray 57 up or down, but not 58.
    return across >= minimumDistance && std::abs(moved.y()) <= across * maximumSlope &&
           milliseconds <= maximumMilliseconds;
}

bool SwipeRecognizer::startsHere(const QWidget* pressed) const {
    if (!target_ || !target_->isVisible() || !pressed ||
        (pressed != target_ && !target_->isAncestorOf(pressed)))
        return false;
    // Without this search, a stroke on a nested target would also count as a swipe on the widgets
    // around it.
    for (const SwipeRecognizer* other : recognizers()) {
        QWidget* inner = other->target_;
        if (other != this && inner && inner != target_ && target_->isAncestorOf(inner) &&
            (inner == pressed || inner->isAncestorOf(pressed)))
            return false;
    }
    return true;
}

void SwipeRecognizer::judge(const TapOrDrag::Stroke& stroke) {
    // A swipe on the picture of the page sliding out is a swipe on that page.
    if (!startsHere(PageSlide::pageUnder(stroke.pressed)))
        return;
    const QPoint moved = (stroke.to - stroke.from).toPoint();
    // The signal carries true for a swipe to the left.
    if (isSwipe(moved, stroke.milliseconds))
        emit swiped(moved.x() < 0);
}
