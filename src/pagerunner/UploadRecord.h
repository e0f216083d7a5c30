#pragma once

#include <QByteArray>
#include <QString>

#include <optional>

// One upload record behind a commit's request text: the component text, the file name and the
// file data, each after its 4-byte big-endian length, then for protocol 17 the picture kind.
class UploadRecord {
public:
    static QByteArray record(const QByteArray& component, const QByteArray& name, const QByteArray& data,
                             std::optional<int> kind);
    // The text before the first "." and after the last "."; a name has parts when it holds a ".".
    static QString firstPart(const QString& name);
    static QString lastPart(const QString& name);
    static bool hasParts(const QString& name) { return name.contains(QLatin1Char('.')); }
    // A name whose last part names a picture (JPG, BMP, PNG, GIF, JPEG or 264, any case).
    static bool isPictureName(const QString& name);
    // "first.264" for an H.264 upload (quality not 0), else "first." and the given ending.
    static QString uploadName(const QString& name, int quality, const QString& ending);
};
