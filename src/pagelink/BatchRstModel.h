#pragma once

#include <QByteArray>

// The fixed 64-byte header of the batch file: page name, total length, record count, reserved.
struct BatchRstModel {
    static constexpr int rstCache = 30;
    static constexpr int rstLength = 4;
    static constexpr int rstDataIndex = 2;
    static constexpr int rstTempData = 28;
    static constexpr int headerSize = rstCache + rstLength + rstDataIndex + rstTempData;

    QByteArray cache;
    QByteArray len;
    QByteArray dataIndex;
    QByteArray tempData;

    // The header bytes; each field is cut to its size and zero-filled beyond its data.
    QByteArray getBatchRstData() const;
    static QByteArray littleEndian(quint32 value, int size);
};
