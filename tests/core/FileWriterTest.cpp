/*
 * Checks how files are written to disk: the permissions they end up with, what is left when a
 * write does not fit, and which leftovers of a save are removed. Permissions are compared through
 * modeOf, on new files and on files first opened up to everyone. FileSizeLimit plays the full disk
 * for as long as its scope lasts, so one test can fail an append and then go on with room again.
 */
#include "core/FileWriter.h"
#include "core/Globe.h"
#include "core/MessageFile.h"
#include "core/RWFile.h"

#include "FileFixtures.h"
#include "FileSizeLimit.h"
#include "LogCapture.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <functional>

namespace {

constexpr QFile::Permissions ownerOnly = QFile::ReadOwner | QFile::WriteOwner;
constexpr QFile::Permissions readableByAll = ownerOnly | QFile::ReadGroup | QFile::ReadOther;

// Qt also reports the rights of the current user as separate flags. They are masked out here, or
// no result would ever equal ownerOnly.
QFile::Permissions modeOf(const QString& path) {
    return QFile::permissions(path) & (readableByAll | QFile::WriteGroup | QFile::WriteOther);
}

// Each writer of the terminal's files, new and over a file an older start left readable by all.
TEST(FileWriter, EveryWriterLeavesItsFileToTheOwner) {
    // The download writer below is given no name, only data; its file is expected under this one.
    Globe::getInstall()->downloadFileName = QStringLiteral("delivery.pdf");
    const struct {
        const char* name;
        QString path;
        std::function<void()> write;
    } writers[] = {
        {"whole file", documentsFile("whole.bin"),
         [] { FileWriter::writePrivately(documentsFile("whole.bin"), "data"); }},
        {"append", documentsFile("lines.txt"),
         [] { FileWriter::appendPrivately(documentsFile("lines.txt"), "l\n"); }},
        {"download", documentsFile("Download/delivery.pdf"),
         [] { RWFile::getInstance()->saveFileToDocumentDir("%PDF", QString()); }},
        {"message.plist", MessageFile::getFileName(),
         [] { MessageFile::getInstance()->wirteToFile(QStringLiteral("k"), QStringLiteral("v")); }},
        {"gps.data", documentsFile("GPS/gps.data"),
         [] {
             RWFile::getInstance()->writeDataToFile(QStringLiteral("A"), QStringLiteral("gps.data"),
                                                    QStringLiteral("GPS"));
         }},
    };
    for (const auto& writer : writers) {
        SCOPED_TRACE(writer.name);
        // Removed first so that the first write has to create the file. The second write then
        // meets an existing file with wider rights, and both must end at owner only.
        QFile::remove(writer.path);
        // The folders are made here, so a missing one cannot be the reason a writer fails.
        QDir().mkpath(QFileInfo(writer.path).absolutePath());
        writer.write();
        ASSERT_TRUE(QFile::exists(writer.path));
        EXPECT_EQ(modeOf(writer.path), ownerOnly) << "new";
        QFile::setPermissions(writer.path, readableByAll);
        writer.write();
        EXPECT_EQ(modeOf(writer.path), ownerOnly) << "over a file left readable";
    }
}

TEST(FileWriter, MakePrivateChangesOnlyAFileThatIsThere) {
    const QString path = documentsFile("left.plist");
    // For a missing file the answer is false, and asking must not create it.
    EXPECT_FALSE(FileWriter::makePrivate(path));
    EXPECT_FALSE(QFile::exists(path));
    writeFileBytes(path, "x");
    QFile::setPermissions(path, readableByAll);
    EXPECT_TRUE(FileWriter::makePrivate(path));
    EXPECT_EQ(modeOf(path), ownerOnly);
}

// An append that does not fit leaves the file as it was, so that the next one, once there is room,
// starts a line of its own instead of finishing a cut one.
TEST(FileWriter, AnAppendThatDoesNotFitLeavesTheFileAsItWas) {
    const QString path = documentsFile("lines.txt");
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile::remove(path);
    ASSERT_TRUE(FileWriter::appendPrivately(path, "first\n"));
    {
        // The file holds 6 bytes and the new line has 12, so 18 would be needed and 10 are
        // allowed. Four bytes of the line would still fit, which is how a cut line could come
        // about.
        const FileSizeLimit fullDisk(10);
        EXPECT_FALSE(FileWriter::appendPrivately(path, "second line\n"));
        EXPECT_EQ(readFileBytes(path), "first\n");
    }
    EXPECT_TRUE(FileWriter::appendPrivately(path, "third\n"));
    // With the limit gone the append works again, and no piece of the second line stands between
    // the two.
    EXPECT_EQ(readFileBytes(path), "first\nthird\n");
}

// A whole-file write cut short by a full disk names the system's reason, as the other refusals do,
// and leaves no file behind.
TEST(FileWriter, AWriteCutShortNamesTheSystemsReason) {
    const QString path = documentsFile("whole.txt");
    QDir().mkpath(QFileInfo(path).absolutePath());
    const LogCapture log("tarvo.core");
    {
        const FileSizeLimit fullDisk(10);
        // 100 bytes against a limit of 10, so the write can start but not finish.
        EXPECT_FALSE(FileWriter::writePrivately(path, QByteArray(100, 'x')));
    }
    // EFBIG is the system's error for passing the file size limit. Its text has to appear in
    // exactly one warning, and "Unknown error" in no line at all.
    EXPECT_EQ(log.warnings(QString::fromLocal8Bit(std::strerror(EFBIG))), 1)
        << log.lines().join('\n').toStdString();
    EXPECT_EQ(log.count(QStringLiteral("Unknown error")), 0);
    EXPECT_FALSE(QFile::exists(path));
}

// The temporaries of a save are the file's name, ".tarvo-" and six letters or digits; a name of any
// other form is someone's file.
TEST(FileWriter, StaleTemporariesOfOneFileGoAndNothingElse) {
    const QString folder = documentsFile("Batchs");
    const char* stale[] = {"batch.rst.tarvo-a1B2c3", "batch.rst.tarvo-ZZZZZZ", "batch.rst.tarvo-000000"};
    // Each name misses the form in one way: 12345 is a letter short, 1234567 one too long, ab-def
    // has six characters but one is a hyphen, and .old follows a complete name. batchXrst would
    // slip through if the dot of the file name were taken as a wildcard.
    const char* kept[] = {"batch.rst",
                          "batch.rst.backup",
                          "batch.rst.a1B2c3",
                          "batch.rst.bad-20260101",
                          "batch.rst.12345",
                          "batch.rst.1234567",
                          "batch.rst.ab-def",
                          "batch.rst.tarvo-12345",
                          "batch.rst.tarvo-1234567",
                          "batch.rst.tarvo-ab-def",
                          "batch.rst.tarvo-abcdef.old",
                          "batchXrst.tarvo-abcdef",
                          "gps.data.tarvo-abcdef",
                          "other.rst.tarvo-abcdef"};
    for (const char* name : stale)
        writeFileBytes(folder + QLatin1Char('/') + QLatin1String(name), "cut short");
    for (const char* name : kept)
        writeFileBytes(folder + QLatin1Char('/') + QLatin1String(name), "kept");
    // The count is that of the files removed, one for each stale name.
    EXPECT_EQ(FileWriter::removeStaleTemporaries(folder + QStringLiteral("/batch.rst")), 3);
    QStringList left = QDir(folder).entryList(QDir::Files);
    left.sort();
    QStringList expected;
    for (const char* name : kept)
        expected.append(QLatin1String(name));
    // Both lists are sorted, since the order of the array is not that of the folder listing.
    expected.sort();
    EXPECT_EQ(left, expected);
    // A folder that does not exist counts as nothing to remove, not as an error.
    EXPECT_EQ(FileWriter::removeStaleTemporaries(documentsFile("missing/batch.rst")), 0);
}

} // namespace
