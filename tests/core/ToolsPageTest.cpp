/*
 * Checks the Tools calls that lean on the state of the application: the download decision, the
 * visibility of two actions, the text toast and the server address lookup. Each test first
 * prepares what the call reads, such as the Download folder, the property store or the window and
 * address in Globe. Toasts come and go through the event loop, so those tests wait on conditions
 * instead of looking once.
 */
#include "core/Globe.h"
#include "core/RWFile.h"
#include "core/Tools.h"
#include "pagelink/FileEntity.h"
#include "platform/ProgressOverlay.h"

#include "EventWait.h"
#include "FileFixtures.h"

#include <QCoreApplication>
#include <QLabel>
#include <QTest>

#include <gtest/gtest.h>

namespace {

TEST(ToolsPage, AFileIsFetchedByItsCacheRule) {
    writeFileBytes(documentsFile("Download/here.png"), "x");
    // Rule 2 fetches even a file that is there, rule 1 one that is missing, and 0 and 3 fetch
    // nothing. The last name leads out of the Download folder and is fetched under rule 1.
    const struct {
        int cache;
        const char* name;
        bool fetch;
    } cases[] = {{2, "here.png", true},    {1, "here.png", false},   {1, "absent.png", true},
                 {0, "absent.png", false}, {3, "absent.png", false}, {1, "../config.plist", true}};
    for (const auto& c : cases) {
        FileEntity file;
        file.cache = c.cache;
        file.fileName = c.name;
        EXPECT_EQ(Tools::isFileNeedToDownload(file), c.fetch) << c.cache << " " << c.name;
    }
}

TEST(ToolsPage, OnlyTheExactSwitchOffTextHidesTheSettingsAndCloseActions) {
    RWFile* store = RWFile::getInstance();
    store->copyFile();
    const struct {
        QVariant value;
        bool shown;
    } cases[] = {{QVariant(), true}, {"", true}, {"#invalid", false}, {"#INVALID", true}, {"http://x", true}};
    for (const auto& c : cases) {
        // Both keys get the same value in each round, so one expected column serves both results.
        store->writePropertiesToFile("Error_F1_key", c.value);
        store->writePropertiesToFile("F2URLSetting", c.value);
        EXPECT_EQ(Tools::showSetting(), c.shown) << c.value.toString().toStdString();
        EXPECT_EQ(Tools::showSettingClose(), c.shown) << c.value.toString().toStdString();
    }
}

// The toast goes to the window on top, whatever order Qt lists its windows in.
TEST(ToolsPage, TheTextToastComesLateOnTheWindowOnTopAndGoesByItself) {
    // A notice an earlier test of the process brought (a full disk's) comes first, on no window: its
    // timer, running since that test, is due within this wait.
    Globe::getInstall()->window = nullptr;
    QTest::qWait(1600);
    QWidget window;
    window.resize(375, 667);
    Globe::getInstall()->window = &window;
    window.show();
    QWidget other;
    other.show();
    // The other window was shown last, so the first has to be activated again, and activation
    // arrives only through the event loop.
    window.activateWindow();
    ASSERT_TRUE(waitUntil([&] { return window.isActiveWindow(); }));
    Tools::showTextToast("Save Succeed");
    // Looked up anew on each call, since the toast goes away by itself and a kept pointer would
    // dangle.
    auto overlay = [&window] { return window.findChild<ProgressOverlay*>(); };

    // One round of events must not bring the toast yet: it is shown after a delay.
    QCoreApplication::processEvents();
    EXPECT_EQ(overlay(), nullptr);
    ASSERT_TRUE(waitUntil([&] { return overlay() != nullptr; }));
    bool found = false;
    for (const QLabel* each : overlay()->findChildren<QLabel*>())
        found = found || (each->text() == "Save Succeed" && each->isVisible() && each->height() == 20);
    EXPECT_TRUE(found);
    const QWidget* box = overlay()->findChild<QWidget*>("ProgressOverlayBox");
    ASSERT_NE(box, nullptr);
    // The centre lies a third of the height below the middle: 333 + 222 = 555, give or take one
    // pixel.
    EXPECT_NEAR(box->geometry().center().y(), 667 / 2 + 667 / 3, 1);
    EXPECT_EQ(other.findChild<ProgressOverlay*>(), nullptr);
    EXPECT_TRUE(waitUntil([&] { return overlay() == nullptr; }));
}

// The toast is one line the width of its text: the notices of a full disk must fit a phone's
// screen to be read at all.
TEST(ToolsPage, TheFullDiskNoticesFitAPhonesScreen) {
    QWidget window;
    window.resize(375, 667);
    Globe::getInstall()->window = &window;
    window.show();
    window.activateWindow();
    ASSERT_TRUE(waitUntil([&] { return window.isActiveWindow(); }));
    for (const char* key :
         {"photo_store_failed", "file_download_store_failed", "setting_store_failed", "link_not_kept"}) {
        const QString notice = Tools::getLocalizedString(QString::fromLatin1(key));
        Tools::showTextToast(notice);
        // Toasts of earlier keys may still be on the window, so the box is taken from the overlay
        // whose label carries this notice.
        const auto box = [&]() -> const QWidget* {
            for (const ProgressOverlay* overlay : window.findChildren<ProgressOverlay*>())
                for (const QLabel* label : overlay->findChildren<QLabel*>())
                    if (label->text() == notice)
                        return overlay->findChild<QWidget*>("ProgressOverlayBox");
            return nullptr;
        };
        ASSERT_TRUE(waitUntil([&] { return box() != nullptr; })) << key;
        EXPECT_TRUE(window.rect().contains(box()->geometry()))
            << key << ": " << box()->geometry().left() << ".." << box()->geometry().right();
    }
}

TEST(ToolsPage, AServerAddressIsADottedAddressOrItsLookup) {
    Globe* globe = Globe::getInstall();
    globe->ip = "10.1.2.3";
    EXPECT_EQ(Tools::getIPWithHostName(), "10.1.2.3");
    // localhost resolves without a network, and the lookup has to give its IPv4 address.
    globe->ip = "localhost";
    EXPECT_EQ(Tools::getIPWithHostName(), "127.0.0.1");
}

} // namespace
