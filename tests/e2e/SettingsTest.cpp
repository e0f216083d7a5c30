#include "BarcodePictures.h"
#include "ServedTerminal.h"

#include "controls/AlertPanel.h"
#include "controls/Button.h"
#include "controls/GroupedTable.h"
#include "controls/NavigationBar.h"
#include "core/Globe.h"
#include "core/Tools.h"
#include "platform/CameraFrameSource.h"
#include "settings/CommSettingRules.h"
#include "settings/SettingCommViewController.h"
#include "settings/SettingMainController.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

namespace {

// A second page server with the given start page; it stops before its pages go.
struct ServerB {
    QTemporaryDir pages;
    PageServerProcess server;

    bool start(const QByteArray& startPage) {
        QFile index(pages.filePath(QStringLiteral("index")));
        if (!index.open(QIODevice::WriteOnly))
            return false;
        index.write(startPage);
        index.close();
        return server.start(pages.path());
    }
};

AlertPanel* shownAlert() {
    for (QWidget* widget : QApplication::topLevelWidgets())
        for (AlertPanel* alert : widget->findChildren<AlertPanel*>())
            if (alert->isVisible())
                return alert;
    for (QWidget* widget : QApplication::topLevelWidgets())
        if (auto* alert = qobject_cast<AlertPanel*>(widget); alert && alert->isVisible())
            return alert;
    return nullptr;
}

bool press(AlertPanel* alert, const QString& title) {
    for (QPushButton* button : alert->findChildren<QPushButton*>())
        if (button->text() == title) {
            button->click();
            return true;
        }
    return false;
}

bool toastShows(const QString& text) {
    for (QWidget* window : QApplication::topLevelWidgets())
        for (QLabel* label : window->findChildren<QLabel*>())
            if (label->text() == text && label->isVisible())
                return true;
    return false;
}

// A page with one button of the kind, as the server sends it.
QByteArray buttonPage(int kind) {
    XMLEntity header;
    header.bitmap = 1;
    ButtonEntity button;
    button.type = kind;
    button.value = QStringLiteral("Settings");
    button.point_x = 2;
    button.point_y = 3;
    button.size = 1;
    button.width = 10;
    return PageStreamBuilder().header(header).add(button).data();
}

class SettingsRoads : public ServedTerminal {
protected:
    void SetUp() override {
        Globe* globe = Globe::getInstall();
        globe->isCommit = false;
        globe->hasMessage = false;
        RWFile* config = RWFile::getInstance();
        config->copyFile();
        config->writePropertiesToFile(QStringLiteral("ConnectRetry_count"), QStringLiteral("0"));
        config->writePropertiesToFile(QStringLiteral("upload_timeout_default"), QStringLiteral("1"));
    }
    void TearDown() override { CameraFrameSource::usePictureFolder(QString()); }

    SettingMainController* settings() const {
        return qobject_cast<SettingMainController*>(delegate.navi()->topViewController());
    }
    void back() const { delegate.navi()->navigationBar()->leftButton()->click(); }
    static QString stored(const char* key) {
        return RWFile::getInstance()->readSiglePropertiesFromFile(QString::fromLatin1(key)).toString();
    }
};

TEST_F(SettingsRoads, TheTimeOutAlertsSetButtonOpensTheSettingsAndBackAsksAgain) {
    write(QStringLiteral("index"), textPage(QStringLiteral("never shown")));
    startTerminal({QStringLiteral("--no-answer")});
    ASSERT_TRUE(waitUntil([] { return shownAlert() != nullptr; }, 10000));
    ASSERT_TRUE(press(shownAlert(), Tools::getLocalizedString(QStringLiteral("cant_set"))));
    ASSERT_TRUE(waitUntil([&] { return settings() != nullptr; }));
    EXPECT_TRUE(Globe::getInstall()->hasMessage);
    const qsizetype before = server.requests().size();
    back();
    ASSERT_TRUE(waitUntil([&] { return server.requests().size() == before + 1; }));
    EXPECT_EQ(server.requests().last()["page"].toString(), "index");
    EXPECT_EQ(delegate.navi()->topViewController(), controller);
}

TEST_F(SettingsRoads, AConfigurationQRCodeMovesTheTerminalToAnotherServer) {
    ServerB serverB;
    ASSERT_TRUE(serverB.start(textPage(QStringLiteral("server B"))));
    PageServerProcess& other = serverB.server;
    QTemporaryDir pictures;
    const QString code = QStringLiteral("127.0.0.1,%1x,7,utf-8").arg(other.port());
    ASSERT_TRUE(BarcodePictures::qr(code).save(pictures.filePath(QStringLiteral("config.png"))));
    CameraFrameSource::usePictureFolder(pictures.path());

    write(QStringLiteral("index"), buttonPage(97));
    startTerminal();
    ASSERT_TRUE(waitUntil([&] { return controller->findChildren<Button*>().size() == 1; }));
    controller->findChildren<Button*>().first()->click();
    ASSERT_TRUE(waitUntil([&] { return settings() != nullptr; }));
    settings()->settingTable()->selectRow(0, SettingMainController::qrSetting);
    ASSERT_TRUE(waitUntil([] { return toastShows(QStringLiteral("Set Success")); }, 10000));
    EXPECT_EQ(stored("TarvoServer_port"), QStringLiteral("%1x").arg(other.port()));
    EXPECT_EQ(stored("htgroup"), "7");
    EXPECT_TRUE(waitUntil([&] { return !settings()->qrReader(); }));

    back();
    EXPECT_EQ(stored("content_code"), "UTF-8");
    ASSERT_TRUE(waitUntil([] { return shownAlert() != nullptr; }));
    EXPECT_EQ(shownAlert()->title(),
              Tools::getLocalizedString(QStringLiteral("setting_changed_alert_title")));
    ASSERT_TRUE(press(shownAlert(), Tools::getLocalizedString(QStringLiteral("setting_changed_alert_btn"))));
    ASSERT_TRUE(waitUntil([&] { return other.requests().size() == 1; }, 10000));
    const QJsonObject request = other.requests().first();
    EXPECT_EQ(request["flags"].toInt(), 6);
    const QJsonObject keys = request["keys"].toObject();
    EXPECT_EQ(keys["_ri"].toString(), "1");
    EXPECT_EQ(keys["_gi"].toString(), "7");
    EXPECT_EQ(keys["_cp"].toString(), "65001");
    EXPECT_EQ(server.requests().size(), 1);
}

// The communication settings screen, opened from the page's settings button.
class CommSettingsRoads : public SettingsRoads {
protected:
    SettingCommViewController* comm() const {
        return qobject_cast<SettingCommViewController*>(delegate.navi()->topViewController());
    }
    void openCommunication() {
        write(QStringLiteral("index"), buttonPage(97));
        startTerminal();
        ASSERT_TRUE(waitUntil([&] { return controller->findChildren<Button*>().size() == 1; }));
        controller->findChildren<Button*>().first()->click();
        ASSERT_TRUE(waitUntil([&] { return settings() != nullptr; }));
        settings()->settingTable()->selectRow(0, SettingMainController::communication);
        ASSERT_TRUE(waitUntil([&] { return comm() != nullptr; }));
    }
    void type(int tag, const QString& text) const {
        QLineEdit* field = comm()->field(tag);
        field->clear();
        QTest::keyClicks(field, text);
    }
    // Back to the page; the setting-changed alert's button restarts the link.
    void backToThePageAndRestart() {
        back();
        ASSERT_TRUE(waitUntil([&] { return settings() != nullptr; }));
        back();
        ASSERT_TRUE(waitUntil([] { return shownAlert() != nullptr; }));
        EXPECT_EQ(shownAlert()->title(),
                  Tools::getLocalizedString(QStringLiteral("setting_changed_alert_title")));
        ASSERT_TRUE(
            press(shownAlert(), Tools::getLocalizedString(QStringLiteral("setting_changed_alert_btn"))));
    }
};

TEST_F(CommSettingsRoads, ATypedPortMovesTheTerminalToAnotherServer) {
    ServerB serverB;
    ASSERT_TRUE(serverB.start(textPage(QStringLiteral("server B"))));
    PageServerProcess& other = serverB.server;
    openCommunication();
    type(CommSettingRules::portTag, QString::number(other.port()));
    backToThePageAndRestart();
    ASSERT_TRUE(waitUntil([&] { return other.requests().size() == 1; }, 10000));
    const QJsonObject request = other.requests().first();
    EXPECT_EQ(request["flags"].toInt() & 1, 0);
    EXPECT_EQ(request["keys"].toObject()["_ri"].toString(), "1");
    EXPECT_EQ(stored("TarvoServer_port"), QString::number(other.port()));
    EXPECT_EQ(server.requests().size(), 1);
}

TEST_F(CommSettingsRoads, AHostWithoutADotStaysAndATypedGroupIsReadTheCWay) {
    openCommunication();
    type(CommSettingRules::ipTag, QStringLiteral("localhost"));
    back();
    ASSERT_TRUE(waitUntil([] { return shownAlert() != nullptr; }));
    EXPECT_EQ(shownAlert()->title(), Tools::getLocalizedString(QStringLiteral("ip_input_error")));
    EXPECT_TRUE(comm());
    ASSERT_TRUE(press(shownAlert(), QStringLiteral("OK")));

    type(CommSettingRules::ipTag, QStringLiteral("127.0.0.1"));
    type(CommSettingRules::groupTag, QStringLiteral("12ab"));
    const qsizetype before = server.requests().size();
    backToThePageAndRestart();
    EXPECT_EQ(stored("htgroup"), "12ab");
    ASSERT_TRUE(waitUntil([&] { return server.requests().size() == before + 1; }, 10000));
    EXPECT_EQ(server.requests().last()["keys"].toObject()["_gi"].toString(), "12");
}

} // namespace
