#include "FileFixtures.h"

#include "core/DataRoot.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

QByteArray readFileBytes(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return file.readAll();
}

void writeFileBytes(const QString& path, const QByteArray& bytes) {
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    if (file.open(QIODevice::WriteOnly))
        file.write(bytes);
}

QString documentsFile(const QString& relativePath) {
    return DataRoot::documentsPath() + QLatin1Char('/') + relativePath;
}
