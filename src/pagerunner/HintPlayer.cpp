/*
 * Runs a hint as a chain of timed steps: play() takes the lock and the shared hint flag,
 * startRepetition() and endRepetition() alternate until the count is used up, and finish() undoes
 * it all and calls done. One single-shot timer drives the chain through after(), so at most one
 * step is pending. The beep object and the flags live in Globe and are shared beyond one player.
 */
#include "pagerunner/HintPlayer.h"

#include "core/Globe.h"
#include "core/Logging.h"
#include "pagelink/HintEntity.h"
#include "platform/Vibration.h"

#include <QCoreApplication>
#include <QSoundEffect>
#include <QUrl>

namespace {

constexpr float beepVolume = 0.8f;

// A pause between repetitions counts in whole seconds: a delay of 0 to 9 tenths gives none.
int wholeSecondsMs(int tenths) {
    // Dividing before multiplying drops the tenths: 25 gives 2000 ms, not 2500.
    return tenths > 0 ? tenths / 10 * 1000 : 0;
}

} // namespace

HintPlayer::HintPlayer(std::function<void(bool)> lockUi, QObject* parent)
    : QObject(parent), lockUi_(std::move(lockUi)) {
    timer_.setSingleShot(true);
    timer_.setTimerType(Qt::PreciseTimer);
}

HintPlayer::~HintPlayer() {
    // The page goes with its player, so there is nothing left to unlock.
    lockUi_ = nullptr;
    // Without this the shared flags would stay set and done would never run.
    if (playing_)
        finish();
}

std::optional<HintPlayer::Mode> HintPlayer::modeOf(int method) {
    switch (method) {
    case 0:
        return Mode::Pause;
    case 1:
    case 3:
    case 5:
        return Mode::Beep;
    case 9:
    case 11:
    case 13:
    case 15:
        return Mode::BeepAndVibrate;
    case 7:
    case 8:
    case 10:
    case 14:
        return Mode::Vibrate;
    default:
        return std::nullopt;
    }
}

int HintPlayer::pauseMilliseconds(const HintEntity& hint) {
    // Counts the pauses between repetitions but none after the last. Time 10, count 2 and delay 5
    // make 100 * (20 + 5) = 2500 ms, which the next line cuts to 2000; a total below one second
    // gives 0, and one hour is the ceiling.
    const long long total = 100LL * (hint.time * hint.count + (hint.count - 1) * hint.delay);
    return total >= 1000 ? static_cast<int>(std::min(total / 1000, 3600LL) * 1000) : 0;
}

HintEntity HintPlayer::defaultBadHint() {
    HintEntity hint;
    // Each repetition lasts 400 ms, and a delay of 1 tenth gives no pause, so the hint takes about
    // 800 ms.
    hint.method = 15;
    hint.time = 4;
    hint.delay = 1;
    hint.count = 2;
    return hint;
}

void HintPlayer::play(const HintEntity& hint, Mode mode, std::function<void()> done) {
    Globe* globe = Globe::getInstall();
    const bool sounds = mode != Mode::Pause;
    // The shared flag turns away hints that beep, even when another player set it; a plain
    // vibration or a pause is dropped only if this player is busy. A dropped hint leaves the lock
    // alone.
    if (playing_ || (sounds && mode != Mode::Vibrate && globe->isHint)) {
        if (done)
            done();
        return;
    }
    playing_ = true;
    mode_ = mode;
    done_ = std::move(done);
    if (sounds)
        globe->isHint = true;
    lockUi_(true);
    if (mode == Mode::Pause) {
        left_ = 0;
        return after(pauseMilliseconds(hint), &HintPlayer::finish);
    }
    repetitionMs_ = std::max(hint.time, 0) * 100;
    pauseMs_ = wholeSecondsMs(hint.delay);
    left_ = hint.count;
    // A count of zero or less still passes through finish(), so the lock just taken is lifted and
    // done runs.
    if (left_ <= 0)
        return finish();
    if (mode != Mode::Vibrate && beep()) {
        beep()->setVolume(beepVolume);
        // The sound loops until endRepetition() stops it, so the timer alone sets its length.
        beep()->setLoopCount(QSoundEffect::Infinite);
    }
    startRepetition();
}

void HintPlayer::startRepetition() {
    --left_;
    if (mode_ != Mode::Vibrate && beep())
        beep()->play();
    if (mode_ != Mode::Beep)
        Vibration::vibrate();
    after(repetitionMs_, &HintPlayer::endRepetition);
}

void HintPlayer::endRepetition() {
    if (mode_ != Mode::Beep)
        Vibration::stop();
    if (mode_ != Mode::Vibrate && beep())
        beep()->stop();
    // A vibration also pauses after its last repetition; a beep does not.
    const bool more = left_ > 0;
    if (!more && mode_ != Mode::Vibrate)
        return finish();
    after(pauseMs_, more ? &HintPlayer::startRepetition : &HintPlayer::finish);
}

void HintPlayer::finish() {
    timer_.stop();
    timer_.disconnect(this);
    // Cleared before the callbacks below, so that done may start the next hint on this player.
    playing_ = false;
    if (lockUi_)
        lockUi_(false);
    Globe* globe = Globe::getInstall();
    if (mode_ != Mode::Pause)
        globe->isHint = false;
    if (mode_ == Mode::Beep || mode_ == Mode::BeepAndVibrate)
        globe->isRunCantScan = false;
    // The member is emptied before the call, so a play() inside done can store its own callback
    // without losing it.
    if (auto done = std::exchange(done_, nullptr))
        done();
}

void HintPlayer::after(int milliseconds, void (HintPlayer::*step)()) {
    // Drops the previous step, which would otherwise run again together with the new one.
    timer_.disconnect(this);
    connect(&timer_, &QTimer::timeout, this, step);
    timer_.start(milliseconds);
}

// The process-wide beep over the bundle sound "beep.wav", made at its first use.
QSoundEffect* HintPlayer::beep() {
    Globe* globe = Globe::getInstall();
    if (auto* sound = qobject_cast<QSoundEffect*>(globe->player.get().data()))
        return sound;
    // Owned by the application, so the sound outlives the player that first asked for it.
    auto* sound = new QSoundEffect(QCoreApplication::instance());
    sound->setSource(QUrl(QStringLiteral("qrc:/beep.wav")));
    globe->player = QPointer<QObject>(sound);
    return sound;
}
