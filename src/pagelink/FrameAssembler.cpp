/*
 * Turns the chunks of one answer into its payload. append collects raw chunks, cut moves whole
 * frames from them into a map sorted by frame number, and assemble joins the map, then decrypts
 * and inflates the result as flagged. The first refusal sticks: append then ignores input, cut
 * reports the end and assemble returns the reason until clear runs. Call clear before each answer,
 * or frames of the former one mix with the new.
 */
#include "pagelink/FrameAssembler.h"

#include "core/Logging.h"
#include "core/Tools.h"

namespace {

// The cast keeps bytes above 127 positive: 0xFF reads as 255, not -1.
int byteAt(const QByteArray& buffer, qsizetype offset) {
    return static_cast<unsigned char>(buffer.at(offset));
}

constexpr int kEncrypted = 0x01;
constexpr int kCompressed = 0x08;
constexpr qsizetype kCipherBlock = 16;

} // namespace

void FrameAssembler::clear() {
    recevierDataArray_.clear();
    pendingBytes_ = 0;
    saveCompleteData_.clear();
    heldBytes_ = 0;
    firstTotal_ = 0;
    totalPackage_ = 0;
    refusal_.reset();
}

void FrameAssembler::append(const QByteArray& chunk) {
    if (refusal_)
        return;
    recevierDataArray_.append(chunk);
    pendingBytes_ += chunk.size();
    // Held frames count with their headers and end bytes, as the limit does: 255 * 65549 =
    // 16714995 bytes.
    if (pendingBytes_ + heldBytes_ > maxAnswerBytes)
        refuse(Outcome::TooLarge);
}

QByteArray FrameAssembler::joined() const {
    if (recevierDataArray_.size() == 1)
        return recevierDataArray_.first();
    QByteArray buffer;
    buffer.reserve(pendingBytes_);
    for (const QByteArray& chunk : recevierDataArray_)
        buffer.append(chunk);
    return buffer;
}

// The buffer must be what joined returned, since the pending chunks are replaced by its uncut
// rest.
bool FrameAssembler::cut(const QByteArray& buffer, const std::function<void()>& nextToLastSeen) {
    qsizetype start = 0;
    bool complete = false;
    while (!refusal_ && buffer.size() - start >= headerSize) {
        const int total = byteAt(buffer, start + 6);
        const int current = byteAt(buffer, start + 7);
        // High byte first: 0x01 0x02 gives 258, so the whole frame takes 13 + 258 + 1 = 272 bytes.
        const qsizetype length = byteAt(buffer, start + 11) << 8 | byteAt(buffer, start + 12);
        // Tested before the frame is known to be whole, so it can run again for the same frame
        // when more bytes arrive.
        if (current == total - 1 && nextToLastSeen)
            nextToLastSeen();
        if (buffer.size() - start < length + headerSize + 1)
            break;
        hold(buffer.mid(start, length + headerSize + 1));
        start += length + headerSize + 1;
        if (start == buffer.size()) {
            // Only the number of the frame that ends the buffer counts here; gaps before it are
            // found in assemble.
            complete = current == total;
            break;
        }
    }
    if (refusal_)
        return true;
    // What was cut is held by its number; only the bytes of a frame not yet whole stay pending.
    if (start == buffer.size())
        recevierDataArray_.clear();
    else if (start > 0)
        recevierDataArray_ = {buffer.mid(start)};
    pendingBytes_ = buffer.size() - start;
    return complete;
}

void FrameAssembler::hold(QByteArray frame) {
    const int number = byteAt(frame, 7);
    const auto held = saveCompleteData_.constFind(number);
    if (held != saveCompleteData_.cend()) {
        // A server repeating a frame sends the same bytes; another frame under a held number
        // would make every further frame a candidate to compare.
        if (*held != frame)
            refuse(Outcome::FrameCountMismatch);
        return;
    }
    // The first frame to arrive sets the total, whatever its number.
    if (saveCompleteData_.isEmpty())
        firstTotal_ = byteAt(frame, 6);
    heldBytes_ += frame.size();
    saveCompleteData_.insert(number, std::move(frame));
}

void FrameAssembler::refuse(Outcome outcome) {
    qCWarning(lcPageLink) << "answer refused:"
                          << (outcome == Outcome::TooLarge ? "more bytes than the format can carry"
                                                           : "two different frames with one number");
    refusal_ = outcome;
    // Held frames stay until clear; assemble tests the refusal before it reads them.
    recevierDataArray_.clear();
    pendingBytes_ = 0;
}

// Map keys are unique and sorted, so size, first and last key prove there is no gap: 1, 2, 4 of 4
// fails on size 3. The map must not be empty, as firstKey needs an entry.
bool FrameAssembler::numberedOneToTotal() const {
    return saveCompleteData_.size() == firstTotal_ && saveCompleteData_.firstKey() == 1 &&
           saveCompleteData_.lastKey() == firstTotal_;
}

QByteArray FrameAssembler::joinPayloads() const {
    QByteArray payload;
    payload.reserve(heldBytes_);
    for (const QByteArray& frame : saveCompleteData_)
        payload.append(frame.constData() + headerSize, frame.size() - headerSize - 1);
    return payload;
}

FrameAssembler::Answer FrameAssembler::assemble(aes_context& ctx, const QByteArray& key) {
    if (refusal_)
        return {*refusal_, {}};
    // A default Answer carries FrameCountMismatch.
    if (saveCompleteData_.isEmpty())
        return {};
    totalPackage_ = firstTotal_;
    if (!numberedOneToTotal()) {
        qCWarning(lcPageLink) << "answer holds frames" << saveCompleteData_.keys() << "of" << totalPackage_;
        return {};
    }
    QByteArray payload = joinPayloads();
    const int flags = byteAt(saveCompleteData_.last(), 8);
    if (flags & kEncrypted) {
        // The cipher works on whole blocks and the server fills the last one: anything else was cut.
        if (payload.size() % kCipherBlock != 0) {
            qCWarning(lcPageLink) << "answer refused: its" << payload.size()
                                  << "encrypted bytes are no whole number of cipher blocks";
            return {Outcome::DecryptFailed, {}};
        }
        const bool keyed =
            key.size() == 32 && AesSetKey(ctx, reinterpret_cast<const unsigned char*>(key.constData()), 256);
        if (!keyed || !AesDecryptData(ctx, payload.data(), payload.size()))
            return {Outcome::DecryptFailed, {}};
    }
    if (flags & kCompressed) {
        Tools::Inflation inflated = Tools::uncompressZippedData(payload, inflateLimit_);
        if (inflated.status == Tools::Inflation::Status::TooLarge) {
            qCWarning(lcPageLink) << "answer refused: it inflates past" << inflateLimit_ << "bytes";
            return {Outcome::TooLarge, {}};
        }
        if (inflated.status != Tools::Inflation::Status::Inflated) {
            qCWarning(lcPageLink) << "answer could not be inflated";
            return {Outcome::InflateFailed, {}};
        }
        payload = std::move(inflated.data);
    }
    // Flag 0x01 alone sets blockFilled; with 0x09 it stays false, as the inflated data has
    // replaced the decrypted blocks.
    return {Outcome::Assembled, std::move(payload), (flags & kEncrypted) && !(flags & kCompressed)};
}
