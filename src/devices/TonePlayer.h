#pragma once

#include <QString>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

// One looping tone of the tag-locating screen.
class TonePlayer {
public:
    virtual ~TonePlayer() = default;
    virtual bool isPlaying() const = 0;
    virtual void play() = 0;
    virtual void pause() = 0;
    virtual void stop() = 0;
    virtual void setCurrentTime(double seconds) = 0;
    // Repeats after the first play: 254 plays it 255 times.
    virtual void setNumberOfLoops(int loops) = 0;
    virtual void prepareToPlay() = 0;
};

using TonePlayers = std::vector<std::unique_ptr<TonePlayer>>;

// Where the tone players come from: the bundle's WAVE files and the audio output by default.
struct TonePlayerSource {
    // The file of a tone, or nothing when there is none.
    std::function<std::optional<QString>(const QString& name, const QString& extension)> locate;
    // A player of the file, or nothing when it cannot be made.
    std::function<std::unique_ptr<TonePlayer>(const QString& file)> make;
    // Whether there is an audio output to play on.
    std::function<bool()> audioSessionReady;

    static TonePlayerSource bundle();
};
