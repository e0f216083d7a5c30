#pragma once

#include <QByteArray>

// One frame of a message to the page server: a 13-byte header, the payload slice and 0x03.
struct TCPPacketModel {
    static constexpr int protocolVersion = 17;

    int six = 2;
    int version = protocolVersion;
    int cmd = 1;
    int rId = 0;
    int RI = 0;
    int total = 0;
    int current = 0;
    int aes = 2;
    int ack = 2;
    int reserveWork = 1;
    int lengthHigh = 0;
    int lengthLow = 0;
    QByteArray url;
    int etx = 1;
    QByteArray mData;

    // Builds the frame bytes from the header fields and `url`, keeps them in mData and returns them.
    // The payload length is the one of `url`; lengthHigh, lengthLow and etx are not used.
    QByteArray getData();
};
