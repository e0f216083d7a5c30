#pragma once

#include "pagelink/AesRoutines.h"

#include <QByteArray>
#include <QList>
#include <QMap>

#include <functional>
#include <optional>

// Collects the chunks of one answer, cuts them into frames by their length fields, holds each
// frame number once and joins their payloads, decrypted and inflated as the last frame's flags say.
class FrameAssembler {
public:
    enum class Outcome { Assembled, FrameCountMismatch, DecryptFailed, InflateFailed, TooLarge };
    struct Answer {
        Outcome outcome = Outcome::FrameCountMismatch;
        QByteArray payload;
        // Decrypted and not inflated: the cipher's zero fill of the last block is still on it.
        bool blockFilled = false;
    };

    static constexpr int headerSize = 13;
    // The frame total and number are one byte each.
    static constexpr int maxFrames = 255;
    // The largest answer the format can carry: every frame full, with its header and end byte.
    static constexpr qsizetype maxAnswerBytes = qsizetype(maxFrames) * (65535 + headerSize + 1);
    // Far above any real page, far below what a few KB of deflate can claim to hold.
    static constexpr qsizetype maxInflatedBytes = qsizetype(64) << 20;

    // A lower bound on inflated answers lets a fuzzer cross it with small inputs.
    explicit FrameAssembler(qsizetype inflateLimit = maxInflatedBytes) : inflateLimit_(inflateLimit) {}

    // Empties the reception lists before a request is written.
    void clear();
    void append(const QByteArray& chunk);
    // All chunks not yet cut, joined in order.
    QByteArray joined() const;

    // Cuts the buffer into frames; true when it ended with a complete frame whose number equals the
    // frame total, or when the answer was refused. `nextToLastSeen` runs whenever a buffer starts
    // with the next-to-last frame.
    bool cut(const QByteArray& buffer, const std::function<void()>& nextToLastSeen);
    // Why the answer cannot be read whatever follows: too many bytes, or two frames with one number.
    std::optional<Outcome> refusal() const { return refusal_; }
    // Joins the held frames into the answer payload; ctx is keyed anew with key to decrypt it. Frames
    // that are not numbered 1 to the first frame's total (nothing held included) assemble nothing.
    Answer assemble(aes_context& ctx, const QByteArray& key);

    const QList<QByteArray>& recevierDataArray() const { return recevierDataArray_; }
    // The held frames in frame number order.
    QList<QByteArray> saveCompleteData() const { return saveCompleteData_.values(); }
    int totalPackage() const { return totalPackage_; }

private:
    void hold(QByteArray frame);
    void refuse(Outcome outcome);
    bool numberedOneToTotal() const;
    QByteArray joinPayloads() const;

    QList<QByteArray> recevierDataArray_;
    qsizetype pendingBytes_ = 0;
    QMap<int, QByteArray> saveCompleteData_;
    qsizetype heldBytes_ = 0;
    int firstTotal_ = 0;
    int totalPackage_ = 0;
    std::optional<Outcome> refusal_;
    qsizetype inflateLimit_;
};
