/*
 * Stands in for real audio so that tests can check which tones were asked for and in what order.
 * fakeToneSource() supplies the callbacks that find a tone, make its player and tell whether audio
 * is ready. The players it makes share one log, which therefore keeps the order of calls across
 * different tones.
 */
#pragma once

#include "devices/TonePlayer.h"

#include <QStringList>

#include <memory>

// Tone players that record what is asked of them, all in one shared log.
struct ToneLog {
    QStringList calls;
};

class FakeTonePlayer : public TonePlayer {
public:
    FakeTonePlayer(QString name, std::shared_ptr<ToneLog> log)
        : name_(std::move(name)), log_(std::move(log)) {}

    // True from play() until pause() or stop(); no time passes here, so a tone does not end by
    // itself.
    bool isPlaying() const override { return playing; }
    void play() override {
        playing = true;
        record(QStringLiteral("play"));
    }
    void pause() override {
        playing = false;
        record(QStringLiteral("pause"));
    }
    void stop() override {
        playing = false;
        record(QStringLiteral("stop"));
    }
    void setCurrentTime(double seconds) override {
        position = seconds;
        record(QStringLiteral("at %1").arg(seconds));
    }
    // Loops and preparation go to the fields alone, so they leave no entry in the log.
    void setNumberOfLoops(int count) override { loops = count; }
    void prepareToPlay() override { ++prepared; }

    bool playing = false;
    double position = 0.0;
    int loops = 0;
    int prepared = 0;

private:
    // An entry is the tone's name and the call, such as "beep play" or "beep at 0.5".
    void record(const QString& call) { log_->calls.append(name_ + QLatin1Char(' ') + call); }

    QString name_;
    std::shared_ptr<ToneLog> log_;
};

// A source of fake players; the named tones are missing or cannot be made.
inline TonePlayerSource fakeToneSource(const std::shared_ptr<ToneLog>& log, const QStringList& missing = {},
                                       const QStringList& unplayable = {}, bool audioReady = true) {
    // The lambdas hold copies of the lists and of the shared log pointer, so the source may
    // outlive the arguments. A missing tone fails when it is looked up, an unplayable one is found
    // but yields a null player.
    return {
        [missing](const QString& name, const QString& extension) -> std::optional<QString> {
            if (missing.contains(name))
                return std::nullopt;
            return name + QLatin1Char('.') + extension;
        },
        [log, unplayable](const QString& file) -> std::unique_ptr<TonePlayer> {
            // Cuts at the first dot to get the name back, so tone names must not contain one.
            const QString name = file.section(QLatin1Char('.'), 0, 0);
            if (unplayable.contains(name))
                return nullptr;
            return std::make_unique<FakeTonePlayer>(name, log);
        },
        [audioReady] { return audioReady; },
    };
}

// The cast is unchecked: use it on players that came from fakeToneSource(). The list keeps
// ownership.
inline FakeTonePlayer* fakeAt(const TonePlayers& players, std::size_t index) {
    return static_cast<FakeTonePlayer*>(players.at(index).get());
}
