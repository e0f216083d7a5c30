/*
 * Exercises the store behind config.plist and the files in the folders beside it, such as GPS,
 * Batchs and Download, against a real Documents folder. Configuration values live both in memory
 * and in the file, so tests read them back through the store and from the file's own bytes. The
 * GPS tests also steer the store through flags in the shared Globe object, and several tests cap
 * the file size to act as a full disk, then lift the cap to see what is caught up.
 */
#include "core/RWFile.h"
#include "core/DataRoot.h"
#include "core/Globe.h"
#include "core/PlistCodec.h"
#include "core/ProcessInstance.h"

#include "EventWait.h"
#include "FileFixtures.h"
#include "FileSizeLimit.h"
#include "LogCapture.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>

#include <functional>

namespace {

QString configFile() {
    return documentsFile("config.plist");
}

TEST(RWFile, ReadsNothingBeforeSeedingAndTheSeedAfter) {
    RWFile* store = RWFile::getInstance();
    // copyFile has not run, so there is neither a value nor a file; the write below is dropped and
    // creates none.
    EXPECT_FALSE(store->readSiglePropertiesFromFile("TarvoServer_ip").isValid());
    store->writePropertiesToFile("TarvoServer_ip", "dropped before seeding");
    EXPECT_FALSE(QFile::exists(configFile()));

    store->copyFile();
    EXPECT_EQ(store->readSiglePropertiesFromFile("TarvoServer_ip").toString(), "127.0.0.1");
    EXPECT_EQ(store->readArrayPropertiesFromFile("bitmap").size(), 4);
    EXPECT_EQ(store->readArrayPropertiesFromFile("language_code").first().toString(), "UTF-8");
}

TEST(RWFile, SeedingLeavesAnExistingFileAlone) {
    // The file holds a single key, so a seed merged into it would show up as htgroup.
    writeFileBytes(configFile(), PlistCodec::writeXml({{"TarvoServer_ip", "10.1.1.1"}}));
    RWFile* store = RWFile::getInstance();
    store->copyFile();
    EXPECT_EQ(store->readSiglePropertiesFromFile("TarvoServer_ip").toString(), "10.1.1.1");
    EXPECT_FALSE(store->readSiglePropertiesFromFile("htgroup").isValid());
}

// A first start on a full disk runs on the bundled values and those a link gives, none of them
// stored; the first write that fits stores them all or, without one, the terminal by itself once
// there is room: nothing waits for a restart, and a crash then finds the link's values.
TEST(RWFile, AFirstStartTheDiskRefusesHoldsItsValuesUntilThereIsRoom) {
    // chance is what gets the held values onto the disk: a write of another key, or nothing but
    // the wait for the store's own retry.
    const struct {
        const char* name;
        std::function<void(RWFile*)> chance;
    } cases[] = {
        {"a write that fits",
         [](RWFile* store) {
             EXPECT_TRUE(store->writePropertiesToFile("isSIFirstRun", "1"));
             EXPECT_EQ(PlistCodec::readDictionary(readFileBytes(configFile()))
                           .value_or(QVariantMap())["isSIFirstRun"],
                       "1");
         }},
        {"nothing but time",
         [](RWFile*) { EXPECT_TRUE(waitUntil([] { return QFile::exists(configFile()); })); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A new instance holds nothing over from the case before, as at a first start.
        ProcessInstance<RWFile>::restart();
        RWFile* store = RWFile::getInstance();
        {
            const FileSizeLimit fullDisk(0);
            store->copyFile();
            // The result tells that nothing was stored, yet the value is served from memory below.
            EXPECT_FALSE(store->writePropertiesToFile("htgroup", "7"));
        }
        EXPECT_FALSE(QFile::exists(configFile()));
        EXPECT_EQ(store->readSiglePropertiesFromFile("content_code").toString(), "UTF-8");
        EXPECT_EQ(store->readSiglePropertiesFromFile("htgroup").toString(), "7");

        c.chance(store);
        const auto stored = PlistCodec::readDictionary(readFileBytes(configFile()));
        ASSERT_TRUE(stored);
        // The refused write comes along with the seed, though neither was asked for again.
        EXPECT_EQ(stored->value("htgroup").toString(), "7");
        EXPECT_EQ(stored->value("content_code").toString(), "UTF-8");
        // The next case has to begin without a file too.
        QFile::remove(configFile());
    }
}

// config.plist holds the AES key: seeded, rewritten or left by an older start, only its owner reads it.
TEST(RWFile, ConfigurationIsOwnerOnly) {
    const QFile::Permissions others =
        QFile::ReadGroup | QFile::ReadOther | QFile::WriteGroup | QFile::WriteOther;
    RWFile* store = RWFile::getInstance();
    store->copyFile();
    EXPECT_EQ(QFileInfo(configFile()).permissions() & others, QFile::Permissions()) << "seeded";
    // Opened to others on purpose, so the rewrite has to close it and cannot merely keep the bits
    // it finds.
    QFile::setPermissions(configFile(), QFileInfo(configFile()).permissions() | QFile::ReadOther);
    store->writePropertiesToFile("aes_key", "ABCDEFGHIJKLMNOPQRSTUVWXYZ012345");
    EXPECT_EQ(QFileInfo(configFile()).permissions() & others, QFile::Permissions()) << "rewritten";
    QFile::setPermissions(configFile(), QFileInfo(configFile()).permissions() | QFile::ReadOther);
    // The file exists, so its content is left alone, but its permissions are tightened.
    store->copyFile();
    EXPECT_EQ(QFileInfo(configFile()).permissions() & others, QFile::Permissions()) << "left open";
}

TEST(RWFile, EveryValueKindSurvivesARoundTripThroughTheFile) {
    RWFile::getInstance()->copyFile();
    const QVariantList numbers{18.75, 14.0, 9.375};
    const QVariantList texts{"UTF-8", "MS932"};
    // The empty string must come back as a value and not as a missing key, and the symbols need
    // escaping in XML.
    const std::pair<QString, QVariant> rows[] = {
        {"plain", "text"},    {"empty", ""},    {"japanese", QString::fromUtf8("日本語テキスト")},
        {"numbers", numbers}, {"texts", texts}, {"symbols", "a&b=c<d>\"e'"},
    };
    for (const auto& [key, value] : rows)
        RWFile::getInstance()->writePropertiesToFile(key, value);

    // Checked apart from the instance, whose copy in memory would hide a value that the file lost
    // or changed in type.
    const auto reread = PlistCodec::readDictionary(readFileBytes(configFile()));
    ASSERT_TRUE(reread);
    for (const auto& [key, value] : rows) {
        EXPECT_EQ(reread->value(key), value) << key.toStdString();
        EXPECT_EQ(RWFile::getInstance()->readSiglePropertiesFromFile(key), value) << key.toStdString();
    }
}

TEST(RWFile, WritingAnAbsentValueRemovesTheKey) {
    RWFile* store = RWFile::getInstance();
    store->copyFile();
    store->writePropertiesToFile("Delete_File", QVariant());
    EXPECT_FALSE(store->readSiglePropertiesFromFile("Delete_File").isValid());
    EXPECT_FALSE(PlistCodec::readDictionary(readFileBytes(configFile()))->contains("Delete_File"));

    // Adding an absent value, in contrast, leaves the seeded 1 in place.
    store->addPropertiesToFile("htgroup", QVariant());
    EXPECT_EQ(store->readSiglePropertiesFromFile("htgroup").toString(), "1");
}

TEST(RWFile, RewriteReplacesTheWholeFileWithoutLeftovers) {
    RWFile* store = RWFile::getInstance();
    store->copyFile();
    store->writePropertiesToFile("uiPrefixValue", "X1");
    // A rewrite that goes through a second file would leave its name here if it were not renamed
    // or removed.
    const QStringList entries = QDir(DataRoot::documentsPath()).entryList(QDir::Files);
    EXPECT_EQ(entries, QStringList{"config.plist"}) << "no temporary file stays behind";
    EXPECT_TRUE(readFileBytes(configFile()).contains("<string>X1</string>"));
}

TEST(RWFile, AWriteThatChangesNothingLeavesTheFileAsItIs) {
    RWFile* store = RWFile::getInstance();
    store->copyFile();
    store->writePropertiesToFile("TarvoServer_port", "5001");
    // The trailing XML comment marks these exact bytes: the store does not know of it, so a
    // rewrite would lose it.
    const QByteArray marked = readFileBytes(configFile()) + "<!-- untouched -->\n";
    writeFileBytes(configFile(), marked);

    store->writePropertiesToFile("TarvoServer_port", "5001");
    // Removing a key that is not there changes nothing either.
    store->writePropertiesToFile("never_set", QVariant());
    EXPECT_EQ(readFileBytes(configFile()), marked);

    // Same digits, but a number instead of text, so it counts as a change.
    store->writePropertiesToFile("TarvoServer_port", 5001);
    EXPECT_FALSE(readFileBytes(configFile()).contains("untouched")) << "a number is not the same as its text";
    EXPECT_EQ(store->readSiglePropertiesFromFile("TarvoServer_port"), QVariant(5001));

    // The value in memory is the same as the one written next, so the missing file alone must
    // cause the write.
    QFile::remove(configFile());
    store->writePropertiesToFile("TarvoServer_port", 5001);
    EXPECT_TRUE(QFile::exists(configFile())) << "a file gone is written again";
}

TEST(RWFile, UnreadableConfigurationIsSetAsideAndSeededAgain) {
    writeFileBytes(configFile(), "this is not a property list");
    const LogCapture log("tarvo.core");
    RWFile* store = RWFile::getInstance();
    // No copyFile here: the first read finds the file undecodable, moves it away and seeds a new
    // one.
    EXPECT_EQ(store->readSiglePropertiesFromFile("TarvoServer_ip").toString(), "127.0.0.1");
    const QStringList aside = QDir(DataRoot::documentsPath()).entryList({"config.plist.bad-*"}, QDir::Files);
    ASSERT_EQ(aside.size(), 1);
    EXPECT_EQ(readFileBytes(documentsFile(aside.first())), "this is not a property list");
    EXPECT_EQ(log.warnings(documentsFile(aside.first())), 1) << "the warning names the moved file";
}

TEST(RWFile, CreatesFoldersAndRecordsTheGpsFolder) {
    RWFile* store = RWFile::getInstance();
    EXPECT_TRUE(store->createDir("GPS"));
    EXPECT_TRUE(store->createDir("GPS"));
    EXPECT_TRUE(QFileInfo(documentsFile("GPS")).isDir());
    EXPECT_EQ(Globe::getInstall()->gpsDir.get(), documentsFile("GPS"));
}

TEST(RWFile, LinesAreAppendedAndRemovedOldestFirst) {
    RWFile* store = RWFile::getInstance();
    // Lines are taken out again only while this flag is set, see the next test.
    Globe::getInstall()->isGPSEffict = true;
    EXPECT_TRUE(RWFile::fileIsEmptyAtPath("gps.data", "GPS"));
    store->writeDataToFile("A", "gps.data", "GPS");
    store->writeDataToFile("B", "gps.data", "GPS");
    const QString path = documentsFile("GPS/gps.data");
    EXPECT_EQ(readFileBytes(path), "A\r\nB\r\n");
    EXPECT_EQ(QFileInfo(path).permissions() & (QFile::ReadGroup | QFile::ReadOther), QFile::Permissions());

    // gpsFileDataOperation works on the path set here and takes one line off the front per call:
    // first A, then B, until nothing is left.
    store->setGpsFilePath(path);
    store->gpsFileDataOperation();
    EXPECT_EQ(readFileBytes(path), "B\r\n");
    store->gpsFileDataOperation();
    EXPECT_EQ(readFileBytes(path), "");
    EXPECT_TRUE(RWFile::fileIsEmptyAtPath("gps.data", "GPS"));
}

TEST(RWFile, RemovalIsSkippedWhenGpsIsNotEffectiveOrTheLineHasNoEnd) {
    RWFile* store = RWFile::getInstance();
    const QString path = documentsFile("GPS/gps.data");
    store->setGpsFilePath(path);
    writeFileBytes(path, "A\r\nB\r\n");
    Globe::getInstall()->isGPSEffict = false;
    store->gpsFileDataOperation();
    EXPECT_EQ(readFileBytes(path), "A\r\nB\r\n");

    Globe::getInstall()->isGPSEffict = true;
    // Without a line end there is no complete first line to cut off.
    writeFileBytes(path, "no line end");
    store->gpsFileDataOperation();
    EXPECT_EQ(readFileBytes(path), "no line end");
}

TEST(RWFile, ReadingTheGpsFile) {
    Globe* globe = Globe::getInstall();
    RWFile* store = RWFile::getInstance();
    globe->isGPSEffict = true;
    globe->isSendingGpsInBackgroud = true;
    store->readDataFromFile("gps.data", "GPS");
    EXPECT_FALSE(globe->isSendingGpsInBackgroud) << "a missing file ends the background sending";

    writeFileBytes(documentsFile("GPS/gps.data"), "first\r\nsecond\r\n");
    globe->isCommit = true;
    // A marker: if the file were read, its text would replace it.
    store->setContentStr("untouched");
    store->readDataFromFile("gps.data", "GPS");
    EXPECT_EQ(store->contentStr(), "untouched") << "a request in flight leaves the file alone";

    globe->isCommit = false;
    // With a page request pending the text is loaded, but isSendGPS stays off.
    globe->isSendCommenRequest = true;
    store->readDataFromFile("gps.data", "GPS");
    EXPECT_EQ(store->contentStr(), "first\r\nsecond\r\n");
    EXPECT_FALSE(globe->isSendGPS) << "an ordinary page request keeps the record back";
}

// A report is in gps.data whole or not at all: the next one never finishes a cut line.
TEST(RWFile, TheGpsFileTakesWholeReportsOnly) {
    const QString path = documentsFile("GPS/gps.data");
    const struct {
        const char* name;
        QByteArray before;
        // room is the largest size in bytes that the file may reach. Appending CCCC with its line
        // end to the 3 bytes of A takes 9, so a cap of 4 has space for one byte more, which must
        // not stay. In the last row the cut BBBB is dropped and the 9 bytes needed exceed 6, which
        // leaves A alone.
        rlim_t room;
        QByteArray after;
    } cases[] = {
        {"with room", "A\r\n", RLIM_INFINITY, "A\r\nCCCC\r\n"},
        {"on a full disk", "A\r\n", 4, "A\r\n"},
        {"behind a report an earlier run cut short", "A\r\nB", RLIM_INFINITY, "A\r\nCCCC\r\n"},
        {"behind a cut report on a full disk", "A\r\nBBBB", 6, "A\r\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        writeFileBytes(path, c.before);
        {
            const FileSizeLimit disk(c.room);
            RWFile::getInstance()->writeDataToFile("CCCC", "gps.data", "GPS");
        }
        EXPECT_EQ(readFileBytes(path), c.after);
    }
}

// A report cut short is no report: it is not sent, nor does it keep the sender going.
TEST(RWFile, AReportCutShortIsNeverRead) {
    Globe* globe = Globe::getInstall();
    RWFile* store = RWFile::getInstance();
    globe->isGPSEffict = true;
    globe->isSendCommenRequest = true;
    const QString path = documentsFile("GPS/gps.data");
    // B has no line end, so reading stops after A.
    writeFileBytes(path, "A\r\nB");
    EXPECT_FALSE(RWFile::fileIsEmptyAtPath("gps.data", "GPS"));
    store->readDataFromFile("gps.data", "GPS");
    EXPECT_EQ(store->contentStr(), "A\r\n");

    // A cut report on its own counts as an empty file.
    writeFileBytes(path, "B");
    EXPECT_TRUE(RWFile::fileIsEmptyAtPath("gps.data", "GPS"));
}

// A full disk keeps the answered reports in gps.data; they are never read again, reports stored
// meanwhile go after them, and the removals are written once there is room, by themselves too.
TEST(RWFile, AnsweredReportsThatCannotBeRemovedAreNotReadAgain) {
    Globe* globe = Globe::getInstall();
    RWFile* store = RWFile::getInstance();
    globe->isGPSEffict = true;
    globe->isSendCommenRequest = true;
    const QString path = documentsFile("GPS/gps.data");
    writeFileBytes(path, "A\r\nB\r\nC\r\n");
    store->setGpsFilePath(path);
    {
        // Too small for the rewrites, so the file keeps its 9 bytes while the store skips the
        // answered front when reading: A after the first call, A and B after the second.
        const FileSizeLimit fullDisk(1);
        store->gpsFileDataOperation();
        EXPECT_EQ(readFileBytes(path), "A\r\nB\r\nC\r\n");
        store->readDataFromFile("gps.data", "GPS");
        EXPECT_EQ(store->contentStr(), "B\r\nC\r\n");
        store->gpsFileDataOperation();
        store->readDataFromFile("gps.data", "GPS");
        EXPECT_EQ(store->contentStr(), "C\r\n");
        // An explicit attempt fails as well and must not forget what was answered.
        store->removeAnsweredGpsRecords();
        EXPECT_EQ(readFileBytes(path), "A\r\nB\r\nC\r\n");
    }
    // The new report goes behind C, and the two answered lines stay out of what is read.
    store->writeDataToFile("D", "gps.data", "GPS");
    store->readDataFromFile("gps.data", "GPS");
    EXPECT_EQ(store->contentStr(), "C\r\nD\r\n");
    store->removeAnsweredGpsRecords();
    EXPECT_EQ(readFileBytes(path), "C\r\nD\r\n");
    // Without another report or a tick the removal is written by itself: a crash then sends none again.
    {
        const FileSizeLimit fullDisk(1);
        // C is answered while the disk is full, so the file still starts with it until the store's
        // own retry drops it.
        store->gpsFileDataOperation();
    }
    EXPECT_EQ(readFileBytes(path), "C\r\nD\r\n");
    EXPECT_TRUE(waitUntil([&] { return readFileBytes(path) == "D\r\n"; }));
}

TEST(RWFile, BatchFilesLiveInTheBatchPathAndNamesCannotLeaveIt) {
    // Files of the Batchs folder go into the subfolder named by batchPath.
    Globe::getInstall()->batchPath = QStringLiteral("north");
    RWFile::getInstance()->writeDataToFile("req", "batch.rst", "Batchs");
    EXPECT_EQ(readFileBytes(documentsFile("Batchs/north/batch.rst")), "req\r\n");
    EXPECT_FALSE(RWFile::fileIsEmptyAtPath("batch.rst", "Batchs"));

    // Joined to Batchs it would lead to Documents/outside, so nothing may be written there.
    Globe::getInstall()->batchPath = QStringLiteral("../outside");
    RWFile::getInstance()->writeDataToFile("req", "batch.rst", "Batchs");
    EXPECT_FALSE(QFile::exists(documentsFile("outside/batch.rst")));
    EXPECT_FALSE(RWFile::pathOf("../config.plist", "GPS").has_value());
}

TEST(RWFile, LocalFilePathComparesRelativePathsWithoutCase) {
    writeFileBytes(documentsFile("camera/PHOTO.JPG"), "x");
    writeFileBytes(documentsFile("camera/sub/deep.jpg"), "y");
    // The result has the spelling on disk, not the one asked for.
    EXPECT_EQ(RWFile::localFilePath("photo.jpg"), documentsFile("camera/PHOTO.JPG"));
    // The file lies in sub, and a bare name is not searched for in subfolders.
    EXPECT_TRUE(RWFile::localFilePath("deep.jpg").isEmpty());
    EXPECT_EQ(RWFile::localFilePath("SUB/deep.jpg"), documentsFile("camera/sub/deep.jpg"));
    EXPECT_TRUE(RWFile::localFilePath("missing.jpg").isEmpty());
}

TEST(RWFile, DeletesFilesAndFolderContents) {
    writeFileBytes(documentsFile("Download/a.txt"), "a");
    writeFileBytes(documentsFile("Download/nested/b.txt"), "b");
    EXPECT_TRUE(RWFile::getInstance()->localFileExist("a.txt"));
    EXPECT_TRUE(RWFile::delFile("a.txt", "Download"));
    EXPECT_FALSE(RWFile::getInstance()->localFileExist("a.txt"));
    RWFile::delAllFile("Download");
    EXPECT_TRUE(QDir(documentsFile("Download")).isEmpty());
}

TEST(RWFile, SavesDownloadsUnderTheDownloadName) {
    // Names the saved file; the name passed to the call below is ignored.
    Globe::getInstall()->downloadFileName = QStringLiteral("page.js");
    EXPECT_TRUE(RWFile::getInstance()->saveFileToDocumentDir("var a;", "ignored.js"));
    EXPECT_EQ(readFileBytes(documentsFile("Download/page.js")), "var a;");

    // From Download it would climb to Documents/evil.js; the call must fail and write nothing
    // there.
    Globe::getInstall()->downloadFileName = QStringLiteral("../evil.js");
    EXPECT_FALSE(RWFile::getInstance()->saveFileToDocumentDir("x", "x"));
    EXPECT_FALSE(QFile::exists(documentsFile("evil.js")));
}

} // namespace
