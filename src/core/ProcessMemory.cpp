#include "core/ProcessMemory.h"

#include <fcntl.h>
#include <malloc.h>
#include <unistd.h>

#include <cstdlib>

#if defined(__SANITIZE_ADDRESS__)
extern "C" size_t __sanitizer_get_heap_size();
extern "C" size_t __sanitizer_get_current_allocated_bytes();
#endif

namespace ProcessMemory {

qint64 residentBytes() {
    // Script calls ask at every call: the file stays open, and each read starts at its beginning.
    static const int fd = ::open("/proc/self/statm", O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return 0;
    char text[128];
    const ssize_t length = ::pread(fd, text, sizeof text - 1, 0);
    if (length <= 0)
        return 0;
    text[length] = '\0';
    // The second field: resident pages.
    char* rest = nullptr;
    std::strtoll(text, &rest, 10);
    const long long pages = std::strtoll(rest, nullptr, 10);
    return qint64(pages) * ::sysconf(_SC_PAGESIZE);
}

qint64 usedBytes() {
    const qint64 resident = residentBytes();
#if defined(__SANITIZE_ADDRESS__)
    if (resident > 0)
        return resident - qint64(__sanitizer_get_heap_size() - __sanitizer_get_current_allocated_bytes());
#endif
    return resident;
}

void returnFreed() {
    ::malloc_trim(0);
}

} // namespace ProcessMemory
