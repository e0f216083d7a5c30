#pragma once

#include <QByteArray>
#include <QList>

#include <algorithm>

// A fuzz input for the frame reader: the answer as the socket delivers it, chunk after chunk,
// each one size byte s and then s + 1 bytes (fewer at the end of the input).
namespace FrameReaderFuzzInput {

inline constexpr qsizetype maxChunk = 256;
// The fuzzed reader's bound on an inflated answer: a stream of about a kilobyte crosses it, where
// the terminal's own bound takes some 64 KB, too slow an input to fuzz.
inline constexpr qsizetype inflateLimit = qsizetype(1) << 20;

inline QList<QByteArray> chunksOf(const QByteArray& input) {
    QList<QByteArray> chunks;
    for (qsizetype at = 0; at < input.size();) {
        const qsizetype length =
            std::min<qsizetype>(static_cast<unsigned char>(input[at]) + 1, input.size() - at - 1);
        chunks.append(input.mid(at + 1, length));
        at += length + 1;
    }
    return chunks;
}

// Cuts the answer into chunks of the given size and writes them in the input form.
inline QByteArray inputOf(const QByteArray& answer, qsizetype chunkSize) {
    chunkSize = std::clamp<qsizetype>(chunkSize, 1, maxChunk);
    QByteArray input;
    for (qsizetype at = 0; at < answer.size(); at += chunkSize) {
        const QByteArray chunk = answer.mid(at, chunkSize);
        input += char(chunk.size() - 1) + chunk;
    }
    return input;
}

} // namespace FrameReaderFuzzInput
