/*
 * Checks the shared state object that Globe::getInstall hands out, and the second copy that takes
 * its place while a dialog page is open. JSExecute's dialogBOOL decides which of the two the
 * caller gets, and Globe::dialogData fills the copy from the main one while that flag is set. The
 * tests therefore raise the flag first, then call dialogData, then fetch the instance again,
 * because a pointer taken earlier still means the main one.
 */
#include "core/Globe.h"
#include "script/JSExecute.h"

#include <gtest/gtest.h>

namespace {

// Raises the dialog flag for a scope. The destructor lowers it even when a failed ASSERT leaves
// the test early, so later tests get the main instance again.
struct DialogPage {
    DialogPage() { JSExecute::getInstence()->dialogBOOL = true; }
    ~DialogPage() { JSExecute::getInstence()->dialogBOOL = false; }
};

TEST(Globe, MainInstanceStartsWithTheCreationValues) {
    Globe* g = Globe::getInstall();
    EXPECT_EQ(g, Globe::getInstall());

    // Atomics cannot be copied, so the pairs hold references to them and the value is read only in
    // the loop.
    const std::pair<const std::atomic<int>&, int> kinds[] = {
        {g->TEXT_FLAG, 1},         {g->BUTTON_FLAG, 2},        {g->INPUT_FLAG, 3},
        {g->SPLASH_FLAG, 4},       {g->SELECT_FLAG, 5},        {g->HINT_FLAG, 6},
        {g->PRINT_FLAG, 7},        {g->SETTING_FLAG, 8},       {g->MESSAGE_FLAG, 9},
        {g->FILE_FLAG, 11},        {g->IMAGE_FLAG, 12},        {g->OPTION_FLAG, 14},
        {g->OPTIONVALUE_FALG, 15}, {g->SUBXML_FLAG, 20},       {g->GRID_FLAG, 39},
        {g->GRIDCELLS_FLAG, 42},   {g->sendGPSTime, 60},       {g->updateGPSTime, 60},
        {g->checkNetWorkTime, 60}, {g->sendBatchDataIndex, 0},
    };
    for (const auto& [value, expected] : kinds)
        EXPECT_EQ(value.load(), expected);

    EXPECT_EQ(g->CENTER_SOCKET_COMPLETE.get(), "communicationComplete");
    EXPECT_EQ(g->CURRENT_FILE_DOWNLOAD_COMPLETE.get(), "fileDownloadComplete");
    EXPECT_EQ(g->ALL_FILE_DOWNLOADED_SPLASH.get(), "all_file_downloaded_splash");
    EXPECT_EQ(g->CURRENT_CACHE_COMPLETE.get(), "current_cache_file_complete");
    EXPECT_EQ(g->MODEL_BATCH.get(), "batch");
    EXPECT_EQ(g->MODEL_GPS.get(), "gps");
    EXPECT_EQ(g->gpsLat.get(), "0");
    EXPECT_EQ(g->gpsAcc.get(), "0.00");
    EXPECT_FALSE(g->gpsRequestUrl.present());
    EXPECT_TRUE(g->isOnLine);
    EXPECT_TRUE(g->isSendBatchSuccess);
    EXPECT_TRUE(g->isControllByGesture);
    EXPECT_FALSE(g->isBatching);
    EXPECT_FALSE(g->isCommit);
    EXPECT_FLOAT_EQ(g->mKeyBoardHeightOffSet, 60);
    EXPECT_FLOAT_EQ(g->mDefaultKeyBoardHeight_iphone, 216);
    EXPECT_FLOAT_EQ(g->mDefaultKeyBoardHeight_ipad, 318);
    // Only the end is compared, as the folder in front of it depends on where the program runs.
    EXPECT_TRUE(g->downLoadPath.get().endsWith("/Documents/Download"));
    EXPECT_TRUE(g->allRelativeImageAndFile.present());
    EXPECT_FALSE(g->viewController.present());
}

TEST(Globe, BarcodeNameListsHoldSixteenEntries) {
    const QStringList bar2 = Globe::getInstall()->bar2Array;
    const QStringList bar3 = Globe::getInstall()->bar3Array;
    ASSERT_EQ(bar2.size(), 16);
    ASSERT_EQ(bar3.size(), 16);
    // Both lists are read by the same index, so gaps stay as empty strings: bar2 has nothing at 13
    // where bar3 has QR-CODE.
    for (int i = 10; i <= 13; ++i)
        EXPECT_TRUE(bar2[i].isEmpty()) << i;
    EXPECT_FALSE(bar3.contains(QString()));
    EXPECT_EQ(bar2[14], "DATABAR");
    EXPECT_EQ(bar3[15], "EAN-128");
    EXPECT_EQ(bar3[13], "QR-CODE");
}

TEST(Globe, PropertyTableHoldsTheFixedSet) {
    const QStringList names = Globe::propertyNames();
    EXPECT_EQ(names.size(), 236);
    // A set drops duplicates, so equal sizes mean that no name is listed twice.
    EXPECT_EQ(QSet<QString>(names.begin(), names.end()).size(), names.size());
    // The names are looked up as text, so these spellings are part of the table.
    EXPECT_TRUE(names.contains("screenHight"));
    EXPECT_TRUE(names.contains("OPTIONVALUE_FALG"));
}

TEST(Globe, DialogCopyIsSeparateAndFollowsTheFlag) {
    Globe* main = Globe::getInstall();
    main->ip = QStringLiteral("10.0.0.1");
    main->port = 9000;
    {
        DialogPage dialog;
        Globe::dialogData();
        Globe* copy = Globe::getInstall();
        // If both were the same object, the writes below would change the main one and the rest
        // would prove nothing.
        ASSERT_NE(copy, main);
        EXPECT_EQ(copy->ip.get(), "10.0.0.1");
        EXPECT_EQ(copy->port, 9000);
        EXPECT_EQ(copy->TEXT_FLAG, 1);
        copy->ip = QStringLiteral("10.9.9.9");
        copy->isCommit = true;
        EXPECT_EQ(main->ip.get(), "10.0.0.1");
        EXPECT_FALSE(main->isCommit);
    }
    // The flag fell with the end of the scope, so the main instance is back, untouched by the
    // copy's 10.9.9.9.
    EXPECT_EQ(Globe::getInstall(), main);
    EXPECT_EQ(Globe::getInstall()->ip.get(), "10.0.0.1");
}

// The copy outlives its dialog. Filling it again skips object values that main does not have, so
// the first dialog's delayRequestUrl stays, while a scalar is overwritten each time: 99 becomes
// 30.
TEST(Globe, SecondDialogKeepsObjectsAbsentInMainButRefreshesScalars) {
    Globe* main = Globe::getInstall();
    {
        DialogPage dialog;
        Globe::dialogData();
        Globe::getInstall()->delayRequestUrl = QStringLiteral("left by the first dialog");
        Globe::getInstall()->timeout = 99;
    }
    main->timeout = 30;
    {
        DialogPage dialog;
        Globe::dialogData();
        EXPECT_EQ(Globe::getInstall()->delayRequestUrl.get(), "left by the first dialog");
        EXPECT_EQ(Globe::getInstall()->timeout, 30);
    }
}

TEST(Globe, DialogDataWithoutDialogFlagChangesNothing) {
    Globe::getInstall()->ip = QStringLiteral("1.2.3.4");
    // Called while the flag is down, so it fills nothing. The copy seen afterwards has TEXT_FLAG 0
    // where main has 1.
    Globe::dialogData();
    DialogPage dialog;
    EXPECT_FALSE(Globe::getInstall()->ip.present()) << "the copy starts empty until dialogData fills it";
    EXPECT_EQ(Globe::getInstall()->TEXT_FLAG, 0);
}

TEST(Globe, ReleasedDialogCopyStartsAfresh) {
    {
        DialogPage dialog;
        Globe::dialogData();
        Globe::getInstall()->delayRequestUrl = QStringLiteral("stale");
        // Without the release the text would still be there for the next dialog, as in the test of
        // the second dialog.
        Globe::getInstall()->releaseDialogGlobe();
    }
    DialogPage dialog;
    Globe::dialogData();
    EXPECT_FALSE(Globe::getInstall()->delayRequestUrl.present());
}

TEST(Globe, PropertiesListsPresentValues) {
    const QVariantMap values = Globe::properties_aps();
    EXPECT_EQ(values.value("TEXT_FLAG").toInt(), 1);
    EXPECT_EQ(values.value("MODEL_GPS").toString(), "gps");
    // Values that are not present are left out of the map altogether, so a reader must ask
    // contains and not expect an empty entry.
    EXPECT_FALSE(values.contains("gpsRequestUrl"));
    EXPECT_FALSE(values.contains("viewController"));
    EXPECT_TRUE(values.contains("isOnLine"));
}

TEST(Globe, CurrentTimeIsASeventeenDigitNumber) {
    const double now = Globe::getCurrentTime();
    // From 1e16 up to but not including 1e17 are exactly the numbers of 17 digits. A double of
    // about 2e16 moves in steps of 4, so the last digit may be rounded.
    EXPECT_GE(now, 1e16);
    EXPECT_LT(now, 1e17);
    // Format 'f' without decimals writes all digits out; the default would give an exponent and
    // the first four characters would not be the year.
    const QString year = QString::number(now, 'f', 0).left(4);
    EXPECT_EQ(year.toInt(), QDate::currentDate().year());
}

} // namespace
