#pragma once

#include <QObject>
#include <QTimer>

#include <functional>
#include <optional>

class QSoundEffect;
struct HintEntity;

// Plays one page hint at a time on the main thread: beeps, vibrations and pauses repeated by the
// hint's count, with the page's buttons locked meanwhile. The repetitions are timed by a timer, so
// the event loop keeps running and a sound device that cannot play never stalls a hint.
class HintPlayer : public QObject {
    Q_OBJECT
public:
    enum class Mode { Pause, Beep, BeepAndVibrate, Vibrate };

    // lockUi(true) locks the page's buttons, lockUi(false) unlocks the page.
    HintPlayer(std::function<void(bool)> lockUi, QObject* parent);
    // A hint still playing ends at once: the page is unlocked and its done runs.
    ~HintPlayer() override;

    // What a hint method does; nothing for the methods that play nothing.
    static std::optional<Mode> modeOf(int method);
    // The buttons' lock of a pause (method 0): the whole length in whole seconds.
    static int pauseMilliseconds(const HintEntity& hint);
    // The built-in hint played for a failed check: beep and vibration, twice.
    static HintEntity defaultBadHint();

    // Starts the hint; done runs when it has ended, or at once when it is dropped (another hint
    // plays) or plays nothing.
    void play(const HintEntity& hint, Mode mode, std::function<void()> done);

private:
    void startRepetition();
    void endRepetition();
    void finish();
    void after(int milliseconds, void (HintPlayer::*step)());
    static QSoundEffect* beep();

    std::function<void(bool)> lockUi_;
    QTimer timer_;
    std::function<void()> done_;
    Mode mode_ = Mode::Pause;
    bool playing_ = false;
    int repetitionMs_ = 0;
    int pauseMs_ = 0;
    int left_ = 0;
};
