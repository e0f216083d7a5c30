/*
 * Declares the tone player that keeps its own media player and audio output, so that several tones
 * can be prepared and controlled independently.
 */
#pragma once

#include "devices/TonePlayer.h"

#include <QUrl>

#include <memory>

class QAudioOutput;
class QMediaPlayer;

// A tone played by QtMultimedia on the default audio output.
class MediaTonePlayer : public TonePlayer {
public:
    explicit MediaTonePlayer(const QUrl& source);
    // Defined in the source file, where the two forward-declared Qt classes are complete, as
    // unique_ptr needs to delete them.
    ~MediaTonePlayer() override;

    bool isPlaying() const override;
    void play() override;
    void pause() override;
    void stop() override;
    void setCurrentTime(double seconds) override;
    void setNumberOfLoops(int loops) override;
    void prepareToPlay() override;

private:
    std::unique_ptr<QAudioOutput> output_;
    std::unique_ptr<QMediaPlayer> player_;
};
