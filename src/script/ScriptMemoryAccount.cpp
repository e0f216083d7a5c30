#include "script/ScriptMemoryAccount.h"

#include <algorithm>

namespace {

// A collection costs a walk of the script's heap: at most one per eighth of the bound.
constexpr qint64 kCollectionStep = 8;

} // namespace

bool ScriptMemoryAccount::add(qint64 grownBytes, qint64 boundBytes) {
    held_ = std::max<qint64>(0, held_ + grownBytes);
    return held_ - heldAtCollection_ > boundBytes / kCollectionStep;
}

void ScriptMemoryAccount::collected(qint64 freedBytes) {
    held_ = std::max<qint64>(0, held_ - freedBytes);
    heldAtCollection_ = held_;
}
