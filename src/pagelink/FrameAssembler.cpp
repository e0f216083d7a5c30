#include "pagelink/FrameAssembler.h"

#include "core/Logging.h"
#include "core/Tools.h"

namespace {

int byteAt(const QByteArray& buffer, qsizetype offset) {
    return static_cast<unsigned char>(buffer.at(offset));
}

constexpr int kEncrypted = 0x01;
constexpr int kCompressed = 0x08;

} // namespace

void FrameAssembler::clear() {
    recevierDataArray_.clear();
    saveCompleteData_.clear();
    totalPackage_ = 0;
}

void FrameAssembler::append(const QByteArray& chunk) {
    recevierDataArray_.append(chunk);
}

QByteArray FrameAssembler::joined() const {
    if (recevierDataArray_.size() == 1)
        return recevierDataArray_.first();
    qsizetype size = 0;
    for (const QByteArray& chunk : recevierDataArray_)
        size += chunk.size();
    QByteArray buffer;
    buffer.reserve(size);
    for (const QByteArray& chunk : recevierDataArray_)
        buffer.append(chunk);
    return buffer;
}

bool FrameAssembler::cut(const QByteArray& buffer, const std::function<void()>& nextToLastSeen) {
    // The pending bytes always restart at the frame being cut, so that a frame cut again on the
    // next attempt is recognised by its bytes and held once.
    qsizetype start = 0;
    bool complete = false;
    while (buffer.size() - start >= headerSize) {
        const int total = byteAt(buffer, start + 6);
        const int current = byteAt(buffer, start + 7);
        const qsizetype length = byteAt(buffer, start + 11) << 8 | byteAt(buffer, start + 12);
        if (current == total - 1 && nextToLastSeen)
            nextToLastSeen();
        if (buffer.size() - start < length + headerSize + 1)
            break;
        hold(buffer.mid(start, length + headerSize + 1));
        const qsizetype next = start + length + headerSize + 1;
        if (next == buffer.size()) {
            complete = current == total;
            break;
        }
        start = next;
    }
    if (start > 0)
        recevierDataArray_ = {buffer.mid(start)};
    return complete;
}

void FrameAssembler::hold(QByteArray frame) {
    if (!saveCompleteData_.contains(frame))
        saveCompleteData_.append(std::move(frame));
}

QByteArray FrameAssembler::joinPayloads() const {
    qsizetype size = 0;
    for (const QByteArray& frame : saveCompleteData_)
        size += frame.size() - headerSize - 1;
    QByteArray payload;
    payload.reserve(size);
    for (const QByteArray& frame : saveCompleteData_)
        payload.append(frame.constData() + headerSize, frame.size() - headerSize - 1);
    return payload;
}

FrameAssembler::Answer FrameAssembler::assemble(aes_context& ctx, const QByteArray& key) {
    if (saveCompleteData_.isEmpty())
        return {};
    totalPackage_ = byteAt(saveCompleteData_.first(), 6);
    if (saveCompleteData_.size() != totalPackage_) {
        qCWarning(lcPageLink) << "answer holds" << saveCompleteData_.size() << "frames of" << totalPackage_;
        return {};
    }
    QByteArray payload = joinPayloads();
    const int flags = byteAt(saveCompleteData_.last(), 8);
    if (flags & kEncrypted) {
        const bool keyed =
            key.size() == 32 && AesSetKey(ctx, reinterpret_cast<const unsigned char*>(key.constData()), 256);
        if (!keyed || !AesDecryptData(ctx, payload.data(), payload.size()))
            return {Outcome::DecryptFailed, {}};
    }
    if (flags & kCompressed) {
        std::optional<QByteArray> inflated = Tools::uncompressZippedData(payload);
        if (!inflated) {
            qCWarning(lcPageLink) << "answer could not be inflated";
            return {Outcome::InflateFailed, {}};
        }
        payload = std::move(*inflated);
    }
    return {Outcome::Assembled, std::move(payload)};
}
