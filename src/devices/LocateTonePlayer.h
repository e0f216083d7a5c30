#pragma once

#include "devices/LocateConstants.h"
#include "devices/TonePlayer.h"

#include <QStringList>

// The looping tone that follows a searched tag's signal: one player per band, nearest first.
namespace LocateTonePlayer {

inline constexpr int loopCount = 254;
inline constexpr double startSeconds = 0.2;

// All players or none: one missing or unplayable tone leaves the screen silent.
TonePlayers makeTonePlayers(const QStringList& names, const TonePlayerSource& source);
// The level of a value, boundaries belonging to the lower level.
RssiLevel levelOf(float rssi);
// The player index of the band, boundaries belonging to the nearer band.
int bandIndexOf(float rssi);
// Starts the band's tone unless the level is that of the sounding RSSI; updates soundingRssi.
void chooseTone(float rssi, const TonePlayers& players, float& soundingRssi);
void stopTonePlayers(const TonePlayers& players);

} // namespace LocateTonePlayer
