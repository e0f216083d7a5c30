#pragma once

#include "pagelink/AesRoutines.h"

#include <QByteArray>
#include <QList>

#include <functional>

// Collects the chunks of one answer, cuts them into frames by their length fields, holds each
// distinct frame once and joins their payloads, decrypted and inflated as the last frame's flags say.
class FrameAssembler {
public:
    enum class Outcome { Assembled, FrameCountMismatch, DecryptFailed, InflateFailed };
    struct Answer {
        Outcome outcome = Outcome::FrameCountMismatch;
        QByteArray payload;
    };

    static constexpr int headerSize = 13;

    // Empties the reception lists before a request is written.
    void clear();
    void append(const QByteArray& chunk);
    // All chunks not yet cut, joined in order.
    QByteArray joined() const;

    // Cuts the buffer into frames; true when it ended with a complete frame whose number equals the
    // frame total. `nextToLastSeen` runs whenever a buffer starts with the next-to-last frame.
    bool cut(const QByteArray& buffer, const std::function<void()>& nextToLastSeen);
    // Joins the held frames into the answer payload; ctx is keyed anew with key to decrypt it. A
    // frame count that differs from the first frame's total (nothing held included) assembles nothing.
    Answer assemble(aes_context& ctx, const QByteArray& key);

    const QList<QByteArray>& recevierDataArray() const { return recevierDataArray_; }
    const QList<QByteArray>& saveCompleteData() const { return saveCompleteData_; }
    int totalPackage() const { return totalPackage_; }

private:
    void hold(QByteArray frame);
    QByteArray joinPayloads() const;

    QList<QByteArray> recevierDataArray_;
    QList<QByteArray> saveCompleteData_;
    int totalPackage_ = 0;
};
