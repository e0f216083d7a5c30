/*
 * Plays one tone by passing TonePlayer calls on to a QMediaPlayer, converting seconds and loop
 * counts to its units. TonePlayerSource::bundle supplies the matching functions: find a sound in
 * the Qt resources, make a player for it, and check that an audio output exists.
 */
#include "devices/MediaTonePlayer.h"

#include <QAudioDevice>
#include <QAudioOutput>
#include <QFile>
#include <QMediaDevices>
#include <QMediaPlayer>

MediaTonePlayer::MediaTonePlayer(const QUrl& source)
    : output_(std::make_unique<QAudioOutput>()), player_(std::make_unique<QMediaPlayer>()) {
    player_->setAudioOutput(output_.get());
    player_->setSource(source);
}

// The player goes before the output it plays on.
MediaTonePlayer::~MediaTonePlayer() {
    player_.reset();
}

bool MediaTonePlayer::isPlaying() const {
    return player_->playbackState() == QMediaPlayer::PlayingState;
}

void MediaTonePlayer::play() {
    player_->play();
}

void MediaTonePlayer::pause() {
    player_->pause();
}

void MediaTonePlayer::stop() {
    player_->stop();
}

void MediaTonePlayer::setCurrentTime(double seconds) {
    // Qt positions are in milliseconds: 0.2 seconds becomes 200.
    player_->setPosition(qint64(seconds * 1000.0));
}

void MediaTonePlayer::setNumberOfLoops(int loops) {
    // The argument counts repeats after the first pass, while QMediaPlayer counts passes in total:
    // 254 becomes 255, and 0 plays once.
    player_->setLoops(loops + 1);
}

// QMediaPlayer loads its source as soon as it is set; there is nothing more to prepare.
void MediaTonePlayer::prepareToPlay() {}

TonePlayerSource TonePlayerSource::bundle() {
    return {
        [](const QString& name, const QString& extension) -> std::optional<QString> {
            const QString file = QStringLiteral(":/sounds/%1.%2").arg(name, extension);
            return QFile::exists(file) ? std::optional<QString>(file) : std::nullopt;
        },
        [](const QString& file) -> std::unique_ptr<TonePlayer> {
            // QFile opens resources as ":/...", but a QUrl needs "qrc:/...", so the scheme is put
            // in front of the located path.
            return std::make_unique<MediaTonePlayer>(QUrl(QStringLiteral("qrc") + file));
        },
        [] { return !QMediaDevices::audioOutputs().isEmpty(); },
    };
}
