#pragma once

#include <QFile>

// The process's resident size as the system counts it, for benchmarks that report memory.
namespace PeakMemory {

// AddressSanitizer holds freed memory back, so a peak measured under it is the sanitizer's.
#if defined(__SANITIZE_ADDRESS__)
inline constexpr bool measurable = false;
#else
inline constexpr bool measurable = true;
#endif

// The peak resident size since the last reset, in megabytes.
inline double sinceResetMegabytes() {
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray& line : status.readAll().split('\n'))
        if (line.startsWith("VmHWM:"))
            return line.mid(6).trimmed().split(' ').value(0).toDouble() / 1024.0;
    return 0;
}

// Starts the peak anew from the size now.
inline void reset() {
    QFile clear(QStringLiteral("/proc/self/clear_refs"));
    if (clear.open(QIODevice::WriteOnly))
        clear.write("5");
}

} // namespace PeakMemory
