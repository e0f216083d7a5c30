// Linked into the programs that run the library without the Tarvo program's main (benchmarks, fuzz
// targets): they install the seams before main, as the program does first thing.
#include "app/Seams.h"

namespace {

const bool seamsInstalled = (installSeams(), true);

} // namespace
