/*
 * Turns a batch file's fields into bytes and back, so a test can build a file or inspect one.
 * Writing goes through bytes() and reading through parse(), which use the same header offsets.
 * Count and length are carried as given, not worked out from the records, so a fixture can hold a
 * header that disagrees with its content.
 */
#include "BatchFileFixture.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

namespace {

void putLittleEndian(QByteArray& bytes, quint32 value, int size) {
    for (int i = 0; i < size; ++i)
        bytes.append(char((value >> (8 * i)) & 0xFF));
}

// The quint8 step keeps bytes from 0x80 up from being sign-extended into the higher bits; 2C 01
// gives 300.
quint32 littleEndian(const QByteArray& bytes, int at, int size) {
    quint32 value = 0;
    for (int i = 0; i < size; ++i)
        value |= quint32(quint8(bytes[at + i])) << (8 * i);
    return value;
}

} // namespace

QByteArray BatchFileFixture::bytes() const {
    QByteArray file = pageName.left(30);
    file.append(QByteArray(30 - file.size(), '\0'));
    putLittleEndian(file, totalLength, 4);
    putLittleEndian(file, count, 2);
    file.append(reserved.left(28));
    return file + records.join("\r\n");
}

bool BatchFileFixture::write(const QString& path) const {
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes()) == bytes().size();
}

BatchFileFixture BatchFileFixture::parse(const QByteArray& bytes) {
    BatchFileFixture file;
    // Short input leaves whole false and the other fields at their defaults, the same result
    // read() gives for a file it cannot open.
    if (bytes.size() < 64)
        return file;
    file.whole = true;
    file.pageName = bytes.left(30);
    file.totalLength = littleEndian(bytes, 30, 4);
    file.count = quint16(littleEndian(bytes, 34, 2));
    file.reserved = bytes.mid(36, 28);
    const QByteArray text = bytes.mid(64);
    qsizetype from = 0;
    // The <= lets a closing CR LF yield a last empty record: "A\r\n" gives "A" and "".
    while (!text.isEmpty() && from <= text.size()) {
        qsizetype end = text.indexOf("\r\n", from);
        end = end < 0 ? text.size() : end;
        file.records.append(text.mid(from, end - from));
        from = end + 2;
    }
    return file;
}

BatchFileFixture BatchFileFixture::read(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? parse(file.readAll()) : BatchFileFixture();
}

bool BatchFileFixture::isStoredRecord(const QByteArray& record) {
    static const QRegularExpression stored(QStringLiteral("&_bi=\\d{14}$"));
    return stored.match(QString::fromUtf8(record)).hasMatch();
}
