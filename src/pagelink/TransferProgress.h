#pragma once

#include <QString>

// The label texts of the upload and download progress.
class TransferProgress {
public:
    // "%luKB/%luKB" of the bytes written so far (at most the total) and the total, both in whole
    // kilobytes rounded down, for totals of 1 KB or more; "%luB/%luB" below.
    static QString uploadLabel(qint64 written, qint64 total);
    // A download in one frame: its size twice, in kilobytes rounded up from 1 KB, else in bytes.
    static QString singleFrameDownloadLabel(qint64 size);
    // A download in several frames: the bytes so far (at most the expected size) in whole kilobytes,
    // then the expected size in kilobytes rounded up.
    static QString downloadLabel(qint64 received, qint64 expected);
};
