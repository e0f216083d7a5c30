/*
 * Turns the TEC reader's raw values into what the page works with: a channel mask into a
 * frequency, an index into a tag read mode, and record maps into barcodes and tag IDs. The
 * functions share no state, and input outside their tables gets a fixed fallback.
 */
#include "input/TecReaderRecords.h"

#include "core/Tools.h"
#include "platform/TecReaderSuite.h"

#include <array>

namespace TecReaderRecords {

Frequency frequencyOf(qint64 channelMask) {
    static constexpr std::array<std::pair<int, int>, 6> channels{
        {{4, 1}, {10, 2}, {16, 3}, {22, 4}, {23, 5}, {24, 6}}};
    const QList<int> bits = Tools::VrUF2200convertInt10to2(channelMask);
    // The order of the table decides: with bits 10 and 22 both set the number is 2. QList::value()
    // gives 0 past the end, so a short bit list needs no length check.
    for (const auto& [bit, number] : channels)
        if (bits.value(bit) == 1)
            return {number, {}};
    return {1001, {3, 2, 4, 1}};
}

TagReadMode getTagReadModeInfo(int index) {
    static constexpr std::array<TagReadMode, 6> modes{{{1, 1}, {2, 1}, {1, 2}, {2, 2}, {1, 3}, {2, 3}}};
    if (index <= 0)
        return modes[0];
    // An index past the table gives the same pair as index 2, while 0 and below give the first
    // entry.
    if (index >= int(modes.size()))
        return {1, 2};
    return modes[std::size_t(index)];
}

std::optional<Barcode> barcodeOf(const QVariantMap& record) {
    const QVariant letter = record.value(tecBarcodeTypeKey);
    const QVariant data = record.value(tecBarcodeDataKey);
    if (!letter.isValid() || !data.isValid())
        return std::nullopt;
    const QString text =
        data.typeId() == QMetaType::QByteArray ? QString::fromUtf8(data.toByteArray()) : data.toString();
    return Barcode{letter.toString(), text};
}

QStringList tagsOf(const QVariantMap& report) {
    return report.keys();
}

} // namespace TecReaderRecords
