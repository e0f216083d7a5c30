/*
 * Packs an upload's fields into one length-prefixed record, and derives upload names and the
 * picture check from the text around a name's dots.
 */
#include "pagerunner/UploadRecord.h"

#include "core/Tools.h"

#include <QStringList>

QByteArray UploadRecord::record(const QByteArray& component, const QByteArray& name, const QByteArray& data,
                                std::optional<int> kind) {
    QByteArray bytes;
    // The order is fixed: component, name, data. The name "a.jpg" adds the length 5 and its 5
    // bytes; an empty field adds just a zero length.
    for (const QByteArray* field : {&component, &name, &data})
        bytes += Tools::covertToNSData(qint32(field->size())) + *field;
    // A kind of 0 is still written; an absent one adds no bytes.
    if (kind)
        bytes += Tools::covertToNSData(qint32(*kind));
    return bytes;
}

QString UploadRecord::firstPart(const QString& name) {
    return name.section(QLatin1Char('.'), 0, 0);
}

QString UploadRecord::lastPart(const QString& name) {
    // Index -1 counts from the end, and a name without a dot comes back whole, so "png" alone
    // passes isPictureName.
    return name.section(QLatin1Char('.'), -1);
}

bool UploadRecord::isPictureName(const QString& name) {
    static const QStringList pictures = {QStringLiteral("JPG"),  QStringLiteral("BMP"),
                                         QStringLiteral("PNG"),  QStringLiteral("GIF"),
                                         QStringLiteral("JPEG"), QStringLiteral("264")};
    return pictures.contains(lastPart(name).toUpper());
}

QString UploadRecord::uploadName(const QString& name, int quality, const QString& ending) {
    // Middle parts are lost: "a.b.png" with quality 0 and ending "jpg" becomes "a.jpg".
    return firstPart(name) + QLatin1Char('.') + (quality != 0 ? QStringLiteral("264") : ending);
}
