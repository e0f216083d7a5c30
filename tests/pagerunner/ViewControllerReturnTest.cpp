/*
 * Checks what the main page controller does when it reappears after its settings may have changed.
 * Each test writes to the shared settings file and calls viewWillAppear, then looks at Globe and
 * at the controller's alert. Changed settings are copied into Globe and announced, unchanged ones
 * stay silent, and a page held back by the last batch record takes precedence over both.
 */
#include "PageRunnerFixture.h"

#include "controls/AlertPanel.h"
#include "controls/Text.h"

namespace {

// The main page controller coming back from a settings screen.
class ControllerReturn : public PageRunnerTest {
protected:
    void SetUp() override {
        PageRunnerTest::SetUp();
        config()->writePropertiesToFile(QStringLiteral("TarvoServer_ip"), QStringLiteral("10.0.0.5"));
        config()->writePropertiesToFile(QStringLiteral("content_code"), QStringLiteral("UTF-8"));
        // Brings the controller in line with the file first, so that a later difference comes from
        // the test's own write.
        controller->reReadServerSettings();
    }

    static RWFile* config() { return RWFile::getInstance(); }
};

TEST_F(ControllerReturn, ChangedServerSettingsAreTakenOverAndAnnounced) {
    struct Case {
        const char* key;
        const char* value;
        std::function<bool()> takenOver;
    };
    // The rows build on one another, as the file keeps each written value. The last row shows that
    // an unknown code falls back to 65001.
    const QList<Case> cases{
        {"TarvoServer_ip", "10.0.0.9", [] { return globe()->ip.get() == "10.0.0.9"; }},
        {"TarvoServer_port", "9123", [] { return globe()->port == 9123; }},
        {"setting_fileupload_timeout", "77", [] { return globe()->fileuploadtimeout == 77; }},
        {"content_code", "no such code", [] { return globe()->cp.get() == "65001"; }},
    };
    for (const Case& c : cases) {
        config()->writePropertiesToFile(QString::fromLatin1(c.key), QString::fromLatin1(c.value));
        controller->viewWillAppear(false);
        EXPECT_TRUE(c.takenOver()) << c.key;
        ASSERT_TRUE(controller->settingChangeAlert) << c.key;
        EXPECT_EQ(controller->settingChangeAlert->property("tag").toInt(),
                  ViewController::settingChangedAlertTag);
        controller->settingChangeAlert->close();
        // Without this the next row could pass on the alert of the row before.
        controller->settingChangeAlert.clear();
    }
}

TEST_F(ControllerReturn, UnchangedSettingsShowNoAlert) {
    controller->viewWillAppear(false);
    EXPECT_FALSE(controller->settingChangeAlert);
    EXPECT_FALSE(globe()->isSettingComm);
}

TEST_F(ControllerReturn, TheHeldBackPageOfTheLastBatchRecordIsShownInstead) {
    globe()->sendEntityArrrays = PageArray{header(), text(QStringLiteral("after batch"))};
    globe()->isLastBatchData = true;
    // A changed port is written as well, to show that the held-back page keeps this return from
    // taking it over.
    config()->writePropertiesToFile(QStringLiteral("TarvoServer_port"), QStringLiteral("9123"));
    controller->viewWillAppear(false);
    QCoreApplication::processEvents();
    ASSERT_EQ(controller->controls().allTexts.size(), 1);
    EXPECT_EQ(controller->controls().allTexts.first()->text(), "after batch");
    EXPECT_FALSE(globe()->isLastBatchData);
    EXPECT_FALSE(controller->settingChangeAlert);
    EXPECT_NE(globe()->port, 9123);
}

} // namespace
