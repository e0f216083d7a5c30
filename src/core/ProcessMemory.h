#pragma once

#include <QtGlobal>

// The memory of this process as the system counts it.
namespace ProcessMemory {

// Bytes of the process held in memory now; 0 when the system does not say.
qint64 residentBytes();
// Bytes held in memory now for the process's own data: resident, less the freed blocks that a
// sanitizer's allocator holds back for its checks; 0 when the system does not say.
qint64 usedBytes();
// Hands memory that was freed, but kept for later allocations, back to the system.
void returnFreed();

} // namespace ProcessMemory
