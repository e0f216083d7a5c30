/*
 * Takes the ways from a page into the settings and back, against one or two local page servers,
 * and checks which request follows, if any. SettingsRoads supplies the shared steps; FailedCommit
 * adds a form with a typed value, and CommSettingsRoads the communication screen. Leaving the
 * settings unchanged must bring back the page as it was, with the dialog of a failed request over
 * it, while a changed server setting leads to an alert whose button sends the start request again.
 * The servers' records of requests show that nothing went out twice or to the wrong place.
 */
#include "BarcodePictures.h"
#include "BatchFileFixture.h"
#include "ServedTerminal.h"
#include "ShownAlert.h"

#include "controls/AlertPanel.h"
#include "controls/Button.h"
#include "controls/GroupedTable.h"
#include "controls/Input.h"
#include "controls/NavigationBar.h"
#include "controls/Text.h"
#include "core/DataRoot.h"
#include "core/Globe.h"
#include "core/Tools.h"
#include "platform/CameraFrameSource.h"
#include "settings/CommSettingRules.h"
#include "settings/SettingCommViewController.h"
#include "settings/SettingMainController.h"

#include <QLineEdit>
#include <QPushButton>
#include <QTest>

namespace {

// A second page server with the given start page; it stops before its pages go.
struct ServerB {
    // Must stay above the server: members are destroyed in reverse order, and swapping the two
    // would delete the folder under a running process.
    QTemporaryDir pages;
    PageServerProcess server;

    // Writes and closes the page before the process starts, so the first request finds it whole.
    // False means that the file could not be opened or the server did not start.
    bool start(const QByteArray& startPage) {
        QFile index(pages.filePath(QStringLiteral("index")));
        if (!index.open(QIODevice::WriteOnly))
            return false;
        index.write(startPage);
        index.close();
        return server.start(pages.path());
    }
};

// An alert can sit inside a window or be a top-level widget itself, and findChildren leaves out
// the object it is called on, hence the two passes. Hidden alerts are passed over; null means that
// none is visible, which lets callers poll this.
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

// Sends mouse events to the widget's centre, so the press takes the same way through its event
// handling as an operator's.
void tap(QWidget* widget) {
    QTest::mouseClick(widget, Qt::LeftButton, {}, widget->rect().center());
}

// Taps the alert's button of that title, as a finger does.
bool press(AlertPanel* alert, const QString& title) {
    // The alert must not be null, so callers wait for one first. Titles are compared as displayed,
    // so localised ones have to be looked up by the caller. It returns right after the tap,
    // because the tap may close the alert and take its buttons along; the list is not touched
    // again.
    for (QPushButton* button : alert->findChildren<QPushButton*>())
        if (button->text() == title) {
            tap(button);
            return true;
        }
    return false;
}

// A page with one button of the kind, as the server sends it.
QByteArray buttonPage(int kind) {
    // The kind goes straight into the button's type; the tests pass 97 to get the button that
    // opens the settings.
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
        // The copy comes before the two writes, so that the values written here are the ones in
        // force when the terminal starts.
        config->copyFile();
        config->writePropertiesToFile(QStringLiteral("ConnectRetry_count"), QStringLiteral("0"));
        config->writePropertiesToFile(QStringLiteral("upload_timeout_default"), QStringLiteral("1"));
    }
    // Runs after the test body, when a picture folder local to the test is already deleted, so the
    // path must not stay set for the next test.
    void TearDown() override { CameraFrameSource::usePictureFolder(QString()); }

    // Null while another screen is on top, so it serves both as accessor and as the condition to
    // wait for.
    SettingMainController* settings() const {
        return qobject_cast<SettingMainController*>(delegate.navi()->topViewController());
    }
    // Does not process events afterwards; whatever Back leaves queued runs in the caller's next
    // wait.
    void back() const { tap(delegate.navi()->navigationBar()->leftButton()); }
    static QString stored(const char* key) {
        return RWFile::getInstance()->readSiglePropertiesFromFile(QString::fromLatin1(key)).toString();
    }
};

// Here the start request itself fails, so there is no page content yet and the dialog stands over
// the bare controller.
TEST_F(SettingsRoads, TheTimeOutDialogsSettingsAndBackBringTheDialogBackAndRetryAsksAgain) {
    write(QStringLiteral("index"), textPage(QStringLiteral("never shown")));
    startTerminal({QStringLiteral("--no-answer")});
    ASSERT_TRUE(waitUntil([] { return shownAlert() != nullptr; }));
    ASSERT_TRUE(press(shownAlert(), Tools::getLocalizedString(QStringLiteral("cant_set"))));
    ASSERT_TRUE(waitUntil([&] { return settings() != nullptr; }));
    // The flag must still be set while the settings are open, as the dialog is due back after
    // them.
    EXPECT_TRUE(Globe::getInstall()->hasMessage);
    // Taken with the settings open, so it covers the request that failed and nothing that Back or
    // Retry may send.
    const qsizetype before = server.requests().size();
    back();
    EXPECT_EQ(delegate.navi()->topViewController(), controller);
    ASSERT_TRUE(waitUntil([] { return shownAlert() != nullptr; }));
    EXPECT_EQ(shownAlert()->message(), "ErrorCode:0003");
    ASSERT_TRUE(press(shownAlert(), Tools::getLocalizedString(QStringLiteral("cant_retry"))));
    ASSERT_TRUE(waitUntil([&] { return server.requests().size() > before; }));
    // Equality matters here: one request more is the Retry, two would mean that Back had sent one
    // of its own.
    EXPECT_EQ(server.requests().size(), before + 1);
    EXPECT_EQ(server.requests().last()["page"].toString(), "index");
    // The repeated request reports the failure before it, with the same code that the dialog
    // showed.
    EXPECT_EQ(server.requests().last()["keys"].toObject()["_ec"].toString(), "0003");
}

// A scanned code changes host, port, group and character set at once. The test follows these from
// the stored properties to the first request that server B receives.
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
    ASSERT_TRUE(waitUntil([] { return toastShows(QStringLiteral("Set Success")); }));
    EXPECT_EQ(stored("TarvoServer_port"), QStringLiteral("%1x").arg(other.port()));
    EXPECT_EQ(stored("htgroup"), "7");
    // The reader must close by itself after a good code, without a press of Cancel.
    EXPECT_TRUE(waitUntil([&] { return !settings()->qrReader(); }));

    back();
    // The code said utf-8; by the time Back has been pressed the stored name is in upper case, and
    // the request gives it as code page 65001, which is UTF-8.
    EXPECT_EQ(stored("content_code"), "UTF-8");
    ASSERT_TRUE(waitUntil([] { return shownAlert() != nullptr; }));
    EXPECT_EQ(shownAlert()->title(),
              Tools::getLocalizedString(QStringLiteral("setting_changed_alert_title")));
    ASSERT_TRUE(press(shownAlert(), Tools::getLocalizedString(QStringLiteral("setting_changed_alert_btn"))));
    ASSERT_TRUE(waitUntil([&] { return other.requests().size() == 1; }));
    const QJsonObject request = other.requests().first();
    EXPECT_EQ(request["flags"].toInt(), 6);
    const QJsonObject keys = request["keys"].toObject();
    EXPECT_EQ(keys["_ri"].toString(), "1");
    EXPECT_EQ(keys["_gi"].toString(), "7");
    EXPECT_EQ(keys["_cp"].toString(), "65001");
    // The old server keeps its single start request: the restart must go to the new address alone.
    EXPECT_EQ(server.requests().size(), 1);
}

// A form with one text input, "qty", and its Send button, which commits it to "received".
QByteArray formPage() {
    XMLEntity header;
    header.bitmap = 1;
    return PageStreamBuilder()
        .header(header)
        .add(scanPageInput(QStringLiteral("qty"), 2, 1, QString()))
        .add(pageButton(QStringLiteral("Send"), 2, QStringLiteral("received"), 5))
        .data();
}

// A commit of typed values that fails, and the roads the operator takes from there.
class FailedCommit : public SettingsRoads {
protected:
    void SetUp() override {
        // The override replaces the base version, so it is called by hand; without it the flags
        // and the configuration would keep what the last test left.
        SettingsRoads::SetUp();
        write(QStringLiteral("index"), formPage());
        write(QStringLiteral("received"), textPage(QStringLiteral("Received")));
    }

    // The form shown and "SC603" typed into its input.
    void typeOnTheForm() {
        // Waits for the form's button and then for the end of the start request, so the typing
        // does not fall into a page still loading. The assertions leave only this helper, which is
        // why the tests check qty again later.
        startTerminal();
        ASSERT_TRUE(waitUntil([&] { return controller->controls().allButtons.size() == 1; }));
        ASSERT_TRUE(waitUntil([] { return !Globe::getInstall()->isCommit; }));
        // value(0) gives null for an empty list where indexing would fail, and the assertion below
        // reports it.
        qty = qobject_cast<Input*>(controller->controls().allInputs.value(0).data());
        ASSERT_TRUE(qty);
        tap(qty);
        QTest::keyClicks(qty, QStringLiteral("SC603"));
        ASSERT_EQ(qty->text(), "SC603");
    }
    void send() const { tap(controller->controls().allButtons.value(0)); }
    // The dialog the failure shows, or the alert of the server message, with that message line.
    static bool alertShows(const QString& message) {
        // The whole line must match, so another alert that is still up just keeps the wait going
        // until it gives way or the time runs out.
        return waitUntil([&] { return shownAlert() && shownAlert()->message() == message; });
    }
    // The Settings button of the alert over the page, then Back: the page shows again.
    void settingsAndBack() {
        // Needs an alert on screen. Since nothing is changed, the page must be on top right after
        // Back, which is checked without a wait.
        ASSERT_TRUE(press(shownAlert(), Tools::getLocalizedString(QStringLiteral("cant_set"))));
        ASSERT_TRUE(waitUntil([&] { return settings() != nullptr; }));
        back();
        ASSERT_EQ(delegate.navi()->topViewController(), controller);
    }
    bool showsText(const QString& text) const {
        return waitUntil([&] {
            // Asks the controller anew at each poll, because the page may be replaced meanwhile,
            // and tests the entry for null before reading its text.
            const PageControls& page = controller->controls();
            return !page.allTexts.isEmpty() && page.allTexts.first() && page.allTexts.first()->text() == text;
        });
    }
    QList<QJsonObject> requestsFor(const QString& page) const { return server.keysOfRequestsFor(page); }

    // Turns null when the input is deleted. Still set means that the form survived the trip
    // through the settings; null means that a new page replaced it.
    QPointer<Input> qty;
};

// How the commit fails, and how the operator ends it once back from the settings.
struct CommitFailure {
    // Also becomes the end of the test's name, so it may hold only letters and digits.
    const char* name;
    // The server reads the commit and never answers; otherwise nothing listens on its port.
    bool silentServer;
    // Shown in the dialog after "ErrorCode:" and sent back as _ec by the retried commit.
    const char* code;
    // Stored pages and the batch button: the dialog offers Batch, and the operator takes it in
    // the end instead of Retry.
    bool batch;
};

void PrintTo(const CommitFailure& failure, std::ostream* out) {
    *out << failure.name;
}

// Both failures are ended with Retry; Batch is tried for the refused connection alone.
const CommitFailure commitFailures[] = {
    {"ReadTimeOut", true, "0003", false},
    {"Refused", false, "61", false},
    {"RefusedWithBatch", false, "61", true},
};

class FailedCommitDialog : public FailedCommit, public testing::WithParamInterface<CommitFailure> {
protected:
    // The terminal starts only in typeOnTheForm, so the property and the stored page are in place
    // before it runs. The file closes when it goes out of scope here, which puts its bytes on disk
    // in time.
    void SetUp() override {
        FailedCommit::SetUp();
        if (!GetParam().batch)
            return;
        RWFile::getInstance()->writePropertiesToFile(QStringLiteral("isShowBatchBt"), QStringLiteral("1"));
        const QString batchs = DataRoot::documentsFolder(QStringLiteral("Batchs"));
        QDir().mkpath(batchs);
        QFile stored(batchs + QStringLiteral("/batchmenu.zqk"));
        ASSERT_TRUE(stored.open(QIODevice::WriteOnly));
        stored.write(textPage(QStringLiteral("Offline")));
    }
};

// Settings from the failure's dialog, nothing changed, Back: the page with its typed value and the
// same dialog, twice over; the commit then goes as it was typed, through Retry or Batch.
TEST_P(FailedCommitDialog, SettingsAndBackKeepTheValuesAndTheDialogAndItsCommit) {
    const CommitFailure& failure = GetParam();
    typeOnTheForm();
    // The form was loaded from a working server. Stopping it now makes the commit meet a closed
    // port, or, after the restart below, a server that takes it and keeps silent.
    server.stop();
    if (failure.silentServer) {
        ASSERT_TRUE(server.restart({QStringLiteral("--no-answer")}));
    }
    send();
    const QString message = QStringLiteral("ErrorCode:") + QLatin1String(failure.code);
    ASSERT_TRUE(alertShows(message));
    // The comparison further down includes the order: Settings, Retry, then Batch if it is
    // offered.
    QStringList buttons = {Tools::getLocalizedString(QStringLiteral("cant_set")),
                           Tools::getLocalizedString(QStringLiteral("cant_retry"))};
    if (failure.batch)
        buttons.append(QStringLiteral("Batch"));
    // The second visit catches a dialog or a kept commit that is used up by the first return.
    for (int visit = 1; visit <= 2; ++visit) {
        SCOPED_TRACE(visit);
        settingsAndBack();
        ASSERT_TRUE(alertShows(message));
        EXPECT_EQ(shownAlert()->actionTitles(), buttons);
        // The same input object must still exist; a reloaded form would have deleted it, even if
        // its text looked alike.
        ASSERT_TRUE(qty);
        EXPECT_EQ(qty->text(), "SC603");
    }
    EXPECT_EQ(requestsFor(QStringLiteral("index")).size(), 1) << "the start request went again";

    // This way needs no server: the page comes from the stored batchmenu.zqk, and the commit is
    // expected as the one record in batch.rst, with the typed value in it.
    if (failure.batch) {
        ASSERT_TRUE(press(shownAlert(), QStringLiteral("Batch")));
        ASSERT_TRUE(showsText(QStringLiteral("Offline")));
        const QList<QByteArray> records =
            BatchFileFixture::read(DataRoot::documentsFolder(QStringLiteral("Batchs")) +
                                   QStringLiteral("/batch.rst"))
                .records;
        ASSERT_EQ(records.size(), 1);
        EXPECT_TRUE(records[0].contains("qty=SC603")) << records[0].toStdString();
        return;
    }
    // Ends the silent server where there is one; after a refused connection it is already stopped.
    // The plain restart then lets Retry succeed.
    server.stop();
    ASSERT_TRUE(server.restart(QStringList()));
    ASSERT_TRUE(press(shownAlert(), Tools::getLocalizedString(QStringLiteral("cant_retry"))));
    ASSERT_TRUE(showsText(QStringLiteral("Received")));
    const QList<QJsonObject> commits = requestsFor(QStringLiteral("received"));
    ASSERT_FALSE(commits.isEmpty());
    // The silent server has also read the first attempt, so the list may hold two commits; the
    // last one is the retry.
    EXPECT_EQ(commits.last()["qty"].toString(), "SC603");
    EXPECT_EQ(commits.last()["_ec"].toString(), QLatin1String(failure.code));
    // The count still includes the request made before the restarts, so 2 would mean that Retry
    // had loaded the form again.
    EXPECT_EQ(requestsFor(QStringLiteral("index")).size(), 1);
}

INSTANTIATE_TEST_SUITE_P(Failures, FailedCommitDialog, testing::ValuesIn(commitFailures),
                         [](const testing::TestParamInfo<CommitFailure>& info) { return info.param.name; });

// A changed server setting restarts the link with the start request: the page of the new settings
// replaces the form.
TEST_F(FailedCommit, FromItsDialogAChangedServerSettingSendsTheStartRequest) {
    typeOnTheForm();
    server.stop();
    send();
    ASSERT_TRUE(alertShows(QStringLiteral("ErrorCode:61")));
    ASSERT_TRUE(press(shownAlert(), Tools::getLocalizedString(QStringLiteral("cant_set"))));
    ASSERT_TRUE(waitUntil([&] { return settings() != nullptr; }));
    settings()->settingTable()->selectRow(0, SettingMainController::communication);
    // No wait is needed, since selecting the row puts the screen on top at once.
    auto* comm = qobject_cast<SettingCommViewController*>(delegate.navi()->topViewController());
    ASSERT_TRUE(comm);
    QLineEdit* group = comm->field(CommSettingRules::groupTag);
    tap(group);
    // keyClicks adds to the text already there, so the old group has to go first.
    group->clear();
    QTest::keyClicks(group, QStringLiteral("5"));
    back();
    ASSERT_TRUE(waitUntil([&] { return settings() != nullptr; }));
    back();
    // The alert about the changed setting must come up in place of the failure's dialog.
    ASSERT_TRUE(alertShows(Tools::getLocalizedString(QStringLiteral("setting_changed_alert_info"))));
    // The server has to be back before the button is pressed, or the start request would be
    // refused like the commit.
    ASSERT_TRUE(server.restart(QStringList()));
    ASSERT_TRUE(press(shownAlert(), Tools::getLocalizedString(QStringLiteral("setting_changed_alert_btn"))));
    // One request is from loading the form, the second from the restart; only the second carries
    // the new group 5.
    ASSERT_TRUE(waitUntil([&] { return requestsFor(QStringLiteral("index")).size() == 2; }));
    EXPECT_EQ(requestsFor(QStringLiteral("index")).last()["_gi"].toString(), "5");
    // A null qty shows that the old form is gone, and the cleared flag that the answer has been
    // dealt with. Looking for a leftover alert before that would prove nothing.
    ASSERT_TRUE(waitUntil([&] { return !qty && !Globe::getInstall()->isCommit; }));
    EXPECT_FALSE(shownAlert());
    // The commit that failed is dropped: it reached no server, neither before nor after the
    // restart.
    EXPECT_TRUE(requestsFor(QStringLiteral("received")).isEmpty());
}

// After a server message's dialog the page comes back with its values and nothing is sent: the
// next request is the operator's own Send.
TEST_F(FailedCommit, AfterAServerMessageSettingsAndBackSendNothing) {
    XMLEntity header;
    header.bitmap = 1;
    // The numbered pages answer the requests for "received" in turn: the first Send meets the
    // message, the second the text page.
    write(QStringLiteral("received.1"), PageStreamBuilder().header(header).message("Stock locked").data());
    write(QStringLiteral("received.2"), textPage(QStringLiteral("Received")));
    typeOnTheForm();
    send();
    // The server's text stands in the alert's title, so alertShows, which compares the message
    // line, does not fit here.
    ASSERT_TRUE(waitUntil([] { return shownAlert() && shownAlert()->title() == "Stock locked"; }));
    settingsAndBack();
    // Checked straight after Back, and the alert once more after the queued events have run, so
    // that a late reaction is caught too.
    EXPECT_FALSE(Globe::getInstall()->isCommit) << "a request went out";
    QCoreApplication::processEvents();
    EXPECT_FALSE(shownAlert());
    ASSERT_TRUE(qty);
    EXPECT_EQ(qty->text(), "SC603");
    send();
    ASSERT_TRUE(showsText(QStringLiteral("Received")));
    QStringList pages;
    for (const QJsonObject& request : server.requests())
        pages.append(request["page"].toString());
    // The full history in order: the page, then two commits, one for each press of Send.
    EXPECT_EQ(pages, (QStringList{"index", "received", "received"}));
    EXPECT_EQ(requestsFor(QStringLiteral("received")).last()["qty"].toString(), "SC603");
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
    // The communication screen must be on top, as comm() is null otherwise. Clearing first keeps
    // the old value from running into the typed one.
    void type(int tag, const QString& text) const {
        QLineEdit* field = comm()->field(tag);
        field->clear();
        QTest::keyClicks(field, text);
    }
    // Back to the page; the setting-changed alert's button restarts the link.
    void backToThePageAndRestart() {
        // Starts on the communication screen, hence two steps back. Use it only after a server
        // setting was changed; otherwise the alert does not come and the wait fails.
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

// The typed counterpart of the QR code test: only the port differs, which must be enough to move
// the start request to server B.
TEST_F(CommSettingsRoads, ATypedPortMovesTheTerminalToAnotherServer) {
    ServerB serverB;
    ASSERT_TRUE(serverB.start(textPage(QStringLiteral("server B"))));
    PageServerProcess& other = serverB.server;
    openCommunication();
    type(CommSettingRules::portTag, QString::number(other.port()));
    backToThePageAndRestart();
    ASSERT_TRUE(waitUntil([&] { return other.requests().size() == 1; }));
    const QJsonObject request = other.requests().first();
    EXPECT_EQ(request["flags"].toInt() & 1, 0);
    EXPECT_EQ(request["keys"].toObject()["_ri"].toString(), "1");
    EXPECT_EQ(stored("TarvoServer_port"), QString::number(other.port()));
    // The first server has seen just the request that loaded the page with the settings button.
    EXPECT_EQ(server.requests().size(), 1);
}

// Back checks the host before it leaves: "localhost" raises an alert and the screen stays on top,
// so the operator can correct it.
TEST_F(CommSettingsRoads, AHostWithoutADotStaysAndATypedGroupIsReadTheCWay) {
    openCommunication();
    type(CommSettingRules::ipTag, QStringLiteral("localhost"));
    back();
    ASSERT_TRUE(waitUntil([] { return shownAlert() != nullptr; }));
    EXPECT_EQ(shownAlert()->title(), Tools::getLocalizedString(QStringLiteral("ip_input_error")));
    EXPECT_TRUE(comm());
    ASSERT_TRUE(press(shownAlert(), QStringLiteral("OK")));

    type(CommSettingRules::ipTag, QStringLiteral("127.0.0.1"));
    // The text is stored as typed, 12ab, but the request carries 12, as C's atoi reads digits up
    // to the first other character.
    type(CommSettingRules::groupTag, QStringLiteral("12ab"));
    const qsizetype before = server.requests().size();
    backToThePageAndRestart();
    EXPECT_EQ(stored("htgroup"), "12ab");
    ASSERT_TRUE(waitUntil([&] { return server.requests().size() == before + 1; }));
    EXPECT_EQ(server.requests().last()["keys"].toObject()["_gi"].toString(), "12");
}

} // namespace
