/*
 * Turns an RSSI into one of several looping tones and switches between them. The players keep the
 * order of the names they were made from, and bandIndexOf picks by that position, so the order of
 * names decides which tone a band gets. The caller keeps the sounding RSSI and passes it to
 * chooseTone, which lets a tone run on while the level stays the same. stopTonePlayers does not
 * touch that value.
 */
#include "devices/LocateTonePlayer.h"

#include "core/Logging.h"

namespace LocateTonePlayer {

TonePlayers makeTonePlayers(const QStringList& names, const TonePlayerSource& source) {
    TonePlayers players;
    for (const QString& name : names) {
        const std::optional<QString> file = source.locate(name, AppConstant::soundExtension);
        if (!file)
            return {};
        std::unique_ptr<TonePlayer> player = source.make(*file);
        // Returning here also destroys the players made so far, since the local list owns them.
        if (!player)
            return {};
        player->setNumberOfLoops(loopCount);
        players.push_back(std::move(player));
    }
    if (!source.audioSessionReady())
        qCDebug(lcDevices) << "Can't setup audio session";
    return players;
}

RssiLevel levelOf(float rssi) {
    if (rssi <= rawValue(RssiLevel::fifth))
        return RssiLevel::fifth;
    if (rssi <= rawValue(RssiLevel::fourth))
        return RssiLevel::fourth;
    if (rssi <= rawValue(RssiLevel::three))
        return RssiLevel::three;
    if (rssi <= rawValue(RssiLevel::two))
        return RssiLevel::two;
    if (rssi <= rawValue(RssiLevel::one))
        return RssiLevel::one;
    // Reached when the value lies above the threshold of level one.
    return RssiLevel::zero;
}

int bandIndexOf(float rssi) {
    if (rssi >= rawValue(RssiLevel::one))
        return 0;
    if (rssi >= rawValue(RssiLevel::two))
        return 1;
    if (rssi >= rawValue(RssiLevel::three))
        return 2;
    if (rssi >= rawValue(RssiLevel::fourth))
        return 3;
    return 4;
}

void chooseTone(float rssi, const TonePlayers& players, float& soundingRssi) {
    if (levelOf(rssi) == levelOf(soundingRssi))
        return;
    // Playing tones are paused and rewound before the new one starts, so two bands do not sound
    // together.
    for (const auto& player : players) {
        if (player->isPlaying()) {
            player->pause();
            player->setCurrentTime(0.0);
        }
        player->setNumberOfLoops(loopCount);
        player->prepareToPlay();
    }
    const auto band = std::size_t(bandIndexOf(rssi));
    if (rssi >= rawValue(RssiLevel::fifth))
        soundingRssi = rssi;
    // Also covers the empty list that makeTonePlayers returns on failure.
    if (band >= players.size())
        return;
    players[band]->setCurrentTime(startSeconds);
    players[band]->play();
}

void stopTonePlayers(const TonePlayers& players) {
    for (const auto& player : players) {
        if (!player->isPlaying())
            continue;
        player->stop();
        player->setNumberOfLoops(loopCount);
        player->prepareToPlay();
    }
}

} // namespace LocateTonePlayer
