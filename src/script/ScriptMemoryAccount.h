#pragma once

#include <QtGlobal>

// What one page's script keeps of the terminal's memory: how far its calls grew the terminal, less
// the garbage collected since. What grows between its calls is the rest of the terminal's.
class ScriptMemoryAccount {
public:
    qint64 heldBytes() const { return held_; }
    // How far the next call may grow the terminal under the bound.
    qint64 allowance(qint64 boundBytes) const { return boundBytes - held_; }
    // Adds how far a call grew the terminal; answers whether so much came since the last
    // collection that the garbage should be collected to find out what the script really keeps.
    bool add(qint64 grownBytes, qint64 boundBytes);
    // Takes off what collecting the script's garbage gave back.
    void collected(qint64 freedBytes);

private:
    qint64 held_ = 0;
    qint64 heldAtCollection_ = 0;
};
