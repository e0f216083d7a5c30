/*
 * Checks the two identifiers, called UI and SI here, that Tools keeps in one keychain item. Values
 * go in through the savers of Tools and are read back through its getters or straight from the
 * item, because the two can differ. The SI test needs an item that holds no SI at its start.
 */
#include "core/DataRoot.h"
#include "core/Tools.h"
#include "platform/KeychainItemStore.h"

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>

#include <gtest/gtest.h>

namespace {

KeychainItemStore item() {
    return KeychainItemStore(u"TarvoBrowserForIphoneUUID"_qs);
}

TEST(ToolsIdentifiers, NewIdentifiersHaveTheirForm) {
    // A leading 0, one to seven hex digits and six letters or digits make 8 to 14 characters.
    const QRegularExpression form(u"^0[0-9A-F]{1,7}[0-9A-Z]{6}$"_qs);
    for (int i = 0; i < 20; ++i) {
        const QString id = Tools::getUUID();
        EXPECT_TRUE(form.match(id).hasMatch()) << id.toStdString();
    }
    EXPECT_TRUE(QRegularExpression(u"^[0-9A-Z]{6}$"_qs).match(Tools::radomString()).hasMatch());
}

TEST(ToolsIdentifiers, FirstUiIsMadeOnceAndKept) {
    const QString first = Tools::getUUIDFromKeyChain();
    EXPECT_FALSE(first.isEmpty());
    EXPECT_EQ(item().valueData(), first);
    EXPECT_EQ(Tools::getUUIDFromKeyChain(), first);
}

TEST(ToolsIdentifiers, UiComesWithoutHyphensAndStaysStoredAsWritten) {
    ASSERT_TRUE(Tools::keyChainSaveUI(u"AB-CD"_qs));
    // Hyphens are dropped on reading only, so the stored value keeps them.
    EXPECT_EQ(Tools::getUUIDFromKeyChain(), u"ABCD"_qs);
    EXPECT_EQ(item().valueData(), u"AB-CD"_qs);
    EXPECT_FALSE(Tools::keyChainSaveUI(u""_qs));
    EXPECT_EQ(item().valueData(), u"AB-CD"_qs);
}

TEST(ToolsIdentifiers, SiIsTheAccountAndEmptyIsRefused) {
    EXPECT_EQ(Tools::getSIFromKeyChain(), u""_qs);
    ASSERT_TRUE(Tools::keyChainSaveSI(u"SI-01"_qs));
    // Saving the UI after the SI shows that neither overwrites the other within the shared item.
    ASSERT_TRUE(Tools::keyChainSaveUI(u"UI01"_qs));
    EXPECT_FALSE(Tools::keyChainSaveSI(QString()));
    EXPECT_EQ(Tools::getSIFromKeyChain(), u"SI-01"_qs);
    EXPECT_EQ(Tools::getUUIDFromKeyChain(), u"UI01"_qs);
}

TEST(ToolsIdentifiers, ItemIsPrivateAndOutlivesTheDocumentsFolder) {
    ASSERT_TRUE(Tools::keyChainSaveSI(u"SI1"_qs));
    const QFileInfo file(item().filePath());
    ASSERT_TRUE(file.exists());
    // Qt reports the current user's rights beside the owner's, so they are masked out; what
    // remains must be read and write for the owner alone.
    EXPECT_EQ(file.permissions() & ~(QFileDevice::ReadUser | QFileDevice::WriteUser),
              QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    EXPECT_FALSE(file.absoluteFilePath().startsWith(DataRoot::documentsPath() + u'/'));

    ASSERT_TRUE(QDir(DataRoot::documentsPath()).removeRecursively());
    EXPECT_EQ(Tools::getSIFromKeyChain(), u"SI1"_qs);
}

TEST(ToolsIdentifiers, UnreadableItemGivesNoIdentifiers) {
    ASSERT_TRUE(Tools::keyChainSaveSI(u"SI1"_qs));
    QFile file(item().filePath());
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write("{broken");
    file.close();
    // Damaged content reads as no identifier, and the next save has to replace it instead of
    // failing.
    EXPECT_EQ(Tools::getSIFromKeyChain(), u""_qs);
    ASSERT_TRUE(Tools::keyChainSaveSI(u"SI2"_qs));
    EXPECT_EQ(Tools::getSIFromKeyChain(), u"SI2"_qs);
}

} // namespace
