/*
 * Writes the header fields, the payload and the end byte as one frame.
 */
#include "pagelink/TCPPacketModel.h"

QByteArray TCPPacketModel::getData() {
    const qsizetype length = url.size();
    QByteArray frame;
    frame.reserve(length + 14);
    // Two-byte values go high byte first: 300 gives 1, 44.
    for (int field : {six, version, cmd, rId, RI >> 8, RI, total, current, aes, ack, reserveWork,
                      int(length >> 8), int(length)})
        frame.append(char(field & 0xFF));
    frame.append(url);
    frame.append('\x03');
    mData = frame;
    return frame;
}
