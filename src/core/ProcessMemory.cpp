#include "core/ProcessMemory.h"

#include <fcntl.h>
#include <malloc.h>
#include <unistd.h>

#include <cstdlib>

namespace ProcessMemory {

qint64 residentBytes() {
    // The second field of statm: resident pages.
    const int fd = ::open("/proc/self/statm", O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return 0;
    char text[128];
    const ssize_t length = ::read(fd, text, sizeof text - 1);
    ::close(fd);
    if (length <= 0)
        return 0;
    text[length] = '\0';
    char* rest = nullptr;
    std::strtoll(text, &rest, 10);
    const long long pages = std::strtoll(rest, nullptr, 10);
    return qint64(pages) * ::sysconf(_SC_PAGESIZE);
}

void returnFreed() {
    ::malloc_trim(0);
}

} // namespace ProcessMemory
