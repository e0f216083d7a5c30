#pragma once

#include <QString>

#include <optional>

// A button's swipe key: parts separated by ":", the first "LJUMP" (a swipe to the left) or "RJUMP"
// (to the right) in any case, the last the transition code ("1" slides the page).
namespace SwipeKey {
// The transition code when the key marks a button for a swipe in this direction.
std::optional<QString> transitionFor(const QString& keyVal, bool toLeft);
} // namespace SwipeKey
