/*
 * Runs the message store against a real file and compares two views after a change: the dictionary
 * decoded afresh from disk and the one the shared instance holds. Texts go in either as one
 * "number:text" string or as a separate key and value. Some tests replace the file's bytes behind
 * the instance's back, to see when it reads the file again and what it does with content it cannot
 * decode.
 */
#include "core/MessageFile.h"
#include "core/PlistCodec.h"

#include "FileFixtures.h"
#include "FileSizeLimit.h"

#include <QFile>

#include <gtest/gtest.h>

namespace {

// Decodes the file itself, without the instance, so a value kept in memory alone does not pass as
// stored. An undecodable file also comes out as an empty map.
QVariantMap storedMessages() {
    return PlistCodec::readDictionary(readFileBytes(MessageFile::getFileName())).value_or(QVariantMap());
}

TEST(MessageFile, ErrmsgTextsSetAndRemoveMessages) {
    MessageFile* store = MessageFile::getInstance();
    store->writeValueToFile(u"0005:Please retry"_qs);
    store->writeValueToFile(u"0007:Gone"_qs);
    EXPECT_EQ(storedMessages(), (QVariantMap{{u"0005"_qs, u"Please retry"_qs}, {u"0007"_qs, u"Gone"_qs}}));

    // A second colon, an empty key, an empty string and a missing colon: none of them may touch
    // the text of 0005.
    const QString ignored[] = {u"0005:a:b"_qs, u":text"_qs, u""_qs, u"0005"_qs};
    for (const QString& text : ignored)
        store->writeValueToFile(text);
    EXPECT_EQ(store->messageDic()->value(u"0005"_qs), u"Please retry"_qs);

    store->writeValueToFile(u"0005:#invalid"_qs);
    EXPECT_EQ(storedMessages(), (QVariantMap{{u"0007"_qs, u"Gone"_qs}}));
    EXPECT_EQ(store->messageDic(), storedMessages());
}

// A text the disk refuses is not shown either: what is shown is what the next start shows.
TEST(MessageFile, ATextTheDiskRefusesLeavesTheStoredOneInUse) {
    MessageFile* store = MessageFile::getInstance();
    store->writeValueToFile(u"0005:Please retry"_qs);
    const QByteArray stored = readFileBytes(MessageFile::getFileName());
    // A replacement, a removal and a new key, since each changes the dictionary in its own way.
    for (const QString& refused : {u"0005:Call the office"_qs, u"0005:#invalid"_qs, u"0007:Gone"_qs}) {
        SCOPED_TRACE(refused.toStdString());
        {
            const FileSizeLimit fullDisk(0);
            store->writeValueToFile(refused);
        }
        EXPECT_EQ(readFileBytes(MessageFile::getFileName()), stored);
        EXPECT_EQ(store->messageDic(), storedMessages());
    }
}

TEST(MessageFile, EmptyFileReadsAsAnEmptyDictionary) {
    writeFileBytes(MessageFile::getFileName(), QByteArray());
    MessageFile* store = MessageFile::getInstance();
    store->readMessageFile();
    ASSERT_TRUE(store->messageDic());
    EXPECT_TRUE(store->messageDic()->isEmpty());
    store->wirteToFile(u"0001"_qs, u"Server busy"_qs);
    EXPECT_EQ(storedMessages(), (QVariantMap{{u"0001"_qs, u"Server busy"_qs}}));
}

TEST(MessageFile, MissingFileIsCreatedEmpty) {
    MessageFile::getInstance()->readMessageFile();
    EXPECT_TRUE(QFile::exists(MessageFile::getFileName()));
    EXPECT_TRUE(readFileBytes(MessageFile::getFileName()).isEmpty());
    EXPECT_EQ(MessageFile::getInstance()->messageDic(), QVariantMap());
}

TEST(MessageFile, FileThatIsNotADictionaryDropsWritesAndIsTriedAgain) {
    writeFileBytes(MessageFile::getFileName(), QByteArray("not a property list"));
    MessageFile* store = MessageFile::getInstance();
    store->wirteToFile(u"0003"_qs, u"Lost"_qs);
    EXPECT_FALSE(store->messageDic());
    EXPECT_EQ(readFileBytes(MessageFile::getFileName()), QByteArray("not a property list"));

    // An empty file counts as an empty dictionary, so the same call now succeeds without
    // readMessageFile being called first.
    writeFileBytes(MessageFile::getFileName(), QByteArray());
    store->wirteToFile(u"0003"_qs, u"Kept"_qs);
    EXPECT_EQ(storedMessages(), (QVariantMap{{u"0003"_qs, u"Kept"_qs}}));
}

} // namespace
