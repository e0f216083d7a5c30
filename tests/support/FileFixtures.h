#pragma once

#include <QByteArray>
#include <QString>

// Small helpers for tests that look at files under the test's Documents folder.
QByteArray readFileBytes(const QString& path);
void writeFileBytes(const QString& path, const QByteArray& bytes);
QString documentsFile(const QString& relativePath);
