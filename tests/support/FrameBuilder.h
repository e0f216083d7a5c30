#pragma once

#include <QByteArray>
#include <QList>

// Frames and answers of the page server built straight from the wire format: a 13-byte header
// (start, version, command, counter, request id, total, number, flags, ack, kind, length), the
// payload and an end byte.
struct WireFrame {
    int total = 1;
    int current = 1;
    int flags = 0;
    QByteArray payload;
    int requestId = 0;
    int counter = 0;
    int kind = 1;
    char end = '\x03';
};

QByteArray buildFrame(const WireFrame& frame);
// A whole answer: the payload cut into slices of at most sliceSize bytes, every frame with flags,
// the request id and kind it answers, and its frame number as counter.
QByteArray buildAnswer(const QByteArray& payload, int flags, int sliceSize = 65535, int requestId = 0,
                       int kind = 1);

// The frames of a written message, read back by their length fields.
struct ReadFrame {
    int start, version, command, counter, requestId, total, current, flags, ack, kind;
    QByteArray payload;
    int end;
};
QList<ReadFrame> readFrames(const QByteArray& bytes);

// What a server does to answer payloads: zlib compression and AES-256 ECB with zero fill; empty
// when the key is not 32 bytes.
QByteArray zlibCompress(const QByteArray& data);
QByteArray aesEcbZeroFill(const QByteArray& data, const QByteArray& key);
QByteArray aesEcbDecrypt(const QByteArray& data, const QByteArray& key);
