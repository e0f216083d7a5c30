#include "devices/BlePacketAssembler.h"

#include "core/Logging.h"

#include <QStringDecoder>

namespace {

bool isUtf8(const QByteArray& bytes) {
    QStringDecoder decoder(QStringDecoder::Utf8);
    // The decoder converts, and finds errors, only when its result is taken.
    const QString text = decoder.decode(bytes);
    return !decoder.hasError();
}

// The two bytes are compared as one-character texts, and a byte from 0x80 up is no text.
bool endsText(char number, char count) {
    return number == count && static_cast<unsigned char>(number) < 0x80;
}

} // namespace

std::optional<QString> BlePacketAssembler::feed(const QByteArray& packet) {
    if (packet.size() < 2)
        return std::nullopt;
    const QByteArray field = packet.mid(2);
    if (isUtf8(field))
        text_ += field;
    if (text_.size() > maxTextBytes) {
        qCWarning(lcDevices) << "BLE scanner text over" << maxTextBytes << "bytes without its end: dropped";
        reset();
        return std::nullopt;
    }
    if (!endsText(packet.at(0), packet.at(1)))
        return std::nullopt;
    const QString text = QString::fromUtf8(text_);
    reset();
    return text;
}

void BlePacketAssembler::reset() {
    text_.clear();
}
