/*
 * Applies a "when:what" rule to four Documents folders. automaticallyDeleteImages() splits the
 * rule and picks a matcher for each item, and deleteMatching() walks the folders and removes
 * entries that both match and are old enough. Age is judged against the day given to the
 * constructor, so one run uses the same date throughout.
 */
#include "core/OldFileDeletion.h"

#include "core/DataRoot.h"
#include "core/Logging.h"

#include <QDateTime>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>

#include <algorithm>

namespace {

const QString dateForm = QStringLiteral("yyyyMMdd");

const QStringList& ruleFolders() {
    static const QStringList folders = {QStringLiteral("Download"), QStringLiteral("camera"),
                                        QStringLiteral("Batchs"), QStringLiteral("GPS")};
    return folders;
}

std::optional<QDate> ruleDate(const QString& when) {
    const QDate date = QDate::fromString(when, dateForm);
    // Eight characters that also form a real day: "20240230" is no date.
    if (when.size() != 8 || !date.isValid())
        return std::nullopt;
    return date;
}

bool isDaysForm(const QString& when) {
    // Text that is not a number gives 0 and a date such as 20240301 is far above 90, so both fall
    // outside the range.
    const int days = when.trimmed().toInt();
    return days >= 1 && days <= 90;
}

// Linux file systems do not all record when a file was made; a modification time set back
// counts as well, so the earlier of the two stands for the creation date.
QDate creationDate(const QFileInfo& entry) {
    QDateTime created = entry.lastModified();
    const QDateTime born = entry.birthTime();
    // Some file systems give no birth time, in which case the modification time stands alone.
    if (born.isValid() && born < created)
        created = born;
    return created.date();
}

// Entries below the folder, deepest first, so a folder comes after what it holds. Links are
// taken as entries and never followed.
QFileInfoList entriesBelow(const QString& folder) {
    QFileInfoList entries;
    // System is included so that broken links are listed as well.
    QDirIterator it(folder, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        it.next();
        entries.append(it.fileInfo());
    }
    // The list is complete before anything is deleted, so the walk never meets a changing tree.
    // More slashes sort first: "a/b/c.jpg" comes before "a/b".
    std::stable_sort(entries.begin(), entries.end(), [](const QFileInfo& a, const QFileInfo& b) {
        return a.filePath().count(QLatin1Char('/')) > b.filePath().count(QLatin1Char('/'));
    });
    return entries;
}

} // namespace

OldFileDeletion::OldFileDeletion(QDate today) : today_(today) {}

void OldFileDeletion::automaticallyDeleteImages(const QString& rule) {
    const QStringList parts = rule.split(QLatin1Char(':'));
    // A date still to come ends the whole rule here, before any folder is read.
    if (parts.size() < 2 || !isDue(parts[0]))
        return;
    const QString& when = parts[0];
    for (const QString& item : parts[1].split(QLatin1Char(';'))) {
        if (!item.contains(QLatin1Char('*'))) {
            deleteSeparateFileTime(when, item);
        } else if (item == QLatin1String("*")) {
            deleteAllFileTime(when);
            // "*" already covers the remaining items, apart from property lists, so they are not
            // looked at.
            return;
        } else {
            // Drops the leading "*.", so "*.jpg" is matched as the ending "jpg".
            deleteSuffixFileTime(when, item.mid(2));
        }
    }
}

void OldFileDeletion::deleteAllFileTime(const QString& when) {
    deleteMatching(when, [](const QString&, const QString& fileName) {
        return !fileName.endsWith(QLatin1String("PLIST"), Qt::CaseInsensitive);
    });
}

void OldFileDeletion::deleteSuffixFileTime(const QString& when, const QString& suffix) {
    const QString upper = suffix.toUpper();
    deleteMatching(when, [upper](const QString& relativePath, const QString&) {
        return relativePath.toUpper().endsWith(upper);
    });
}

void OldFileDeletion::deleteSeparateFileTime(const QString& when, const QString& name) {
    const QString upper = name.toUpper();
    // The path is relative to the rule folder, so a file in a subfolder matches only when the item
    // names the subfolder too, as in "sub/a.txt".
    deleteMatching(when, [upper](const QString& relativePath, const QString&) {
        return relativePath.toUpper() == upper;
    });
}

void OldFileDeletion::deleteFilePath(const QString& path, const QString& fileName) {
    const QFileInfo entry(path);
    // exists() follows links and is false for a broken one, hence the second test.
    if (!entry.exists() && !entry.isSymLink())
        return;
    // A link to a folder is removed as a file, which takes away the link and leaves its target
    // alone.
    const bool isFolder = entry.isDir() && !entry.isSymLink();
    const bool removed = isFolder ? QDir().rmdir(path) : QFile::remove(path);
    if (removed)
        qCInfo(lcCore) << "old file deleted:" << path;
    else if (!isFolder)
        qCWarning(lcCore) << "old file not deleted:" << fileName;
}

// The date form is due from its date on; the days form is always looked at, per entry.
bool OldFileDeletion::isDue(const QString& when) const {
    if (isDaysForm(when))
        return true;
    const auto date = ruleDate(when);
    return date && today_ >= *date;
}

void OldFileDeletion::deleteMatching(const QString& when, const Match& match) const {
    for (const QString& folder : ruleFolders()) {
        const QDir root(DataRoot::documentsFolder(folder));
        if (!root.exists())
            continue;
        // Since the deepest entries come first, a folder emptied in this loop can be removed later
        // in the same loop.
        for (const QFileInfo& entry : entriesBelow(root.path())) {
            const QString relativePath = root.relativeFilePath(entry.filePath());
            if (match(relativePath, entry.fileName()) && isOldEnough(when, entry.filePath()))
                deleteFilePath(entry.filePath(), entry.fileName());
        }
    }
}

bool OldFileDeletion::isOldEnough(const QString& when, const QString& path) const {
    // The length tells the two forms apart: eight characters for a date, one or two for days.
    if (when.size() == 8) {
        const auto date = ruleDate(when);
        return date && today_ >= *date;
    }
    if (when.size() == 1 || when.size() == 2)
        return isDaysForm(when) && today_ >= creationDate(QFileInfo(path)).addDays(when.trimmed().toInt());
    return false;
}
