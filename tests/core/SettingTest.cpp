/*
 * Feeds named settings with text values to Setting and looks at where they land: the shared Globe
 * object, config.plist, the keychain entry or the message store. Two entry points are covered:
 * constructing a Setting carries out a job, while UIBefore handles fonts, colours and the
 * character grid and can take the page as well. The fixtures seed config.plist first, so a test
 * can tell a changed value from the seeded one.
 */
#include "script/Setting.h"
#include "core/DataRoot.h"
#include "core/Globe.h"
#include "core/MessageFile.h"
#include "core/RWFile.h"
#include "core/Tools.h"
#include "pagelink/SettingEntity.h"
#include "pagelink/XMLEntity.h"

#include "FileSizeLimit.h"

#include <QFile>

#include <gtest/gtest.h>

#include <functional>

namespace {

std::shared_ptr<SettingEntity> entity(const QString& name, const QString& value) {
    auto setting = std::make_shared<SettingEntity>();
    setting->name = name;
    setting->value = value;
    return setting;
}

// The constructor does the work; the object itself is not needed afterwards.
void runJob(const QString& name, const QString& value) {
    Setting setting(entity(name, value));
}

void runLayout(const QString& name, const QString& value, const PageArray& page = {}) {
    Setting::UIBefore(*entity(name, value), page);
}

QVariant config(const char* key) {
    return RWFile::getInstance()->readSiglePropertiesFromFile(QString::fromLatin1(key));
}

Globe& globe() {
    return *Globe::getInstall();
}

// A page reduced to its header, whose bitmap field is the layout number.
PageArray pageWithLayout(int bitmap) {
    auto header = std::make_shared<XMLEntity>();
    header->bitmap = bitmap;
    return {header};
}

class SettingTest : public testing::Test {
protected:
    // Without the seed, writes to the configuration are dropped.
    void SetUp() override { RWFile::getInstance()->copyFile(); }
};

struct JobCase {
    const char* name;
    QString value;
    QVariantMap stored; // config.plist keys and the values they must hold afterwards
    std::function<void()> check;
};

class SettingJobs : public testing::TestWithParam<JobCase> {
protected:
    void SetUp() override { RWFile::getInstance()->copyFile(); }
};

TEST_P(SettingJobs, LandInGlobeAndConfig) {
    const JobCase& job = GetParam();
    runJob(QString::fromLatin1(job.name), job.value);
    // Compared as text, so a number and its digits count as equal here.
    for (auto it = job.stored.begin(); it != job.stored.end(); ++it)
        EXPECT_EQ(config(it.key().toLatin1().constData()).toString(), it.value().toString())
            << it.key().toStdString();
    // Calling an empty std::function would throw.
    if (job.check)
        job.check();
}

// gtest numbers the cases, as names such as BATCH_PATH occur more than once and would not be
// unique. The rows set accepted values beside refused or corrected ones. _GI 0042 is stored as 42,
// while 10000 is refused and leaves the seeded 1. SERVERPORT takes 8081 and refuses 65535.
// AUTOBATCH turns 7 into 1 and yes into 0. BATCH_PATH stores an empty text both for #INVALID and
// for a path that leads out of its folder. GPS_ACCURACY maps 3 to 1000 and 7 to AccuracyBest.
INSTANTIATE_TEST_SUITE_P(
    Names, SettingJobs,
    testing::Values(JobCase{"error_batch_key",
                            u"#invalid"_qs,
                            {{u"ERROR_BATCH_KEY"_qs, u"0"_qs}, {u"isShowBatchBt"_qs, u"0"_qs}},
                            [] { EXPECT_FALSE(globe().isShowBatchBT); }},
                    JobCase{"ERROR_BATCH_KEY",
                            u"F3"_qs,
                            {{u"isShowBatchBt"_qs, u"1"_qs}},
                            [] { EXPECT_TRUE(globe().isShowBatchBT); }},
                    JobCase{"BATCH_PATH",
                            u"store1"_qs,
                            {{u"Batch_Path"_qs, u"store1"_qs}},
                            [] { EXPECT_EQ(globe().batchPath.get(), u"store1"_qs); }},
                    JobCase{"BATCH_PATH",
                            u"#INVALID"_qs,
                            {{u"Batch_Path"_qs, u""_qs}},
                            [] { EXPECT_TRUE(globe().batchPath.get().isEmpty()); }},
                    JobCase{"BATCH_PATH",
                            u"../outside"_qs,
                            {{u"Batch_Path"_qs, u""_qs}},
                            [] { EXPECT_TRUE(globe().batchPath.get().isEmpty()); }},
                    JobCase{"GPS_ACCURACY", u"3"_qs, {{u"gps_accuracy_curent"_qs, u"1000"_qs}}, {}},
                    JobCase{"GPS_ACCURACY", u"7"_qs, {{u"gps_accuracy_curent"_qs, u"AccuracyBest"_qs}}, {}},
                    JobCase{"CHECK_NETWORK_TIME",
                            u"120"_qs,
                            {{u"network_check"_qs, u"1"_qs}, {u"check_network_time"_qs, u"120"_qs}},
                            [] {
                                EXPECT_TRUE(globe().isOpenCheckNetWork);
                                // The file keeps 120 as sent, but the value in use is 60.
                                EXPECT_EQ(globe().checkNetWorkTime, 60);
                            }},
                    JobCase{"CHECK_NETWORK_TIME",
                            u"0"_qs,
                            {{u"network_check"_qs, u"0"_qs}},
                            [] { EXPECT_FALSE(globe().isOpenCheckNetWork); }},
                    JobCase{"CHECK_NETWORK_TIME", u"soon"_qs, {{u"check_network_time"_qs, u"60"_qs}}, {}},
                    JobCase{"AUTOBATCH", u"00"_qs, {{u"autoBatch"_qs, u"00"_qs}}, {}},
                    JobCase{"AUTOBATCH", u"7"_qs, {{u"autoBatch"_qs, u"1"_qs}}, {}},
                    JobCase{"AUTOBATCH",
                            u"yes"_qs,
                            {{u"autoBatch"_qs, u"0"_qs}},
                            [] { EXPECT_EQ(globe().autoBath.get(), u"0"_qs); }},
                    JobCase{"UIPREFIX",
                            u"-1"_qs,
                            {{u"isUIHasPrefix"_qs, u"0"_qs}, {u"uiPrefixValue"_qs, u""_qs}},
                            [] { EXPECT_FALSE(globe().isUIHasPrefix); }},
                    JobCase{"UIPREFIX",
                            u"AB"_qs,
                            {{u"isUIHasPrefix"_qs, u"1"_qs}, {u"uiPrefixValue"_qs, u"AB"_qs}},
                            [] { EXPECT_EQ(globe().uiPrefixValue.get(), u"AB"_qs); }},
                    JobCase{"PASTEBOARD", u"2"_qs, {}, [] { EXPECT_TRUE(globe().isPasteboardEnable); }},
                    JobCase{"PASTEBOARD", u"x1"_qs, {}, [] { EXPECT_FALSE(globe().isPasteboardEnable); }},
                    JobCase{"DISPLAY_BATTERY",
                            u"1"_qs,
                            {{u"Display_Battery"_qs, u"1"_qs}},
                            [] { EXPECT_TRUE(globe().isCommitBattery); }},
                    JobCase{"URLAPPEND_OS",
                            u" _bm ;;x"_qs,
                            {},
                            [] {
                                // The spaces around _bm do not matter, and neither the empty part
                                // nor x switches on the device system.
                                EXPECT_TRUE(globe().isComitDeviceName);
                                EXPECT_FALSE(globe().isComitDeviceSystem);
                            }},
                    JobCase{"SERVERADDRESS",
                            u"pages.example.com"_qs,
                            {{u"TarvoServer_ip"_qs, u"pages.example.com"_qs}},
                            [] { EXPECT_TRUE(globe().isIpChanged); }},
                    JobCase{"SERVERADDRESS", u"bad_host!"_qs, {}, [] { EXPECT_FALSE(globe().isIpChanged); }},
                    JobCase{"SERVERPORT", u"65535"_qs, {}, [] { EXPECT_FALSE(globe().isPortChanged); }},
                    JobCase{"SERVERPORT",
                            u"8081"_qs,
                            {{u"TarvoServer_port"_qs, u"8081"_qs}},
                            [] {
                                EXPECT_EQ(globe().port, 8081);
                                EXPECT_TRUE(globe().isPortChanged);
                            }},
                    JobCase{"SEND_RETRY",
                            u"3"_qs,
                            {{u"ConnectRetry_count"_qs, u"3"_qs}},
                            [] { EXPECT_EQ(globe().connectRetry_count, 3); }},
                    JobCase{
                        "_GI", u"0042"_qs, {{u"htgroup"_qs, u"42"_qs}}, [] { EXPECT_EQ(globe().gi, 42); }},
                    JobCase{"_GI", u"10000"_qs, {{u"htgroup"_qs, u"1"_qs}}, [] { EXPECT_EQ(globe().gi, 0); }},
                    JobCase{"RFID.CONFIG",
                            u"20,4,1,2"_qs,
                            {{u"RfidConfig"_qs, u"20,4,1,2"_qs}},
                            [] { EXPECT_EQ(globe().UF2200Config.get(), u"20,4,1,2"_qs); }},
                    JobCase{"RFID.CHENNEL",
                            u"16"_qs,
                            {{u"RfidChennel"_qs, u"16"_qs}},
                            [] { EXPECT_TRUE(globe().UF2200channel.get().isEmpty()); }},
                    JobCase{"RFID.SEARCH_CONFIG",
                            u"1,2,3,4,5,6,7"_qs,
                            {},
                            [] { EXPECT_TRUE(globe().RfidSearchConfig.get().isEmpty()); }},
                    JobCase{"ERROR_F1_KEY",
                            u"#invalid"_qs,
                            {{u"Error_F1_key"_qs, u"#invalid"_qs}},
                            [] { EXPECT_FALSE(Tools::showSetting()); }},
                    JobCase{"AUTOPOWEROFF", u"15"_qs, {}, [] { EXPECT_EQ(globe().autoPowerOff, 15); }},
                    JobCase{"no_such_name", u"1"_qs, {}, {}}));

TEST_F(SettingTest, GpsIntervalsAreClampedAndStored) {
    // 3 is below the minimum and becomes 5, in memory as in the file.
    runJob(u"GPS_INTERTIME"_qs, u"3"_qs);
    EXPECT_EQ(globe().updateGPSTime, 5);
    EXPECT_EQ(config("GPS_InterTime").toString(), u"5"_qs);
    EXPECT_TRUE(globe().isHasGPSIntreTime);
    // Two numbers, each brought into its range: 9999 comes down to 3600 and 2 goes up to 5.
    runJob(u"GPS_SENDTIME"_qs, u"9999:2"_qs);
    EXPECT_EQ(globe().sendGPSTime, 3600);
    EXPECT_EQ(config("GPS_SendTime").toString(), u"3600:5"_qs);
    EXPECT_TRUE(globe().isAutoSentGps);
    // Turning on the automatic sending also creates the file the reports go to.
    EXPECT_TRUE(QFile::exists(DataRoot::documentsFolder(u"GPS"_qs) + u"/gps.data"_qs));
    runJob(u"GPS_SENDTIME"_qs, u"30"_qs); // one non-zero number is ignored
    EXPECT_EQ(globe().sendGPSTime, 3600);
}

TEST_F(SettingTest, UiGoesToKeychainAndMessagesToTheMessageStore) {
    runJob(u"_UI"_qs, u"term7"_qs);
    EXPECT_EQ(globe().ui.get(), u"term7"_qs);
    EXPECT_EQ(Tools::getUUIDFromKeyChain(), u"term7"_qs);
    runJob(u"ERRMSG"_qs, u"0003:Server slow"_qs);
    EXPECT_EQ(MessageFile::getInstance()->messageDic()->value(u"0003"_qs).toString(), u"Server slow"_qs);
    // Neither the setting's name nor #Invalid depends on case, and the latter removes the message.
    runJob(u"errmsg"_qs, u"0003:#Invalid"_qs);
    EXPECT_FALSE(MessageFile::getInstance()->messageDic()->contains(u"0003"_qs));
}

// The server's address, port, group and terminal UI that the disk refused are not used: the
// terminal goes on with what the files still hold, as the next start will.
TEST_F(SettingTest, ServerSettingsTheDiskRefusesAreNotUsed) {
    // Puts the values that the files hold into Globe, so that a refused job has to leave both
    // sides as they are.
    globe().ip = u"127.0.0.1"_qs;
    globe().port = 9100;
    globe().gi = 1;
    globe().ui = Tools::getUUIDFromKeyChain();
    const QString ui = globe().ui;
    const struct {
        const char* name;
        QString value;
        std::function<void()> check;
    } cases[] = {
        {"SERVERADDRESS", u"10.1.2.3"_qs,
         [] {
             // A new address in use with the old one in the file would change back at the next
             // start.
             EXPECT_EQ(globe().ip.get(), u"127.0.0.1"_qs);
             EXPECT_FALSE(globe().isIpChanged);
             EXPECT_EQ(config("TarvoServer_ip").toString(), u"127.0.0.1"_qs);
         }},
        {"SERVERPORT", u"9911"_qs,
         [] {
             EXPECT_EQ(globe().port, 9100);
             EXPECT_FALSE(globe().isPortChanged);
             EXPECT_EQ(config("TarvoServer_port").toString(), u"9100"_qs);
         }},
        {"_GI", u"42"_qs,
         [] {
             EXPECT_EQ(globe().gi, 1);
             EXPECT_EQ(config("htgroup").toString(), u"1"_qs);
         }},
        {"_UI", u"SRVUI1"_qs,
         [&ui] {
             // Here the stored side is the keychain entry, which the same cap makes unwritable.
             EXPECT_EQ(globe().ui.get(), ui);
             EXPECT_EQ(Tools::getUUIDFromKeyChain(), ui);
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        {
            const FileSizeLimit fullDisk(0);
            runJob(QString::fromLatin1(c.name), c.value);
        }
        c.check();
    }
}

TEST_F(SettingTest, LayoutNamesSetFontsColoursAndRows) {
    runLayout(u"font_name"_qs, u"Mono"_qs);
    EXPECT_EQ(globe().font_Name.get(), u"Mono"_qs);
    // After a font name there must be four font sizes as well.
    EXPECT_EQ(globe().fontSizes.get().size(), 4);
    runLayout(u"HALFROWMODE"_qs, u"2"_qs);
    EXPECT_EQ(globe().HalfRowMode, 2);
    // An empty colour is kept as empty for buttons, whereas the input field falls back to #FFFFCC.
    runLayout(u"BUTTONFOCUSBGCOLOR"_qs, u""_qs);
    EXPECT_EQ(config("ButtonFocusBgColor").toString(), u""_qs);
    runLayout(u"INPUTFOCUSBGCOLOR"_qs, u""_qs);
    EXPECT_EQ(config("InputFocusBgColor").toString(), u"#FFFFCC"_qs);
    runLayout(u"DELETE_FILE"_qs, u"30:*.jpg"_qs);
    EXPECT_EQ(config("Delete_File").toString(), u"30:*.jpg"_qs);
    // 4 sets both fields to 1; 5 then clears MandatoryHorizontal.
    runLayout(u"SCREEN_ACT"_qs, u"4"_qs);
    EXPECT_EQ(globe().MandatoryHorizontal, 1);
    EXPECT_EQ(globe().UIDirection, 1);
    runLayout(u"SCREEN_ACT"_qs, u"5"_qs);
    EXPECT_EQ(globe().MandatoryHorizontal, 0);
}

// A fixed screen of 320 by 568 points, of which the top 20 are taken off, so 548 are left for rows
// in the sums below.
class SettingGrid : public testing::Test {
protected:
    void SetUp() override {
        RWFile::getInstance()->copyFile();
        globe().screenWidth = 320;
        globe().screenHight = 568;
        globe().ios7StartPos = 20;
    }
};

TEST_F(SettingGrid, OneGridForThePage) {
    // The third field is the number of rows and the fourth the number of columns: 320 / 20 gives a
    // cell width of 16 and 548 / 20 a height of 27.4. The font comes out 4 smaller than the cell
    // height, at 23.4.
    runLayout(u"screen_info"_qs, u"0:1:20:20"_qs);
    EXPECT_FLOAT_EQ(globe().bitmap, 16);
    EXPECT_FLOAT_EQ(globe().clospan_height, 27.4f);
    EXPECT_FLOAT_EQ(globe().fontSize, 23.4f);
    EXPECT_FLOAT_EQ(globe().Screen_Info_cols, 20);
    EXPECT_EQ(globe().Screen_Info_Array.get(), (QVariantList{u"0"_qs, u"1"_qs, u"20"_qs, u"20"_qs}));
}

TEST_F(SettingGrid, FourLayoutsScaledFromTheGivenOne) {
    runLayout(u"SCREEN_INFO"_qs, u"1:2:20:40"_qs, pageWithLayout(6)); // layout 6 is layout 2
    // Counted from zero, so layout 2 is entry 1.
    EXPECT_EQ(globe().xmlBitmap, 1);
    const QVariantList bitmaps = globe().bitmaps;
    const QVariantList heights = globe().clospan_heights;
    ASSERT_EQ(bitmaps.size(), 4);
    // The given 20 rows and 40 columns belong to layout 2, and the others keep the proportions of
    // the reference columns 20, 26.7, 32 and 40. Layout 1 thus has 40 * 20 / 26.7 = 30 columns and
    // 15 rows, layout 4 has 60 and 30.
    const double columns[] = {30, 40, 48, 60};
    const double rows[] = {15, 20, 24, 30};
    for (int i = 0; i < 4; ++i) {
        EXPECT_NEAR(bitmaps[i].toDouble(), 320 / columns[i], 1e-9) << i;
        EXPECT_NEAR(heights[i].toDouble(), 548 / rows[i], 1e-9) << i;
    }
    // Taken from the entry for layout 2: 320 / 40 is 8.
    EXPECT_FLOAT_EQ(globe().bitmap, 8);
    EXPECT_FLOAT_EQ(globe().clospan_height, 27.4f);
    // The single column count is 0 when four layouts are in use.
    EXPECT_FLOAT_EQ(globe().Screen_Info_cols, 0);
}

TEST_F(SettingGrid, TinyRowsGiveTheSmallestFont) {
    // 500 rows leave 548 / 500 = 1.096 per cell; 4 less would be negative, so the size stops at 1.
    runLayout(u"SCREEN_INFO"_qs, u"0:1:500:20"_qs);
    EXPECT_FLOAT_EQ(globe().fontSize, 1);
}

TEST_F(SettingGrid, RefusedValuesKeepTheGrid) {
    runLayout(u"SCREEN_INFO"_qs, u"0:1:20:20"_qs);
    // In turn: a first field of 2, a layout number above 4, no rows, no columns, negative rows, a
    // missing field and an empty value.
    const QString refused[] = {u"2:1:20:20"_qs, u"0:5:20:20"_qs, u"0:1:0:20"_qs, u"0:1:20:0"_qs,
                               u"0:1:-2:20"_qs, u"0:1:20"_qs,    u""_qs};
    for (const QString& value : refused) {
        // Width and height are both compared with the grid set above, so a value that is half
        // applied shows up as well.
        runLayout(u"SCREEN_INFO"_qs, value);
        EXPECT_FLOAT_EQ(globe().bitmap, 16) << value.toStdString();
        EXPECT_FLOAT_EQ(globe().clospan_height, 27.4f) << value.toStdString();
    }
}

TEST_F(SettingGrid, PageLayoutOutsideTheTableKeepsTheLayout) {
    // Layout 3 becomes index 2, which the calls in the loop must keep.
    runLayout(u"SCREEN_INFO"_qs, u"1:1:20:20"_qs, pageWithLayout(3));
    EXPECT_EQ(globe().xmlBitmap, 2);
    for (int bitmap : {0, -4}) {
        runLayout(u"SCREEN_INFO"_qs, u"1:1:20:20"_qs, pageWithLayout(bitmap));
        EXPECT_EQ(globe().xmlBitmap, 2);
        // The 20 columns given for layout 1 make 32 for layout 3, so the cell is 10 wide.
        EXPECT_NEAR(globe().bitmap, 320 / 32.0, 1e-5);
    }
}

} // namespace
