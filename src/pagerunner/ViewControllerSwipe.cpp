// ViewController: swipes over the page press the button keyed for them, with a sliding transition.
#include "pagerunner/ViewController.h"

#include "controls/Button.h"
#include "controls/PageSlide.h"
#include "controls/SwipeRecognizer.h"
#include "pagelink/ButtonEntity.h"
#include "pagerunner/SwipeKey.h"

void ViewController::addSwipeGestureRecognizer() {
    connect(new SwipeRecognizer(this), &SwipeRecognizer::swiped, this, &ViewController::swipeGesture);
}

// The last button of the page keyed for the direction is pressed.
void ViewController::swipeGesture(bool toLeft) {
    Button* pressed = nullptr;
    QString code;
    for (QWidget* button : allButtons()) {
        const std::shared_ptr<ButtonEntity> entity = buttonEntity(button);
        if (const std::optional<QString> transition =
                entity ? SwipeKey::transitionFor(entity->keyVal, toLeft) : std::nullopt) {
            pressed = qobject_cast<Button*>(button);
            code = *transition;
        }
    }
    if (!pressed)
        return;
    progressHudRemove();
    buttonClickAction(pressed);
    animationWithType(code, toLeft ? QStringLiteral("left") : QStringLiteral("right"));
}

void ViewController::animationWithType(const QString& code, const QString& direction) {
    if (code.toInt() == 1)
        PageSlide::start(this, direction == QLatin1String("left"));
}
