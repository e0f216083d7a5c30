// ViewController: page hints (binding, arrival, dispatch, validation hints) and the UI lock.
#include "pagerunner/ViewController.h"

#include "controls/Button.h"
#include "controls/ControlBlock.h"
#include "controls/Input.h"
#include "controls/RichBox.h"
#include "controls/ScrollView.h"
#include "core/Globe.h"
#include "core/MainThread.h"
#include "pagelink/ButtonEntity.h"
#include "pagelink/HintEntity.h"
#include "pagelink/InputEntity.h"
#include "pagerunner/HeldTaps.h"
#include "pagerunner/HintPlayer.h"

#include <QTimer>

#include <future>

namespace {

// Plays the page's hints and locks its controls while they run. Hints are bound to inputs by name,
// played one after another when the page arrives, or requested later by disptachHint and
// doValidatorHint. All of them go through one HintPlayer, whose lock callback disables the buttons
// and holds taps until the hint is over. Requests from other threads are passed to the main
// thread, where the player runs.
constexpr int arrivalDelayMs = 500;
constexpr int arrivalSpacingMs = 50;

} // namespace

HintPlayer* ViewController::hintPlayer() {
    if (!hintPlayer_) {
        // Both objects are created together: the player's callback leads to lockUiForHint, which
        // uses heldTaps_ without checking it.
        heldTaps_ = new HeldTaps([this](Button* button) { buttonClickAction(button); }, this);
        hintPlayer_ = new HintPlayer([this](bool locked) { lockUiForHint(locked); }, this);
    }
    return hintPlayer_;
}

void ViewController::lockUiForHint(bool locked) {
    // The lock changes before the taps are handled, so that on unlocking the buttons are enabled
    // again by the time held taps are released to buttonClickAction.
    setUiLocked(locked);
    if (!locked)
        heldTaps_->release();
    else if (contentView_)
        heldTaps_->hold(ControlBlock::controlsOf(contentView_->contentView()));
}

void ViewController::setallinputsHint() {
    for (QWidget* control : allInputs()) {
        const std::shared_ptr<InputEntity> entity = inputEntity(control);
        if (!entity)
            continue;
        for (const auto& hint : std::as_const(controls_.allHints)) {
            // Empty names are skipped so that an input without a hint is not bound to an unnamed
            // one. When several hints share a name, the last one stays bound.
            if (!entity->goodHint.isEmpty() && entity->goodHint == hint->name)
                entity->goodHintEntiy = hint;
            if (!entity->badHint.isEmpty() && entity->badHint == hint->name)
                entity->badHintEntity = hint;
        }
    }
}

void ViewController::hintThreadFunc() {
    // A copy, because the list may belong to another page when the timer fires;
    // playNextArrivalHint compares the two.
    const QList<std::shared_ptr<HintEntity>> hints = controls_.allHints;
    if (hints.isEmpty())
        return;
    QPointer<ViewController> self(this);
    QTimer::singleShot(arrivalDelayMs, this, [self, hints] {
        if (self)
            self->playNextArrivalHint(hints, 0);
    });
}

// Hints named by inputs and the busy hint never sound when the page arrives; the walk ends when
// another page has replaced this one.
void ViewController::playNextArrivalHint(const QList<std::shared_ptr<HintEntity>>& hints, int index) {
    if (hints != controls_.allHints)
        return;
    for (; index < hints.size(); ++index) {
        const HintEntity& hint = *hints[index];
        if (controls_.allGoodHints.contains(hint.name) || controls_.allBadHints.contains(hint.name) ||
            hint.name.toUpper() == QLatin1String("#@COMMBUSY"))
            continue;
        const auto mode = HintPlayer::modeOf(hint.method);
        const Globe* globe = Globe::getInstall();
        // A hint that cannot play now is passed over, not postponed: while either flag is set, the
        // loop runs through the rest without playing them.
        if (!mode || globe->isSettingComm || globe->isHint) {
            if (hints.size() == 1)
                return;
            continue;
        }
        QPointer<ViewController> self(this);
        // The walk resumes from the end callback, so two arrival hints never overlap: after hint 0
        // ends, 50 ms pass and the search goes on from index 1. The return below leaves the loop
        // until then.
        hintPlayer()->play(hint, *mode, [self, hints, index] {
            if (self && hints.size() > 1)
                QTimer::singleShot(arrivalSpacingMs, self,
                                   [self, hints, index] { self->playNextArrivalHint(hints, index + 1); });
        });
        return;
    }
}

void ViewController::disptachHint(const std::shared_ptr<HintEntity>& hint) {
    const Globe* globe = Globe::getInstall();
    // A null hint has no mode, so it ends at the next check.
    const auto mode = hint ? HintPlayer::modeOf(hint->method) : std::nullopt;
    if (!mode || globe->isSettingComm || globe->isHint)
        return;
    // The main thread must not wait here, since it is the thread that plays the hint.
    if (isMainThread()) {
        hintPlayer()->play(*hint, *mode, nullptr);
        return;
    }
    // Callers on other threads wait until the hint has ended.
    auto ended = std::make_shared<std::promise<void>>();
    // The promise is shared because it cannot be copied, while the callbacks that hold it may be.
    std::future<void> waited = ended->get_future();
    QPointer<ViewController> self(this);
    runOnMain([self, hint, mode, ended] {
        // Both branches fulfil the promise; without the second, a caller would wait forever once
        // the controller is gone.
        if (self)
            self->hintPlayer()->play(*hint, *mode, [ended] { ended->set_value(); });
        else
            ended->set_value();
    });
    waited.wait();
}

void ViewController::doValidatorHint(const std::shared_ptr<HintEntity>& hint) {
    const Globe* globe = Globe::getInstall();
    // The member isHint marks a validation hint in progress, so further ones are dropped, not
    // queued, until its end callback clears the flag.
    if (globe->isSettingComm || globe->isHint || isHint)
        return;
    isHint = true;
    const HintEntity played = hint ? *hint : HintPlayer::defaultBadHint();
    // Anything but BeepAndVibrate becomes a plain beep, so a hint with an unknown method is still
    // heard.
    const auto mode = HintPlayer::modeOf(played.method) == HintPlayer::Mode::BeepAndVibrate
                          ? HintPlayer::Mode::BeepAndVibrate
                          : HintPlayer::Mode::Beep;
    QPointer<ViewController> self(this);
    runOnMain([self, played, mode] {
        if (self)
            self->hintPlayer()->play(played, mode, [self] {
                if (self)
                    self->isHint = false;
            });
    });
}

void ViewController::disableAllUi() {
    // The call waits for the main thread, so capturing this directly is enough here.
    runOnMainAndWait([this] { setUiLocked(true); });
}

void ViewController::enableAllUi() {
    runOnMainAndWait([this] { setUiLocked(false); });
}

// Only the page body's own controls: bars, pop-ups and grid cells keep their state.
void ViewController::setUiLocked(bool locked) {
    if (!contentView_)
        return;
    for (QWidget* child : ControlBlock::controlsOf(contentView_->contentView())) {
        if (auto* button = qobject_cast<Button*>(child)) {
            // Locking disables every button, but unlocking enables only those whose entity has
            // disable at 0, so a button the page itself disabled stays off.
            if (locked || (button->buttonEntity && button->buttonEntity->disable == 0))
                button->setEnabled(!locked);
        } else if (!locked && (qobject_cast<Input*>(child) || qobject_cast<RichBox*>(child))) {
            // Inputs and rich boxes are passed over when locking. On unlocking they are enabled
            // under the same entity rule as buttons.
            const auto entity = inputEntity(child);
            if (entity && entity->disable == 0)
                child->setEnabled(true);
        }
    }
}
