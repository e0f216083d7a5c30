#pragma once

#include <QtGlobal>

// The memory of this process as the system counts it.
namespace ProcessMemory {

// Bytes of the process held in memory now; 0 when the system does not say.
qint64 residentBytes();
// Hands memory that was freed, but kept for later allocations, back to the system.
void returnFreed();

} // namespace ProcessMemory
