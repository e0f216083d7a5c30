/*
 * Packs the batch file's header into fields of fixed width, with numbers stored lowest byte first.
 */
#include "pagelink/BatchRstModel.h"

namespace {
QByteArray field(const QByteArray& data, int size) {
    QByteArray bytes = data.left(size);
    bytes.append(QByteArray(size - bytes.size(), '\0'));
    return bytes;
}
} // namespace

QByteArray BatchRstModel::getBatchRstData() const {
    return field(cache, rstCache) + field(len, rstLength) + field(dataIndex, rstDataIndex) +
           QByteArray(rstTempData, '\0');
}

QByteArray BatchRstModel::littleEndian(quint32 value, int size) {
    QByteArray bytes;
    // 258 in two bytes becomes 02 01; bits beyond the given size are dropped.
    for (int i = 0; i < size; ++i)
        bytes.append(char((value >> (8 * i)) & 0xFF));
    return bytes;
}
