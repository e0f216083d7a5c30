/*
 * Turns byte counts into progress labels of the form done/total, with the same unit on both sides
 * and no state kept between calls.
 */
#include "pagelink/TransferProgress.h"

#include <algorithm>

namespace {
constexpr qint64 kilobyte = 1024;

// 1024 bytes give 1 and 1025 give 2, so a started kilobyte counts as whole.
qint64 roundedUpKB(qint64 bytes) {
    return (bytes + kilobyte - 1) / kilobyte;
}

QString pair(qint64 first, qint64 second, const char* unit) {
    return QStringLiteral("%1%3/%2%3").arg(first).arg(second).arg(QLatin1String(unit));
}
} // namespace

QString TransferProgress::uploadLabel(qint64 written, qint64 total) {
    const qint64 done = std::min(written, total);
    if (total >= kilobyte)
        return pair(done / kilobyte, total / kilobyte, "KB");
    return pair(done, total, "B");
}

QString TransferProgress::singleFrameDownloadLabel(qint64 size) {
    if (size >= kilobyte)
        return pair(roundedUpKB(size), roundedUpKB(size), "KB");
    return pair(size, size, "B");
}

// Stays in kilobytes even for small files: 500 of 900 bytes read 0KB/1KB.
QString TransferProgress::downloadLabel(qint64 received, qint64 expected) {
    return pair(std::min(received, expected) / kilobyte, roundedUpKB(expected), "KB");
}
