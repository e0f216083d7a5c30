#pragma once

#include <QDate>
#include <QString>
#include <QStringList>

#include <functional>

// The old-file deletion rule of the configuration key "Delete_File": "when:what", where when is a
// number of days (1 to 90) since an entry's creation or a date yyyyMMdd from which on, and what is
// ";"-separated items: a file name, "*" (every file but property lists), or "*.ext" (a suffix).
// Only the Documents folders "Download", "camera", "Batchs" and "GPS" are walked.
class OldFileDeletion {
public:
    explicit OldFileDeletion(QDate today);

    void automaticallyDeleteImages(const QString& rule);
    void deleteAllFileTime(const QString& when);
    void deleteSuffixFileTime(const QString& when, const QString& suffix);
    void deleteSeparateFileTime(const QString& when, const QString& name);
    // Removes the entry when it exists; a folder only once it is empty.
    static void deleteFilePath(const QString& path, const QString& fileName);

private:
    using Match = std::function<bool(const QString& relativePath, const QString& fileName)>;

    bool isDue(const QString& when) const;
    void deleteMatching(const QString& when, const Match& match) const;
    bool isOldEnough(const QString& when, const QString& path) const;

    QDate today_;
};
