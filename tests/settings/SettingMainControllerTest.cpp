/*
 * Follows the main settings screen from opening to leaving, together with screens its rows open,
 * and then tests navigation order and the GPS timers on their own. An accepted QR code stores the
 * address, port and group at once, while a chosen code page is just shown until the screen is
 * left. Leaving compares the settings with those in use: a difference brings the change alert, and
 * none leaves the page alone. The socket client, globe() and RWFile are reached as shared
 * instances, so tests set the state they depend on before they act.
 */
#include "SettingsFixture.h"

#include "BarcodePictures.h"

#include "controls/AlertPanel.h"
#include "controls/GroupedTable.h"
#include "controls/SettingTableCell.h"
#include "core/DataRoot.h"
#include "core/RWFile.h"
#include "devices/GPSModel.h"
#include "pagelink/TCPSocketClient.h"
#include "platform/AsyncSocket.h"
#include "platform/ProgressOverlay.h"
#include "settings/BluetoothInfoViewController.h"
#include "settings/MutiOptionController.h"
#include "settings/SettingChangedAlertDelegate.h"
#include "settings/SettingLeaving.h"

#include <QApplication>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QTimer>

namespace {

class MainSettings : public SettingsTest {
protected:
    void SetUp() override {
        SettingsTest::SetUp();
        config()->writePropertiesToFile(QStringLiteral("content_code"), QStringLiteral("UTF-8"));
        // The code page was just written to the file. Reading the settings again makes the values
        // in use agree, so leaving without a change finds no difference.
        controller->reReadServerSettings();
        // The alert of the first appearance, for the seed configuration.
        if (controller->settingChangeAlert)
            controller->settingChangeAlert->close();
        controller->settingChangeAlert.clear();
        // Set before the screen opens, as the batch row shows it.
        globe()->batchPath = QStringLiteral("/data/batch");
        controller->menuSetting();
        QCoreApplication::processEvents();
        screen = mainScreen();
        ASSERT_TRUE(screen);
    }

    static RWFile* config() { return RWFile::getInstance(); }
    static QString stored(const char* key) {
        return config()->readSiglePropertiesFromFile(QString::fromLatin1(key)).toString();
    }
    QString shownCode() const { return screen->mCodeValueLabel->text(); }
    // Hands the screen a decoded symbol as the reader would, with an empty picture, so no camera
    // is needed.
    void read(const QString& text) {
        screen->readerView(screen->qrReader(), {ZbarSymbol{text, "QR-Code"}}, QImage());
    }

    // Gives the first visible dialog or null. A dialog that is dismissed but still exists is
    // passed over.
    AlertPanel* shownDialog() const {
        for (AlertPanel* dialog : navigation->findChildren<AlertPanel*>())
            if (dialog->isVisible())
                return dialog;
        return nullptr;
    }

    SettingMainController* screen = nullptr;
};

TEST_F(MainSettings, TheTableShowsItsRowsAndTheCodePageUpperCased) {
    GroupedTable* table = screen->settingTable();
    const char* labels[] = {"Communication",        "Code page",        "GPS",
                            "Terminal identifiers", "Bluetooth reader", "QR Setting"};
    for (int row = 0; row < 6; ++row) {
        auto* cell = qobject_cast<SettingTableCell*>(table->cellForRow(0, row));
        ASSERT_TRUE(cell) << row;
        EXPECT_TRUE(cell->isVisible()) << row;
        EXPECT_EQ(cell->textLabel()->text(), labels[row]);
        EXPECT_FALSE(cell->imageView()->pixmap().isNull()) << row;
        // Of the six rows only the code page, row 1, carries a value label.
        EXPECT_EQ(bool(GroupedTable::viewWithTag(cell, SettingTableCell::valueTag)), row == 1) << row;
    }
    EXPECT_EQ(shownCode(), "UTF-8");
    config()->writePropertiesToFile(QStringLiteral("content_code"), QStringLiteral("big5"));
    // A new screen picks up the changed file, and the lower-case "big5" must show as "BIG5".
    auto* again = new SettingMainController;
    navigation->pushViewController(again, false);
    EXPECT_EQ(again->mCodeValueLabel->text(), "BIG5");
    QWidget* batch = table->cellForRow(1, 0);
    auto* path =
        qobject_cast<QLineEdit*>(GroupedTable::viewWithTag(batch, SettingMainController::batchPathTag));
    ASSERT_TRUE(path);
    EXPECT_EQ(path->text(), "/data/batch");
    EXPECT_TRUE(screen->titleForFooter(1).contains("batch"));
    // The batch section has a footer text and needs more room than the bare margin the first
    // section gets.
    EXPECT_GT(screen->heightForFooter(1, 375), GroupedTable::footerMargin);
    EXPECT_EQ(screen->heightForFooter(0, 375), GroupedTable::footerMargin);
}

// At the window sizes the terminal takes, the labels of the main screen and of the screens its rows
// open show their whole text.
TEST_F(MainSettings, EveryLabelShowsItsWholeTextAtTheWindowSizes) {
    const auto expectWhole = [](QWidget* shown, const char* where) {
        // An assertion in a lambda ends the lambda and not the test, so later screens are still
        // measured.
        ASSERT_TRUE(shown) << where;
        int rowLabels = 0;
        for (const QLabel* label : shown->findChildren<QLabel*>()) {
            // A wrapped label may use several lines, so the width of its text on one line says
            // nothing about it. Hidden and empty labels have nothing to cut off.
            if (!label->isVisible() || label->wordWrap() || label->text().isEmpty())
                continue;
            ++rowLabels;
            const QFontMetrics metrics = label->fontMetrics();
            const QRect room = label->contentsRect();
            EXPECT_GE(room.width(), metrics.horizontalAdvance(label->text()))
                << where << " " << label->text().toStdString();
            EXPECT_GE(room.height(), metrics.height()) << where << " " << label->text().toStdString();
        }
        // Guards against a pass with nothing measured: a screen must have at least two labels that
        // count.
        EXPECT_GE(rowLabels, 2) << where;
    };
    const SettingMainController::Row rows[] = {SettingMainController::communication,
                                               SettingMainController::gps, SettingMainController::identifiers,
                                               SettingMainController::bluetooth};
    for (const QSize size : {QSize(375, 667), QSize(320, 568), QSize(1280, 800), QSize(800, 1280)}) {
        SCOPED_TRACE(testing::Message() << size.width() << "x" << size.height());
        navigation->resize(size);
        // Layouts take up the new size while events are processed, so measuring earlier could see
        // the old widths.
        QCoreApplication::processEvents();
        expectWhole(screen, "main");
        for (const SettingMainController::Row row : rows) {
            screen->settingTable()->selectRow(0, row);
            QCoreApplication::processEvents();
            expectWhole(top(), top()->metaObject()->className());
            // Back to the main settings at index 1, so the next row is selected from there.
            navigation->popToViewController(1, false);
            QCoreApplication::processEvents();
        }
    }
}

TEST_F(MainSettings, TheCodePageIsChosenInTheListAndStoredOnLeaving) {
    screen->settingTable()->selectRow(0, SettingMainController::codePage);
    auto* list = qobject_cast<MutiOptionController*>(top());
    ASSERT_TRUE(list);
    EXPECT_TRUE(globe()->isGotoContentView);
    // UTF-8, the code page in use, is the first of the five and starts out checked.
    auto* checked = qobject_cast<SettingTableCell*>(list->settingTable()->cellForRow(0, 0));
    EXPECT_TRUE(checked->isChecked());
    EXPECT_EQ(list->dataArray.size(), 5);
    // The list's choice only shows until the main screen is left.
    list->didSelectRow(0, 2);
    QCoreApplication::processEvents();
    EXPECT_EQ(top(), screen);
    EXPECT_FALSE(globe()->isGotoContentView);
    EXPECT_EQ(shownCode(), "GBK");
    EXPECT_EQ(stored("content_code"), "UTF-8");
    // Leaving writes GBK, takes it into use and, since it differs from UTF-8, brings the alert.
    navigation->navigationBar()->leftButton()->click();
    QCoreApplication::processEvents();
    EXPECT_EQ(top(), controller);
    EXPECT_EQ(stored("content_code"), "GBK");
    EXPECT_EQ(globe()->code.get(), "GBK");
    EXPECT_TRUE(controller->settingChangeAlert);
}

TEST_F(MainSettings, TheCodePageChosenAgainWritesNothing) {
    screen->settingTable()->selectRow(0, SettingMainController::codePage);
    qobject_cast<MutiOptionController*>(top())->didSelectRow(0, 0);
    QCoreApplication::processEvents();
    // Taken after the choice and before leaving, so an unchanged time shows that leaving did not
    // write the file.
    const QDateTime written = QFileInfo(RWFile::configPath()).lastModified();
    popToPage();
    EXPECT_EQ(QFileInfo(RWFile::configPath()).lastModified(), written);
    EXPECT_FALSE(controller->settingChangeAlert);
}

// Opened from the dialog of a failed request: the dialog stays away while the reader screen shows
// and comes back over the page once the operator leaves the settings; no request goes.
TEST_F(MainSettings, TheBluetoothRowMarksTheVisitSoTheDialogComesBackOnlyOnTheWayOut) {
    TCPSocketClient* client = TCPSocketClient::getInstall();
    // Plays the end of a request that timed out, which brings up the dialog with "ErrorCode:0003".
    client->socketDidDisconnect({QStringLiteral("AsyncSocketErrorDomain"), SocketError::readTimeout,
                                 QStringLiteral("read time-out")});
    ASSERT_TRUE(shownDialog());
    // Its Settings button, as the settings are open already.
    shownDialog()->dismiss();
    screen->settingTable()->selectRow(0, SettingMainController::bluetooth);
    QCoreApplication::processEvents();
    auto* readers = qobject_cast<BluetoothInfoViewController*>(top());
    ASSERT_TRUE(readers);
    EXPECT_TRUE(globe()->isGotoContentView);
    EXPECT_FALSE(shownDialog());

    readers->backAction();
    QCoreApplication::processEvents();
    EXPECT_EQ(top(), screen);
    EXPECT_FALSE(globe()->isGotoContentView);
    EXPECT_FALSE(shownDialog());
    popToPage();
    ASSERT_TRUE(shownDialog());
    EXPECT_EQ(shownDialog()->message(), "ErrorCode:0003");
    // The returning dialog must not repeat the request by itself, so no address is set and no
    // commit is running.
    EXPECT_TRUE(client->currentRequestUrl.isEmpty());
    EXPECT_FALSE(globe()->isCommit);
}

TEST_F(MainSettings, BackPopsToThePageOrTheBatchScreenAndDropsTheParkedRequest) {
    // Stands for a request put off until later. Back must clear it rather than leave it waiting.
    globe()->delayRequestUrl = QStringLiteral("/parked");
    screen->backAction();
    QCoreApplication::processEvents();
    EXPECT_EQ(top(), controller);
    EXPECT_TRUE(globe()->delayRequestUrl.get().isEmpty());

    auto* batch = new QWidget;
    navigation->pushViewController(batch, false);
    // With the flag set and the batch screen under the settings, Back lands there and not on the
    // first page.
    globe()->isInBatchSendController = true;
    controller->menuSetting();
    mainScreen()->backAction();
    QCoreApplication::processEvents();
    EXPECT_EQ(top(), batch);
}

TEST_F(MainSettings, TheQRReaderOpensOnceCentredAndClosesAfterASuccess) {
    screen->settingTable()->selectRow(0, SettingMainController::qrSetting);
    QCoreApplication::processEvents();
    // The row has opened the reader already. A second call must not add another, hence the count
    // of one.
    screen->configQRScan();
    const QList<ZbarReaderView*> readers = screen->findChildren<ZbarReaderView*>();
    ASSERT_EQ(readers.size(), 1);
    // Centred in 375 by 667: (375 - 200) / 2 = 87.5 and (667 - 266) / 2 = 200.5, both cut to whole
    // pixels.
    EXPECT_EQ(readers.first()->geometry(), QRect(87, 200, 200, 266));
    QStringList labels;
    for (QLabel* label : readers.first()->findChildren<QLabel*>())
        labels.append(label->text());
    EXPECT_EQ(labels, QStringList({"×", "on"}));
    EXPECT_FALSE(globe()->isGotoContentView);

    // Without a configuration file the comparison starts from an empty text.
    const QString before = QFile(RWFile::configPath()).exists() ? stored("TarvoServer_ip") : QString();
    // The refused codes have three parts instead of four, port 0, a group with a letter, or a code
    // page that is not accepted. A refusal leaves the stored address alone and the reader open.
    for (const char* refused :
         {"10.0.0.1,8000,1", "10.0.0.1,0,1,UTF-8", "10.0.0.1,8000,1x,UTF-8", "10.0.0.1,8000,1,KOI8"}) {
        read(QString::fromLatin1(refused));
        EXPECT_EQ(stored("TarvoServer_ip"), before) << refused;
        EXPECT_TRUE(screen->qrReader()) << refused;
    }
    EXPECT_EQ(shownCode(), "UTF-8");

    // Accepted although unusual: the port keeps its trailing letter, an empty group becomes "0"
    // and "gbk" is shown in upper case. The code page in the file stays UTF-8 until the screen is
    // left.
    read(QStringLiteral("127.0.0.1,8000x,,gbk"));
    EXPECT_EQ(stored("TarvoServer_ip"), "127.0.0.1");
    EXPECT_EQ(stored("TarvoServer_port"), "8000x");
    EXPECT_EQ(stored("htgroup"), "0");
    EXPECT_EQ(shownCode(), "GBK");
    EXPECT_EQ(stored("content_code"), "UTF-8");
    EXPECT_TRUE(globe()->isGotoContentView);
    // The reader is still there right after the success, so its closing is waited for.
    EXPECT_TRUE(screen->qrReader());
    EXPECT_TRUE(waitUntil([&] { return !screen->qrReader(); }));
}

TEST_F(MainSettings, TheToastsTellTheOutcome) {
    screen->configQRScan();
    LogCapture log("tarvo.settings");
    // The same code in front of the camera frame after frame is refused once.
    for (int frame = 0; frame < 5; ++frame)
        read(QStringLiteral("nohost,8000,1,UTF-8"));
    EXPECT_EQ(log.count(QStringLiteral("refused")), 1);
    QStringList seen;
    // A toast is brief, so the windows are searched repeatedly and the texts seen are kept in a
    // list outside the loop. A toast that has gone by the time of the check still counts.
    const auto toastSeen = [&](const QString& text) {
        return waitUntil([&] {
            for (QWidget* window : QApplication::topLevelWidgets())
                for (QLabel* label : window->findChildren<QLabel*>())
                    if (label->text().startsWith(QLatin1String("Set ")) && label->isVisible())
                        seen.append(label->text());
            return seen.contains(text);
        });
    };
    EXPECT_TRUE(toastSeen(QStringLiteral("Set Error"))) << seen.join(',').toStdString();
    // A refusal does not end the reading, so a good code is still taken.
    read(QStringLiteral("10.1.2.3,8000,1,UTF-8"));
    EXPECT_TRUE(toastSeen(QStringLiteral("Set Success"))) << seen.join(',').toStdString();
}

// A good code in view beside a bad one: the good one is taken, and what the reader reads after it,
// in the same frame or a later one, neither says "Set Error" nor stores over it. A reader opened
// again reads anew.
TEST_F(MainSettings, OnceACodeIsTakenTheReaderReadsNothingMoreUntilItCloses) {
    screen->configQRScan();
    LogCapture log("tarvo.settings");
    // Both symbols come in one frame with the good one first, so the bad one must be dropped
    // without even a refusal in the log.
    screen->readerView(screen->qrReader(),
                       {ZbarSymbol{QStringLiteral("10.1.2.3,8000,1,UTF-8"), "QR-Code"},
                        ZbarSymbol{QStringLiteral("nohost,8000,1,UTF-8"), "QR-Code"}},
                       QImage());
    // The second of these has the form of a good code, so the values stored below show that
    // reading has stopped and not merely that bad codes are refused.
    for (const char* later : {"nohost,8000,2,UTF-8", "10.9.9.9,9000,5,GBK"})
        read(QString::fromLatin1(later));
    EXPECT_EQ(log.count(QStringLiteral("refused")), 0);
    EXPECT_EQ(stored("TarvoServer_ip"), "10.1.2.3");
    EXPECT_EQ(stored("TarvoServer_port"), "8000");
    EXPECT_EQ(stored("htgroup"), "1");
    EXPECT_EQ(shownCode(), "UTF-8");
    // Reopening has to wait until the reader is gone, because configQRScan adds no second one
    // while it is there.
    ASSERT_TRUE(waitUntil([&] { return !screen->qrReader(); }));

    screen->configQRScan();
    read(QStringLiteral("10.4.5.6,8100,2,GBK"));
    EXPECT_EQ(stored("TarvoServer_ip"), "10.4.5.6");
    EXPECT_EQ(shownCode(), "GBK");
}

// After a server message's dialog the page stays as it is: nothing is sent and nothing shows.
TEST_F(MainSettings, LeavingAfterAMessageWithNothingChangedSendsNothing) {
    globe()->hasMessage = true;
    // Emptied first, so that an address found afterwards comes from leaving.
    TCPSocketClient::getInstall()->currentRequestUrl.clear();
    popToPage();
    EXPECT_TRUE(TCPSocketClient::getInstall()->currentRequestUrl.isEmpty());
    EXPECT_FALSE(globe()->isCommit);
    EXPECT_FALSE(globe()->mProgress.get());
    EXPECT_FALSE(controller->settingChangeAlert);
    EXPECT_FALSE(shownDialog());
}

TEST_F(MainSettings, AChangeLogsEachDifferenceAndBringsTheAlertInstead) {
    globe()->hasMessage = true;
    // "9555x" reads as 9555, and that number is logged and taken into use. The group below is the
    // second difference, which makes two log lines.
    config()->writePropertiesToFile(QStringLiteral("TarvoServer_port"), QStringLiteral("9555x"));
    config()->writePropertiesToFile(QStringLiteral("htgroup"), QStringLiteral("42"));
    TCPSocketClient::getInstall()->currentRequestUrl.clear();
    LogCapture log("tarvo.settings");
    // Kept before leaving, which replaces it with the new port.
    const int port = globe()->port;
    popToPage();
    EXPECT_EQ(log.count(QStringLiteral("changed from")), 2);
    EXPECT_EQ(log.count(QStringLiteral("TarvoServer_port changed from %1 to 9555").arg(port)), 1);
    EXPECT_TRUE(TCPSocketClient::getInstall()->currentRequestUrl.isEmpty());
    EXPECT_EQ(globe()->port, 9555);
    ASSERT_TRUE(controller->settingChangeAlert);
    globe()->isGotoContentView = true;
    // The alert's button clears the flag and puts up the progress overlay.
    SettingChangedAlertDelegate().clickedButton();
    EXPECT_FALSE(globe()->isGotoContentView);
    EXPECT_TRUE(qobject_cast<ProgressOverlay*>(globe()->mProgress.get()));
    // A commit may or may not be running by now, but if one is, it must have a request address.
    EXPECT_FALSE(globe()->isCommit && TCPSocketClient::getInstall()->currentRequestUrl.isEmpty());
}

// Records when each screen appears and disappears.
class Witness : public BaseViewController {
public:
    // Holds the log by reference, so the log must outlive the witness.
    Witness(QString name, QStringList& log) : name_(std::move(name)), log_(log) {}
    void viewWillAppear(bool) override { log_.append(name_ + " appears"); }
    void viewWillDisappear(bool) override { log_.append(name_ + " disappears"); }

private:
    QString name_;
    QStringList& log_;
};

TEST(NavigationOrder, APopHidesTheLeavingScreenBeforeTheOneBelowShows) {
    QStringList log;
    // The log is declared before the navigation and is therefore destroyed after it.
    BaseNavigationController navigation(new Witness(QStringLiteral("below"), log));
    navigation.resize(375, 667);
    navigation.show();
    navigation.pushViewController(new Witness(QStringLiteral("top"), log), false);
    // Drops what showing and pushing logged, leaving the pop alone to be compared.
    log.clear();
    navigation.popViewControllerAnimated(false);
    EXPECT_EQ(log, QStringList({"top disappears", "below appears"}));
}

// The first two rows of flags are the state before leaving, and the last row is what must hold
// afterwards. The renewed flags ask for a new running timer, updatesRun for updates going on with
// a new or a kept timer, and sendsNow for a position reported soon after leaving.
struct GpsCase {
    const char* name;
    bool byUrl, updateStarted, updateChanged, updateTimer;
    bool autoSend, sendStarted, sendChanged, sendTimer;
    bool updateRenewed, updatesRun, sendRenewed, sendsNow;
};

// The GPS service as the case has it: its timers where the case has them, the flags as given.
void prepareGps(const GpsCase& c) {
    // A new GPSModel keeps the timers of one case from reaching the next.
    ProcessInstance<GPSModel>::restart();
    GPSModel* gps = GPSModel::getInstall();
    // The factory gives no source, so real positions stay out of the test.
    gps->usePositionSource([] { return std::unique_ptr<QGeoPositionInfoSource>(); });
    Globe* g = Globe::getInstall();
    g->isStartedUpdateGPS = false;
    g->isStartedSendGPS = false;
    if (c.updateTimer)
        gps->startUpdateGpsTimer();
    if (c.sendTimer)
        gps->startSendGpsTimer();
    // Set after the timers are started, so the case's values stand whatever starting them changed.
    g->isNeedSendGpsByUrl = c.byUrl;
    g->isStartedUpdateGPS = c.updateStarted;
    g->isGpsUpdateTimeChanged = c.updateChanged;
    g->isAutoSentGps = c.autoSend;
    g->isStartedSendGPS = c.sendStarted;
    g->isGpsSendTimeChanged = c.sendChanged;
    g->isOnLine = false; // a position sent now is stored
    // Removed so that a report found later belongs to this case.
    QFile::remove(DataRoot::documentsFolder(QStringLiteral("GPS")) + QStringLiteral("/gps.data"));
}

// "send not started" gets a new send timer and a report, whereas "send interval changed" gets a
// new timer and no report. With sending off, updates stop even though their timer was running, as
// the third case shows. A changed send interval without a timer renews nothing.
TEST(GpsOnLeaving, TimersRestartAsTheirIntervalsChanged) {
    const GpsCase cases[] = {
        {"update not started", true, false, false, false, true, true, false, false, true, true, false, false},
        {"update interval changed", true, true, true, true, true, true, false, false, true, true, false,
         false},
        {"update unchanged, sending off", true, true, false, true, false, false, false, false, false, false,
         false, false},
        {"send not started", false, false, false, false, true, false, false, false, true, true, true, true},
        {"send interval changed", false, true, false, true, true, true, true, true, false, true, true, false},
        {"send changed without timer", false, false, false, false, true, true, true, false, false, false,
         false, false},
        {"sending off, no update timer", false, false, false, false, false, false, false, false, false, false,
         false, false},
    };
    const auto reported = [] {
        return !RWFile::fileIsEmptyAtPath(QStringLiteral("gps.data"), QStringLiteral("GPS"));
    };
    for (const GpsCase& c : cases) {
        prepareGps(c);
        Globe* g = Globe::getInstall();
        // The timers are remembered so that a renewed one can be told from one left running.
        const QTimer* updateBefore = g->gpsUpdateTimer.get();
        const QTimer* sendBefore = g->gpsSendTimer.get();
        SettingLeaving::restartGpsTimers();
        // The report of a send timer started anew comes after a delay: the row waits for it, so
        // that it cannot land in the next row's file.
        if (c.sendsNow)
            waitUntil(reported);
        else
            waitAndSeeNothing(2 * SettingLeaving::delayedGpsSendMilliseconds);
        const QTimer* update = g->gpsUpdateTimer.get();
        const QTimer* send = g->gpsSendTimer.get();
        // A timer counts as renewed when it exists, differs from the earlier one and is active, so
        // a kept or stopped timer gives false.
        EXPECT_EQ(update && update != updateBefore && update->isActive(), c.updateRenewed) << c.name;
        // The flag alone could be left over from the case's setup, so the timer is asked for too.
        EXPECT_EQ(GPSModel::getInstall()->updateTimer() && g->isStartedUpdateGPS, c.updatesRun) << c.name;
        EXPECT_EQ(send && send != sendBefore && send->isActive(), c.sendRenewed) << c.name;
        EXPECT_EQ(reported(), c.sendsNow) << c.name;
    }
}

} // namespace
