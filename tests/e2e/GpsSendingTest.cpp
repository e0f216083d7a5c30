#include "BarcodePictures.h"
#include "BatchFileFixture.h"
#include "FileSizeLimit.h"
#include "NmeaLog.h"
#include "PageStreamBuilder.h"
#include "ServedTerminal.h"
#include "ShownAlert.h"

#include "controls/AlertPanel.h"
#include "controls/BaseNavigationController.h"
#include "controls/Button.h"
#include "controls/GroupedTable.h"
#include "controls/Input.h"
#include "controls/InputControl.h"
#include "controls/NavigationBar.h"
#include "controls/Text.h"
#include "core/DataRoot.h"
#include "core/Globe.h"
#include "core/Tools.h"
#include "devices/GPSModel.h"
#include "pagelink/NetWorkChecking.h"
#include "pagelink/RequestFlow.h"
#include "pagelink/TCPSocketClient.h"
#include "pagerunner/BatchSendDataViewController.h"
#include "pagerunner/ViewController.h"
#include "platform/CameraFrameSource.h"

#include <QDateTime>
#include <QDir>
#include <QGuiApplication>
#include <QLabel>
#include <QPushButton>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QStyleHints>
#include <QTest>

#include <gtest/gtest.h>

#include <algorithm>

namespace {

// Two records stored by an earlier run, in the order they were made.
const QString storedFirst =
    QStringLiteral("20260101080000:001.0000000000000,20260101080000:002.0000000000000,001.00,002.00,100");
const QString storedSecond =
    QStringLiteral("20260101080100:003.0000000000000,20260101080100:004.0000000000000,003.00,004.00,100");

const QRegularExpression stampedLatitude(QStringLiteral("^\\d{14}:035\\.5000000000000$"));

QString gpsDataPath() {
    return DataRoot::documentsFolder(QStringLiteral("GPS")) + QStringLiteral("/gps.data");
}

QString gpsData() {
    QFile file(gpsDataPath());
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

// The five GPS fields of a logged request, joined as the record they came from.
QString recordOf(const QJsonObject& request) {
    const QJsonObject keys = request.value("keys").toObject();
    QStringList fields;
    for (const char* key : {"_la", "_lo", "_sp", "_co", "_ac"})
        fields << keys.value(key).toString();
    return fields.join(QLatin1Char(','));
}

// The terminal with GPS sending on, positions replayed from a recorded log standing at 35.5 N,
// 139.25 E, moving at 2.5 m/s on course 90; "gps.do" answers GPS reports.
class GpsSending : public ServedTerminal {
protected:
    void startWithGps(const QString& sendTime, const QByteArray& gpsAnswer) {
        startTerminalWithGps(sendTime, gpsAnswer);
        ASSERT_TRUE(shows(QStringLiteral("Start")));
        ASSERT_TRUE(waitUntil([] { return !Globe::getInstall()->gpsFmtData.get().isEmpty(); }));
    }

    void startTerminalWithGps(const QString& sendTime, const QByteArray& gpsAnswer,
                              const QByteArray& index = textPage(QStringLiteral("Start")),
                              const QStringList& serverOptions = {}) {
        write(QStringLiteral("index"), index);
        write(QStringLiteral("gps.do"), gpsAnswer);
        const QString log = pages.filePath(QStringLiteral("drive.nmea"));
        const NmeaFix fix{QDateTime::currentDateTimeUtc(), 35.5, 139.25, 4.860, 90.0};
        ASSERT_TRUE(NmeaLog::write(log, NmeaLog::standingFixes(fix, 120)));
        GPSModel::getInstall()->usePositionSource(GPSPositionFeed::nmeaLog(log));
        RWFile* config = RWFile::getInstance();
        config->copyFile();
        config->writePropertiesToFile(QStringLiteral("GPS_SendServiceStatus"), QStringLiteral("1"));
        config->writePropertiesToFile(QStringLiteral("GPS_RequestUrl"), QStringLiteral("gps.do"));
        config->writePropertiesToFile(QStringLiteral("GPS_InterTime"), QStringLiteral("1"));
        config->writePropertiesToFile(QStringLiteral("GPS_SendTime"), sendTime);
        config->writePropertiesToFile(QStringLiteral("gps_accuracy_curent"), QStringLiteral("100"));
        startTerminal(serverOptions);
    }

    bool shows(const QString& text) {
        return waitUntil([&] {
            const auto texts = controller->controls().allTexts;
            return !texts.isEmpty() && texts.first() && texts.first()->text() == text;
        });
    }

    QList<QJsonObject> gpsReports() const {
        QList<QJsonObject> reports;
        for (const QJsonObject& entry : server.requests())
            if (entry.value("page").toString() == QLatin1String("gps.do"))
                reports << entry;
        return reports;
    }

    static void storeRecords(const QStringList& records) {
        QDir().mkpath(QFileInfo(gpsDataPath()).path());
        QFile file(gpsDataPath());
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        for (const QString& record : records)
            file.write(record.toUtf8() + "\r\n");
    }

    static QStringList storedRecords() { return gpsData().split(QStringLiteral("\r\n"), Qt::SkipEmptyParts); }

    static bool idle() {
        const Globe* globe = Globe::getInstall();
        return !globe->isCommit && !globe->isSendGPS && !globe->isGpsThreadStarted;
    }

    // The view of the batch sending screen with that tag while it shows and takes touches.
    QWidget* offeredOnBatchScreen(int tag) const {
        auto* screen = qobject_cast<BatchSendDataViewController*>(delegate.navi()->currentWidget());
        QWidget* view = screen ? GroupedTable::viewWithTag(screen, tag) : nullptr;
        return view && view->isVisible() && view->isEnabled() ? view : nullptr;
    }

    void tapOnBatchScreen(int tag) {
        ASSERT_TRUE(waitUntil([&] { return offeredOnBatchScreen(tag) != nullptr; }, 20000)) << tag;
        QWidget* view = offeredOnBatchScreen(tag);
        QTest::mouseClick(view, Qt::LeftButton, {}, view->rect().center());
    }
};

TEST_F(GpsSending, StartUpSendsThePositionWithTheTerminalKeys) {
    startWithGps(QStringLiteral("1:1"), textPage(QStringLiteral("GPS taken")));
    ASSERT_TRUE(waitUntil(
        [&] {
            const auto reports = gpsReports();
            return !reports.isEmpty() &&
                   stampedLatitude.match(reports.last().value("keys").toObject().value("_la").toString())
                       .hasMatch();
        },
        15000));
    const QJsonObject keys = gpsReports().last().value("keys").toObject();
    for (const char* key : {"_si", "_ui", "_gi", "_cp"})
        EXPECT_TRUE(keys.contains(key)) << key;
    const QString stamp = keys.value("_la").toString().left(14);
    EXPECT_EQ(keys.value("_lo").toString(), stamp + QStringLiteral(":139.2500000000000"));
    EXPECT_EQ(keys.value("_sp").toString(), "009.00");
    EXPECT_EQ(keys.value("_co").toString(), "090.00");
    EXPECT_EQ(keys.value("_ac").toString(), "100");
    EXPECT_TRUE(shows(QStringLiteral("Start"))) << "the answer to a GPS report is not shown";
}

TEST_F(GpsSending, OneSendTickSendsTheStoredRecordsInFileOrder) {
    startWithGps(QStringLiteral("3600:3600"), textPage(QStringLiteral("GPS taken")));
    ASSERT_TRUE(waitUntil(idle));
    const qsizetype before = gpsReports().size();
    storeRecords({storedFirst, storedSecond});
    GPSModel::getInstall()->sendGps();
    ASSERT_TRUE(waitUntil([&] { return gpsReports().size() >= before + 3 && idle(); }, 15000));
    const QList<QJsonObject> sent = gpsReports().mid(before);
    ASSERT_EQ(sent.size(), 3);
    EXPECT_EQ(recordOf(sent[0]), storedFirst);
    EXPECT_EQ(recordOf(sent[1]), storedSecond);
    EXPECT_TRUE(stampedLatitude.match(sent[2].value("keys").toObject().value("_la").toString()).hasMatch());
    EXPECT_TRUE(gpsData().isEmpty()) << gpsData().toStdString();
}

TEST_F(GpsSending, ADirectSendAnsweredWithAMessageKeepsItsRecord) {
    XMLEntity header;
    header.bitmap = 1;
    startWithGps(QStringLiteral("3600:3600"),
                 PageStreamBuilder().header(header).message("GPS refused").data());
    ASSERT_TRUE(waitUntil(idle));
    const qsizetype before = gpsReports().size();
    GPSModel::getInstall()->sendGps();
    ASSERT_TRUE(waitUntil([&] { return gpsReports().size() > before && idle() && !gpsData().isEmpty(); }));
    EXPECT_EQ(gpsData(), recordOf(gpsReports().last()) + QStringLiteral("\r\n"));
    EXPECT_TRUE(shows(QStringLiteral("Start")));
}

TEST_F(GpsSending, ADirectSendToAStoppedServerKeepsItsRecord) {
    startWithGps(QStringLiteral("3600:3600"), textPage(QStringLiteral("GPS taken")));
    ASSERT_TRUE(waitUntil(idle));
    server.stop();
    GPSModel::getInstall()->sendGps();
    const QString sent = Globe::getInstall()->gpsFmtData;
    ASSERT_TRUE(waitUntil([&] { return idle() && !gpsData().isEmpty(); }));
    EXPECT_EQ(gpsData(), sent + QStringLiteral("\r\n"));
    EXPECT_TRUE(stampedLatitude.match(sent.section(QLatin1Char(','), 0, 0)).hasMatch()) << sent.toStdString();
}

// The network check probes every second. The report that failed while the server was gone is
// stored, and goes out once the server is back, with no page request to carry it.
TEST_F(GpsSending, AReportStoredWhileTheServerWasGoneGoesOutWhenItIsBack) {
    RWFile* config = RWFile::getInstance();
    config->copyFile();
    config->writePropertiesToFile(QStringLiteral("network_check"), QStringLiteral("1"));
    config->writePropertiesToFile(QStringLiteral("check_network_time"), QStringLiteral("1"));
    startWithGps(QStringLiteral("3600:3600"), textPage(QStringLiteral("GPS taken")));
    ASSERT_TRUE(waitUntil(idle));
    server.stop();
    GPSModel::getInstall()->sendGps();
    ASSERT_TRUE(waitUntil([&] { return idle() && !gpsData().isEmpty(); }));
    const QStringList stored = storedRecords();
    ASSERT_EQ(stored.size(), 1);

    ASSERT_TRUE(server.restart());
    EXPECT_TRUE(waitUntil([&] { return gpsData().isEmpty() && idle(); }, 15000)) << gpsData().toStdString();
    ASSERT_FALSE(gpsReports().isEmpty());
    EXPECT_EQ(recordOf(gpsReports().last()), stored.first());
    EXPECT_TRUE(shows(QStringLiteral("Start")));
}

// Reports made while the start waits for a new SI stay stored, and go out under the SI it creates.
TEST_F(GpsSending, NoReportGoesOutBeforeTheTerminalHasAnSI) {
    firstStart = false;
    startTerminalWithGps(QStringLiteral("1:1"), textPage(QStringLiteral("GPS taken")));
    AlertPanel* offer = nullptr;
    ASSERT_TRUE(waitUntil([&] { return (offer = shownAlertUnder(controller->window())) != nullptr; }));
    ASSERT_TRUE(waitUntil([&] { return storedRecords().size() >= 2; }, 15000)) << gpsReports().size();
    EXPECT_TRUE(gpsReports().isEmpty());

    pressAlertAction(offer, Tools::getLocalizedString(QStringLiteral("create_new_si")));
    ASSERT_TRUE(shows(QStringLiteral("Start")));
    const QString si = QStringLiteral("ia") + Globe::getInstall()->si.get();
    ASSERT_GT(si.size(), 2);
    const QStringList stored = storedRecords();
    ASSERT_TRUE(waitUntil(
        [&] {
            QStringList sent;
            for (const QJsonObject& report : gpsReports())
                sent << recordOf(report);
            return std::all_of(stored.begin(), stored.end(),
                               [&](const QString& r) { return sent.contains(r); });
        },
        15000));
    for (const QJsonObject& report : gpsReports())
        EXPECT_EQ(report.value("keys").toObject().value("_si").toString(), si);
}

// A GPS report refused with a message ends with its answer: a page request that fails afterwards
// still brings the error dialog instead of passing for a silent GPS failure.
TEST_F(GpsSending, AReportRefusedWithAMessageLeavesNoGpsFailureBehind) {
    XMLEntity header;
    header.bitmap = 1;
    startWithGps(QStringLiteral("3600:3600"),
                 PageStreamBuilder().header(header).message("GPS refused").data());
    ASSERT_TRUE(waitUntil(idle));
    const qsizetype before = gpsReports().size();
    GPSModel::getInstall()->sendGps();
    ASSERT_TRUE(waitUntil([&] { return gpsReports().size() > before && idle() && !gpsData().isEmpty(); }));
    EXPECT_FALSE(Globe::getInstall()->isSendingGPSException);

    server.stop();
    TCPSocketClient* client = TCPSocketClient::getInstall();
    client->sendDataToServer(client->setURL(QStringLiteral("next")));
    const QString cannot = Tools::getLocalizedString(QStringLiteral("cant_message"));
    EXPECT_TRUE(waitUntil([&] {
        for (AlertPanel* alert : controller->window()->findChildren<AlertPanel*>())
            if (alert->isVisible() && alert->title() == cannot)
                return true;
        return false;
    }));
}

// A full disk keeps the first answered stored report from leaving gps.data: it goes once all the
// same, and the next one follows it.
TEST_F(GpsSending, StoredReportsWhoseRemovalCannotBeWrittenGoOnce) {
    startWithGps(QStringLiteral("3600:3600"), textPage(QStringLiteral("GPS taken")));
    ASSERT_TRUE(waitUntil(idle));
    const qsizetype before = gpsReports().size();
    const auto sent = [&] {
        QStringList records;
        for (const QJsonObject& report : gpsReports().mid(before))
            records << recordOf(report);
        return records;
    };
    storeRecords({storedFirst, storedSecond});
    {
        const FileSizeLimit fullDisk(16);
        GPSModel::getInstall()->sendGps();
        ASSERT_TRUE(waitUntil([&] { return sent().size() >= 2 && idle(); }, 15000))
            << sent().join(QLatin1Char(' ')).toStdString();
        EXPECT_EQ(sent(), (QStringList{storedFirst, storedSecond}));
    }
    GPSModel::getInstall()->sendGps();
    ASSERT_TRUE(waitUntil([&] { return sent().size() >= 3 && idle(); }, 15000));
    const QStringList reports = sent();
    ASSERT_EQ(reports.size(), 3) << reports.join(QLatin1Char(' ')).toStdString();
    EXPECT_EQ(reports.mid(0, 2), (QStringList{storedFirst, storedSecond}));
    EXPECT_TRUE(stampedLatitude.match(reports[2].section(QLatin1Char(','), 0, 0)).hasMatch());
    EXPECT_TRUE(gpsData().isEmpty()) << gpsData().toStdString();
}

// The server's answer to a stored record; with its button of kind 17 the next record goes by itself.
QByteArray recordAnswer(bool nextGoesByItself) {
    XMLEntity header;
    header.bitmap = 1;
    TextEntity text;
    text.value = QStringLiteral("Saved");
    text.point_x = 1;
    text.point_y = 1;
    text.size = 1;
    PageStreamBuilder page;
    page.header(header).add(text);
    if (nextGoesByItself)
        page.add(pageButton(QStringLiteral("Next"), 17, {}, 6));
    return page.data();
}

// A form whose Save of kind 2 commits its quantity to the address given; offline an address
// "save;file://batchmenu" stores the record and shows the stored page again.
QByteArray quantityForm(const QString& title, const QString& saveUrl) {
    XMLEntity header;
    header.bitmap = 1;
    TextEntity text;
    text.value = title;
    text.point_x = 1;
    text.point_y = 1;
    text.size = 1;
    return PageStreamBuilder()
        .header(header)
        .add(text)
        .add(scanPageInput(QStringLiteral("qty"), 3, 1, QString()))
        .add(pageButton(QStringLiteral("Save"), 2, saveUrl, 6))
        .data();
}

QString batchFilePath() {
    return DataRoot::documentsFolder(QStringLiteral("Batchs")) + QStringLiteral("/batch.rst");
}

QList<QByteArray> batchRecords() {
    return BatchFileFixture::read(batchFilePath()).records;
}

// Records stored a minute apart, the quantities 1 to count.
void storeRecordsToSend(int count) {
    BatchFileFixture batch;
    for (int qty = 1; qty <= count; ++qty)
        batch.records.append("save?qty=" + QByteArray::number(qty) + "&_bi=202612160" +
                             QByteArray::number(800 + qty) + "00");
    batch.count = quint16(batch.records.size());
    QDir().mkpath(QFileInfo(batchFilePath()).path());
    QFile file(batchFilePath());
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(batch.bytes());
}

QStringList quantitiesFrom(int first, int count) {
    QStringList quantities;
    for (int qty = first; qty < first + count; ++qty)
        quantities << QString::number(qty);
    return quantities;
}

// The roads by which stored batch records go out. On each the reports wait while records do.
enum class Road {
    // After an outage the network check sends the first record, and each answer's button of kind
    // 17 the next.
    ByThemselves,
    // The same, but one answer has no such button: the operator taps "Send next" in its dialog.
    SendNext,
    // Found at a start: the batch sending screen's "Send", a "Send next" for each record, and "OK".
    BatchScreen,
    // Found at a start: "Send" on the batch sending screen, the records go by themselves, and "OK".
    AfterRestart,
    // A commit fails as the server goes: it is stored and the stored page shows; the network check
    // sends it, and its dialog's "OK" is tapped.
    FailedOnlineCommit,
    // A report fails as the server goes, and the commit after it is stored at once, the form staying;
    // the network check sends it, and its dialog's "OK" is tapped.
    CommitAfterAFailedReport,
    // The start request fails, the stored form takes the entries, and the network check sends them.
    StartOffline,
    // Found at a start with the server gone: "Send" on the batch sending screen ends in "Cannot
    // connect"; the server is back and the dialog's Retry sends the record.
    RetryAfterAFailedSend,
    // Found at a start: "Send" on the batch sending screen is tapped as the first network check
    // finds the server, so both set out to send the first record.
    SendAsTheCheckFindsTheServer,
    // After an outage, a drain dialog's "Send next" finds the server gone: "Cannot connect"; the
    // server is back, the check sees it, and the dialog's Retry sends the record.
    RetryInADrain,
    // The same with the batch button shown and automatic batch mode off: "Batch" on "Cannot connect"
    // keeps the record where it stands, and the network check sends it once the server is back.
    BatchOnAFailedDrain,
    // With a stored form and without the batch button's setting: "Cannot connect" after "Send next"
    // offers "Batch", which leaves the records for the form; an entry is stored on it, and once the
    // server is back the records and the entry go on "Send next" in their dialogs.
    LeaveAFailedDrainForTheStoredForm,
    // Found at a start: "Batch" on the batch sending screen leaves for the stored form, an entry is
    // saved on it, and the network check sends the records and then the entry.
    BatchAtStart,
    // The same with answers that have no kind-17 button: the records and the entry go on "Send
    // next" in their dialogs, and "OK" ends them.
    BatchAtStartAskingForNext,
    // After an outage the server refuses the second record with a message; "Close" leaves it, and the
    // network check sends it again at its interval, and the rest after it.
    CloseOnARefusal,
    // The same, but "Settings" leaves the message and "Back" returns to the page.
    SettingsAndBackOnARefusal,
    // Found at a start: the server refuses the first record at once, and the batch sending screen's
    // Retry finds it hung; it takes the record once it resumes, and "Send next" sends the rest.
    RetryOnTheBatchScreenWhileTheServerHangs,
};

const char* nameOf(Road road) {
    switch (road) {
    case Road::ByThemselves:
        return "ByThemselves";
    case Road::SendNext:
        return "SendNext";
    case Road::BatchScreen:
        return "BatchScreen";
    case Road::AfterRestart:
        return "AfterRestart";
    case Road::FailedOnlineCommit:
        return "FailedOnlineCommit";
    case Road::CommitAfterAFailedReport:
        return "CommitAfterAFailedReport";
    case Road::StartOffline:
        return "StartOffline";
    case Road::RetryAfterAFailedSend:
        return "RetryAfterAFailedSend";
    case Road::SendAsTheCheckFindsTheServer:
        return "SendAsTheCheckFindsTheServer";
    case Road::RetryInADrain:
        return "RetryInADrain";
    case Road::BatchOnAFailedDrain:
        return "BatchOnAFailedDrain";
    case Road::LeaveAFailedDrainForTheStoredForm:
        return "LeaveAFailedDrainForTheStoredForm";
    case Road::BatchAtStart:
        return "BatchAtStart";
    case Road::BatchAtStartAskingForNext:
        return "BatchAtStartAskingForNext";
    case Road::CloseOnARefusal:
        return "CloseOnARefusal";
    case Road::SettingsAndBackOnARefusal:
        return "SettingsAndBackOnARefusal";
    case Road::RetryOnTheBatchScreenWhileTheServerHangs:
        return "RetryOnTheBatchScreenWhileTheServerHangs";
    }
    return "";
}

void PrintTo(Road road, std::ostream* out) {
    *out << nameOf(road);
}

// Reports every second, the network check every second, and a server that answers a record with
// "Saved" and a report with "GPS taken". Each road ends with the records at the server once each,
// in order, with no report among them; then the reports stored before them, oldest first, and the
// live ones after them.
class StoredRecordsRoad : public GpsSending, public ::testing::WithParamInterface<Road> {
protected:
    void SetUp() override {
        RWFile* config = RWFile::getInstance();
        config->copyFile();
        config->writePropertiesToFile(QStringLiteral("network_check"), QStringLiteral("1"));
        config->writePropertiesToFile(QStringLiteral("check_network_time"), QStringLiteral("1"));
        config->writePropertiesToFile(QStringLiteral("autoBatch"), QStringLiteral("1"));
    }

    // A report every two seconds: a timer may fire a little early, and two reports made within one
    // second read alike, which would pass for one report sent twice.
    static inline const QString reportTimes = QStringLiteral("2:1");

    void afterAnOutage(bool oneAnswerAsksForTheNext);
    void fromTheBatchScreen(bool byThemselves);
    void afterACommitWhileTheServerGoes(bool afterAFailedReport);
    void afterAnOfflineStart();
    void retryAfterAFailedSend();
    void sendAsTheCheckFindsTheServer();
    void sendNextFindsTheServerGone();
    void retryInADrain();
    void batchOnAFailedDrain();
    void leaveAFailedDrainForTheStoredForm();
    void batchAtStart(bool byThemselves);
    void closeOnARefusal(bool throughSettings);
    void retryOnTheBatchScreenWhileTheServerHangs();

    // What is stored when the records start to go: the reports that must go first after them.
    void recordsStartToGo(const QStringList& quantities) {
        quantities_ = quantities;
        storedBefore_ = storedRecords();
        before_ = server.requests().size();
    }

    void expectRecordsThenReports();

    static void storeOfflinePage(const QByteArray& page) {
        QDir().mkpath(QFileInfo(batchFilePath()).path());
        QFile stored(QFileInfo(batchFilePath()).path() + QStringLiteral("/batchmenu.zqk"));
        ASSERT_TRUE(stored.open(QIODevice::WriteOnly));
        stored.write(page);
    }

    // Types the quantity into the form's input, past the double-tap interval of the page's arrival.
    void typeQuantity(const QString& quantity) {
        ASSERT_TRUE(waitUntil([this] {
            return !controller->controls().allInputs.isEmpty() &&
                   !controller->controls().allButtons.isEmpty();
        }));
        QTest::qWait(QGuiApplication::styleHints()->mouseDoubleClickInterval());
        auto* input = qobject_cast<Input*>(controller->controls().allInputs.constLast().data());
        ASSERT_TRUE(input);
        input->setFocus();
        input->setText(quantity);
    }

    void tapSave() {
        QWidget* save = controller->controls().allButtons.value(0);
        QTest::mouseClick(save, Qt::LeftButton, {}, save->rect().center());
    }

    // Taps the action of the stored records' dialog once it offers it.
    void tapInDialog(const QString& action) {
        AlertPanel* dialog = nullptr;
        ASSERT_TRUE(waitUntil(
            [&] {
                dialog = shownAlertUnder(controller->window());
                return dialog && dialog->actionTitles().contains(action);
            },
            20000))
            << action.toStdString();
        for (QPushButton* button : dialog->findChildren<QPushButton*>())
            if (button->text() == action)
                QTest::mouseClick(button, Qt::LeftButton, {}, button->rect().center());
    }

    // Taps "Send next" in each drain dialog that asks for it until no record is left.
    void sendNextUntilNoneIsLeft() {
        const QString sendNext = Tools::getLocalizedString(QStringLiteral("batch_send_next"));
        while (QFile::exists(batchFilePath())) {
            AlertPanel* dialog = nullptr;
            ASSERT_TRUE(waitUntil(
                [&] {
                    dialog = shownAlertUnder(controller->window());
                    return !QFile::exists(batchFilePath()) ||
                           (dialog && dialog->actionTitles().contains(sendNext));
                },
                20000));
            if (QFile::exists(batchFilePath())) {
                ASSERT_NO_FATAL_FAILURE(tapInDialog(sendNext));
            }
        }
    }

    // The dialog that a request failing with the server gone ends in.
    static QString cannotConnect() { return Tools::getLocalizedString(QStringLiteral("cant_retry")); }

    // The server back on its port, and the network check has seen it.
    void serverBack() {
        ASSERT_TRUE(server.restart());
        ASSERT_TRUE(waitUntil([] { return Globe::getInstall()->isOnLine.load(); }, 15000));
    }

    qsizetype before_ = 0;
    QStringList quantities_;
    QStringList storedBefore_;
};

// While the server was gone, reports were stored and ten records with them. Back, the server answers
// records with a page whose kind-17 button sends the next; asked, it answers the second record
// without one, so that "Send next" sends the third.
void StoredRecordsRoad::afterAnOutage(bool oneAnswerAsksForTheNext) {
    write(QStringLiteral("save.1"), recordAnswer(true));
    write(QStringLiteral("save.2"), recordAnswer(!oneAnswerAsksForTheNext));
    write(QStringLiteral("save.3"), recordAnswer(true));
    startWithGps(reportTimes, textPage(QStringLiteral("GPS taken")));
    ASSERT_TRUE(waitUntil([&] { return !gpsReports().isEmpty(); }, 15000));

    server.stop();
    ASSERT_TRUE(waitUntil([] { return storedRecords().size() >= 3; }, 15000));
    ASSERT_NO_FATAL_FAILURE(storeRecordsToSend(10));
    recordsStartToGo(quantitiesFrom(1, 10));
    ASSERT_TRUE(server.restart());
    if (oneAnswerAsksForTheNext) {
        ASSERT_NO_FATAL_FAILURE(tapInDialog(Tools::getLocalizedString(QStringLiteral("batch_send_next"))));
    }
    ASSERT_TRUE(waitUntil([] { return !QFile::exists(batchFilePath()); }, 40000));
}

// The terminal was closed with three records and two reports stored.
void StoredRecordsRoad::fromTheBatchScreen(bool byThemselves) {
    write(QStringLiteral("save"), recordAnswer(byThemselves));
    storeRecords({storedFirst, storedSecond});
    ASSERT_NO_FATAL_FAILURE(storeRecordsToSend(3));
    startTerminalWithGps(reportTimes, textPage(QStringLiteral("GPS taken")));
    ASSERT_TRUE(
        waitUntil([&] { return offeredOnBatchScreen(BatchSendDataViewController::startTag) != nullptr; }));
    recordsStartToGo(quantitiesFrom(1, 3));
    ASSERT_NO_FATAL_FAILURE(tapOnBatchScreen(BatchSendDataViewController::startTag));
    for (int record = 1; record < 3 && !byThemselves; ++record) {
        ASSERT_TRUE(waitUntil([&] { return server.requestsFor(QStringLiteral("save")).size() == record; }));
        ASSERT_NO_FATAL_FAILURE(tapOnBatchScreen(BatchSendDataViewController::sendNextTag));
    }
    ASSERT_TRUE(waitUntil([] { return !QFile::exists(batchFilePath()); }, 20000));
    ASSERT_NO_FATAL_FAILURE(tapOnBatchScreen(BatchSendDataViewController::endTag));
    EXPECT_TRUE(shows(QStringLiteral("Saved")));
}

// The server goes just before the form's Save is tapped online. Either the commit's own request
// fails, and the stored page shows, or a report failed first, and the commit is stored at once. Back,
// the server takes the record, and "OK" closes its dialog.
void StoredRecordsRoad::afterACommitWhileTheServerGoes(bool afterAFailedReport) {
    write(QStringLiteral("save"), recordAnswer(false));
    storeOfflinePage(quantityForm(QStringLiteral("Offline"), QStringLiteral("save;file://batchmenu")));
    startTerminalWithGps(reportTimes, textPage(QStringLiteral("GPS taken")),
                         quantityForm(QStringLiteral("Online"), QStringLiteral("save")));
    ASSERT_TRUE(shows(QStringLiteral("Online")));
    ASSERT_TRUE(waitUntil([&] { return !gpsReports().isEmpty(); }, 15000));

    const Globe* globe = Globe::getInstall();
    ASSERT_NO_FATAL_FAILURE(typeQuantity(QStringLiteral("7")));
    if (afterAFailedReport) {
        server.stop();
        ASSERT_TRUE(waitUntil([&] { return !globe->isOnLine && idle(); }));
    } else {
        // The tap follows at once, before the next report finds the server gone.
        ASSERT_TRUE(waitUntil(idle));
        server.stop();
    }
    tapSave();
    ASSERT_TRUE(shows(afterAFailedReport ? QStringLiteral("Online") : QStringLiteral("Offline")));
    ASSERT_TRUE(waitUntil([] { return batchRecords().size() == 1; }));
    ASSERT_TRUE(waitUntil([] { return storedRecords().size() >= 2; }, 15000));
    recordsStartToGo({QStringLiteral("7")});
    ASSERT_TRUE(server.restart());
    ASSERT_NO_FATAL_FAILURE(tapInDialog(QStringLiteral("OK")));
    EXPECT_FALSE(QFile::exists(batchFilePath()));
}

// The start request fails: the stored form shows, and four entries are stored on it, the form
// staying for the next.
void StoredRecordsRoad::afterAnOfflineStart() {
    write(QStringLiteral("save"), recordAnswer(true));
    storeOfflinePage(quantityForm(QStringLiteral("Offline"), QStringLiteral("save")));
    serverGoneAtStart = true;
    startTerminalWithGps(reportTimes, textPage(QStringLiteral("GPS taken")));
    ASSERT_TRUE(shows(QStringLiteral("Offline")));
    const QStringList quantities = quantitiesFrom(501, 4);
    for (qsizetype entry = 0; entry < quantities.size(); ++entry) {
        ASSERT_NO_FATAL_FAILURE(typeQuantity(quantities[entry]));
        tapSave();
        ASSERT_TRUE(waitUntil([&] { return batchRecords().size() == entry + 1; })) << entry;
    }
    ASSERT_TRUE(waitUntil([] { return storedRecords().size() >= 2; }, 15000));
    recordsStartToGo(quantities);
    ASSERT_TRUE(server.restart());
    ASSERT_TRUE(waitUntil([] { return !QFile::exists(batchFilePath()); }, 20000));
}

void StoredRecordsRoad::retryAfterAFailedSend() {
    write(QStringLiteral("save"), recordAnswer(true));
    storeRecords({storedFirst, storedSecond});
    ASSERT_NO_FATAL_FAILURE(storeRecordsToSend(3));
    serverGoneAtStart = true;
    startTerminalWithGps(reportTimes, textPage(QStringLiteral("GPS taken")));
    recordsStartToGo(quantitiesFrom(1, 3));
    ASSERT_NO_FATAL_FAILURE(tapOnBatchScreen(BatchSendDataViewController::startTag));
    AlertPanel* dialog = nullptr;
    ASSERT_TRUE(
        waitUntil([&] { return (dialog = shownAlertUnder(controller->window())) != nullptr; }, 20000));
    ASSERT_NO_FATAL_FAILURE(serverBack());
    ASSERT_NO_FATAL_FAILURE(tapInDialog(cannotConnect()));
    ASSERT_TRUE(waitUntil([] { return !QFile::exists(batchFilePath()); }, 20000));
    ASSERT_NO_FATAL_FAILURE(tapOnBatchScreen(BatchSendDataViewController::endTag));
    EXPECT_TRUE(shows(QStringLiteral("Saved")));
}

// The first network check's pass straddles "Send" on the batch sending screen: it found nothing on
// the link just before the screen's first record went, and ends batch mode and starts its job once
// the record is on its way, as a check thread does whose probe returns at that moment. Each answer
// takes the server a while.
void StoredRecordsRoad::sendAsTheCheckFindsTheServer() {
    write(QStringLiteral("save"), recordAnswer(false));
    storeRecords({storedFirst, storedSecond});
    ASSERT_NO_FATAL_FAILURE(storeRecordsToSend(3));
    startTerminalWithGps(reportTimes, textPage(QStringLiteral("GPS taken")),
                         textPage(QStringLiteral("Start")),
                         {QStringLiteral("--delay"), QStringLiteral("500")});
    ASSERT_TRUE(
        waitUntil([&] { return offeredOnBatchScreen(BatchSendDataViewController::startTag) != nullptr; }));
    recordsStartToGo(quantitiesFrom(1, 3));
    ASSERT_NO_FATAL_FAILURE(tapOnBatchScreen(BatchSendDataViewController::startTag));
    const Globe* globe = Globe::getInstall();
    ASSERT_TRUE(waitUntil([&] { return globe->isCommit && globe->isSendBatch; }))
        << "the first record is out";
    RequestFlow::networkBack();
    RequestFlow::batchModeEndedByCheck();
    RequestFlow::networkCheckEnded();
    NetWorkChecking::getInstall()->startJob();
    for (int record = 1; record < 3; ++record) {
        ASSERT_TRUE(waitUntil([&] { return server.requestsFor(QStringLiteral("save")).size() >= record; }));
        ASSERT_NO_FATAL_FAILURE(tapOnBatchScreen(BatchSendDataViewController::sendNextTag));
    }
    ASSERT_TRUE(waitUntil([] { return !QFile::exists(batchFilePath()); }, 20000));
    ASSERT_NO_FATAL_FAILURE(tapOnBatchScreen(BatchSendDataViewController::endTag));
    EXPECT_TRUE(shows(QStringLiteral("Saved")));
}

// Back from an outage, the server answers the first record without a kind-17 button, so that its
// dialog offers "Send next"; the server goes before the tap, and "Send next" ends in "Cannot connect".
// Back again, the server numbers its answers afresh: the first asks for "Send next" once more.
void StoredRecordsRoad::sendNextFindsTheServerGone() {
    ASSERT_TRUE(waitUntil([&] { return server.requestsFor(QStringLiteral("save")).size() == 1; }, 20000));
    ASSERT_TRUE(waitUntil([&] { return shownAlertUnder(controller->window()) != nullptr; }));
    server.stop();
    ASSERT_NO_FATAL_FAILURE(tapInDialog(Tools::getLocalizedString(QStringLiteral("batch_send_next"))));
}

// Three records stored in the outage; the server is back and the check sees it before Retry.
void StoredRecordsRoad::retryInADrain() {
    write(QStringLiteral("save.1"), recordAnswer(false));
    write(QStringLiteral("save.2"), recordAnswer(true));
    startWithGps(reportTimes, textPage(QStringLiteral("GPS taken")));
    ASSERT_TRUE(waitUntil([&] { return !gpsReports().isEmpty(); }, 15000));
    server.stop();
    ASSERT_TRUE(waitUntil([] { return storedRecords().size() >= 2; }, 15000));
    ASSERT_NO_FATAL_FAILURE(storeRecordsToSend(3));
    recordsStartToGo(quantitiesFrom(1, 3));
    ASSERT_TRUE(server.restart());
    ASSERT_NO_FATAL_FAILURE(sendNextFindsTheServerGone());
    ASSERT_TRUE(waitUntil([&] {
        AlertPanel* dialog = shownAlertUnder(controller->window());
        return dialog && dialog->actionTitles().contains(cannotConnect());
    }));
    ASSERT_NO_FATAL_FAILURE(serverBack());
    ASSERT_NO_FATAL_FAILURE(tapInDialog(cannotConnect()));
    ASSERT_NO_FATAL_FAILURE(sendNextUntilNoneIsLeft());
}

// Automatic batch mode off and the batch button shown. The server goes: a Save fails and "Batch"
// stores it, and a second entry is stored on the stored form. Back, the server takes the first; the
// second goes once the server is back again, and its dialog's "OK" lets the reports follow.
void StoredRecordsRoad::batchOnAFailedDrain() {
    RWFile* config = RWFile::getInstance();
    config->writePropertiesToFile(QStringLiteral("autoBatch"), QStringLiteral("0"));
    config->writePropertiesToFile(QStringLiteral("isShowBatchBt"), QStringLiteral("1"));
    write(QStringLiteral("save.1"), recordAnswer(false));
    write(QStringLiteral("save.2"), recordAnswer(true));
    storeOfflinePage(quantityForm(QStringLiteral("Offline"), QStringLiteral("save")));
    startTerminalWithGps(reportTimes, textPage(QStringLiteral("GPS taken")),
                         quantityForm(QStringLiteral("Online"), QStringLiteral("save")));
    ASSERT_TRUE(shows(QStringLiteral("Online")));
    ASSERT_TRUE(waitUntil([&] { return !gpsReports().isEmpty(); }, 15000));
    server.stop();
    ASSERT_TRUE(waitUntil([] { return !Globe::getInstall()->isOnLine && idle(); }));
    ASSERT_NO_FATAL_FAILURE(typeQuantity(QStringLiteral("7")));
    tapSave();
    ASSERT_NO_FATAL_FAILURE(tapInDialog(QStringLiteral("Batch")));
    ASSERT_TRUE(shows(QStringLiteral("Offline")));
    ASSERT_NO_FATAL_FAILURE(typeQuantity(QStringLiteral("8")));
    tapSave();
    ASSERT_TRUE(waitUntil([] { return batchRecords().size() == 2; }));
    ASSERT_TRUE(waitUntil([] { return storedRecords().size() >= 2; }, 15000));
    recordsStartToGo({QStringLiteral("7"), QStringLiteral("8")});
    ASSERT_TRUE(server.restart());
    ASSERT_NO_FATAL_FAILURE(sendNextFindsTheServerGone());
    ASSERT_NO_FATAL_FAILURE(tapInDialog(QStringLiteral("Batch")));
    EXPECT_EQ(batchRecords().size(), 1) << "the record in flight is stored once";
    ASSERT_NO_FATAL_FAILURE(serverBack());
    ASSERT_NO_FATAL_FAILURE(sendNextUntilNoneIsLeft());
    ASSERT_NO_FATAL_FAILURE(tapInDialog(QStringLiteral("OK")));
}

void StoredRecordsRoad::leaveAFailedDrainForTheStoredForm() {
    write(QStringLiteral("save"), recordAnswer(false));
    storeOfflinePage(quantityForm(QStringLiteral("Offline"), QStringLiteral("save")));
    startWithGps(reportTimes, textPage(QStringLiteral("GPS taken")));
    ASSERT_TRUE(waitUntil([&] { return !gpsReports().isEmpty(); }, 15000));
    server.stop();
    ASSERT_TRUE(waitUntil([] { return storedRecords().size() >= 2; }, 15000));
    ASSERT_NO_FATAL_FAILURE(storeRecordsToSend(3));
    recordsStartToGo({QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("3"), QStringLiteral("9")});
    ASSERT_TRUE(server.restart());
    ASSERT_NO_FATAL_FAILURE(sendNextFindsTheServerGone());
    ASSERT_NO_FATAL_FAILURE(tapInDialog(QStringLiteral("Batch")));
    ASSERT_TRUE(shows(QStringLiteral("Offline")));
    ASSERT_NO_FATAL_FAILURE(typeQuantity(QStringLiteral("9")));
    tapSave();
    ASSERT_TRUE(waitUntil([] { return batchRecords().size() == 3; }));
    ASSERT_NO_FATAL_FAILURE(serverBack());
    ASSERT_NO_FATAL_FAILURE(sendNextUntilNoneIsLeft());
    ASSERT_NO_FATAL_FAILURE(tapInDialog(QStringLiteral("OK")));
}

// "Batch" leaves the batch sending screen for the stored form; a Save on it follows the records.
void StoredRecordsRoad::batchAtStart(bool byThemselves) {
    write(QStringLiteral("save"), recordAnswer(byThemselves));
    storeOfflinePage(quantityForm(QStringLiteral("Offline"), QStringLiteral("save")));
    storeRecords({storedFirst, storedSecond});
    ASSERT_NO_FATAL_FAILURE(storeRecordsToSend(3));
    startTerminalWithGps(reportTimes, textPage(QStringLiteral("GPS taken")));
    recordsStartToGo({QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("3"), QStringLiteral("9")});
    ASSERT_NO_FATAL_FAILURE(tapOnBatchScreen(BatchSendDataViewController::batchTag));
    ASSERT_TRUE(shows(QStringLiteral("Offline")));
    ASSERT_NO_FATAL_FAILURE(typeQuantity(QStringLiteral("9")));
    tapSave();
    if (!byThemselves) {
        ASSERT_NO_FATAL_FAILURE(sendNextUntilNoneIsLeft());
        ASSERT_NO_FATAL_FAILURE(tapInDialog(QStringLiteral("OK")));
    }
    ASSERT_TRUE(waitUntil([] { return !QFile::exists(batchFilePath()); }, 20000));
}

// The server refuses the second record with "Stock locked" and takes it the next time.
void StoredRecordsRoad::closeOnARefusal(bool throughSettings) {
    XMLEntity header;
    header.bitmap = 1;
    write(QStringLiteral("save.1"), recordAnswer(true));
    write(QStringLiteral("save.2"), PageStreamBuilder().header(header).message("Stock locked").data());
    write(QStringLiteral("save.3"), recordAnswer(true));
    startWithGps(reportTimes, textPage(QStringLiteral("GPS taken")));
    ASSERT_TRUE(waitUntil([&] { return !gpsReports().isEmpty(); }, 15000));

    server.stop();
    ASSERT_TRUE(waitUntil([] { return storedRecords().size() >= 2; }, 15000));
    ASSERT_NO_FATAL_FAILURE(storeRecordsToSend(3));
    recordsStartToGo({QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("2"), QStringLiteral("3")});
    ASSERT_TRUE(server.restart());
    if (throughSettings) {
        ASSERT_NO_FATAL_FAILURE(tapInDialog(Tools::getLocalizedString(QStringLiteral("cant_set"))));
        BaseNavigationController* navigation = delegate.navi();
        ASSERT_TRUE(waitUntil([&] { return navigation->topViewController() != controller; }));
        QWidget* back = navigation->navigationBar()->leftButton();
        QTest::mouseClick(back, Qt::LeftButton, {}, back->rect().center());
        ASSERT_TRUE(waitUntil([&] { return navigation->topViewController() == controller; }));
    } else {
        ASSERT_NO_FATAL_FAILURE(tapInDialog(Tools::getLocalizedString(QStringLiteral("close"))));
    }
    ASSERT_TRUE(waitUntil([] { return !QFile::exists(batchFilePath()); }, 20000));
}

void StoredRecordsRoad::retryOnTheBatchScreenWhileTheServerHangs() {
    XMLEntity header;
    header.bitmap = 1;
    write(QStringLiteral("save.1"), PageStreamBuilder().header(header).message("Stock locked").data());
    write(QStringLiteral("save.2"), recordAnswer(false));
    storeRecords({storedFirst, storedSecond});
    ASSERT_NO_FATAL_FAILURE(storeRecordsToSend(3));
    startTerminalWithGps(reportTimes, textPage(QStringLiteral("GPS taken")));
    ASSERT_TRUE(
        waitUntil([&] { return offeredOnBatchScreen(BatchSendDataViewController::startTag) != nullptr; }));
    recordsStartToGo({QStringLiteral("1"), QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("3")});
    ASSERT_NO_FATAL_FAILURE(tapOnBatchScreen(BatchSendDataViewController::startTag));
    ASSERT_TRUE(
        waitUntil([&] { return offeredOnBatchScreen(BatchSendDataViewController::endTag) != nullptr; }));
    // The operator reads the refusal for longer than the screen's progress pause, and the server's
    // hang outlasts it too.
    const int pause = 2 * BatchSendDataViewController::progressPauseMs;
    QTest::qWait(pause);
    server.pause();
    ASSERT_NO_FATAL_FAILURE(tapOnBatchScreen(BatchSendDataViewController::endTag));
    QTest::qWait(pause);
    server.resume();
    for (int record = 2; record <= 3; ++record) {
        ASSERT_TRUE(waitUntil([&] { return server.requestsFor(QStringLiteral("save")).size() == record; }));
        ASSERT_NO_FATAL_FAILURE(tapOnBatchScreen(BatchSendDataViewController::sendNextTag));
    }
    ASSERT_TRUE(waitUntil([] { return !QFile::exists(batchFilePath()); }, 20000));
    ASSERT_NO_FATAL_FAILURE(tapOnBatchScreen(BatchSendDataViewController::endTag));
    EXPECT_TRUE(shows(QStringLiteral("Saved")));
}

// The records went once each, in order, with no report among them; then the reports stored before
// them, oldest first, each once, and at last one made after the records were out.
void StoredRecordsRoad::expectRecordsThenReports() {
    const QString recordsOut = QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMddHHmmss"));
    const auto reportsAfterRecords = [&] {
        QStringList reports;
        for (const QJsonObject& request : server.requests().mid(before_ + quantities_.size()))
            if (request["page"] == QLatin1String("gps.do"))
                reports << recordOf(request);
        return reports;
    };
    ASSERT_TRUE(waitUntil(
        [&] {
            const QStringList reports = reportsAfterRecords();
            return reports.size() > storedBefore_.size() && reports.last().left(14) > recordsOut;
        },
        20000))
        << "after the records: " << reportsAfterRecords().join(' ').toStdString()
        << "\nstored: " << gpsData().toStdString();

    QStringList pages;
    for (const QJsonObject& request : server.requests().mid(before_))
        pages << request["page"].toString();
    const qsizetype count = quantities_.size();
    ASSERT_EQ(pages.mid(0, count), QStringList(count, QStringLiteral("save")))
        << pages.join(' ').toStdString();
    const QList<QJsonObject> records = server.requests().mid(before_, count);
    for (qsizetype i = 0; i < count; ++i)
        EXPECT_EQ(records[i]["keys"].toObject()["qty"].toString(), quantities_[i]);
    EXPECT_EQ(pages.count(QStringLiteral("save")), count);

    const QStringList reports = reportsAfterRecords();
    EXPECT_EQ(reports.mid(0, storedBefore_.size()), storedBefore_)
        << reports.join(' ').toStdString() << "\nstored before: " << storedBefore_.join(' ').toStdString();
    EXPECT_EQ(QSet<QString>(reports.begin(), reports.end()).size(), reports.size())
        << "each report goes once: " << reports.join(' ').toStdString();
    QStringList stamps;
    for (const QString& report : reports)
        stamps << report.left(14);
    EXPECT_TRUE(std::is_sorted(stamps.begin(), stamps.end())) << reports.join(' ').toStdString();
    EXPECT_FALSE(Globe::getInstall()->isShowCacheDialog);
    EXPECT_FALSE(Globe::getInstall()->isCacheDialog);
}

TEST_P(StoredRecordsRoad, TheStoredReportsFollowTheRecordsAndTheLiveOnesThem) {
    switch (GetParam()) {
    case Road::ByThemselves:
        ASSERT_NO_FATAL_FAILURE(afterAnOutage(false));
        break;
    case Road::SendNext:
        ASSERT_NO_FATAL_FAILURE(afterAnOutage(true));
        break;
    case Road::BatchScreen:
        ASSERT_NO_FATAL_FAILURE(fromTheBatchScreen(false));
        break;
    case Road::AfterRestart:
        ASSERT_NO_FATAL_FAILURE(fromTheBatchScreen(true));
        break;
    case Road::FailedOnlineCommit:
        ASSERT_NO_FATAL_FAILURE(afterACommitWhileTheServerGoes(false));
        break;
    case Road::CommitAfterAFailedReport:
        ASSERT_NO_FATAL_FAILURE(afterACommitWhileTheServerGoes(true));
        break;
    case Road::StartOffline:
        ASSERT_NO_FATAL_FAILURE(afterAnOfflineStart());
        break;
    case Road::RetryAfterAFailedSend:
        ASSERT_NO_FATAL_FAILURE(retryAfterAFailedSend());
        break;
    case Road::SendAsTheCheckFindsTheServer:
        ASSERT_NO_FATAL_FAILURE(sendAsTheCheckFindsTheServer());
        break;
    case Road::RetryInADrain:
        ASSERT_NO_FATAL_FAILURE(retryInADrain());
        break;
    case Road::BatchOnAFailedDrain:
        ASSERT_NO_FATAL_FAILURE(batchOnAFailedDrain());
        break;
    case Road::LeaveAFailedDrainForTheStoredForm:
        ASSERT_NO_FATAL_FAILURE(leaveAFailedDrainForTheStoredForm());
        break;
    case Road::BatchAtStart:
        ASSERT_NO_FATAL_FAILURE(batchAtStart(true));
        break;
    case Road::BatchAtStartAskingForNext:
        ASSERT_NO_FATAL_FAILURE(batchAtStart(false));
        break;
    case Road::CloseOnARefusal:
        ASSERT_NO_FATAL_FAILURE(closeOnARefusal(false));
        break;
    case Road::SettingsAndBackOnARefusal:
        ASSERT_NO_FATAL_FAILURE(closeOnARefusal(true));
        break;
    case Road::RetryOnTheBatchScreenWhileTheServerHangs:
        ASSERT_NO_FATAL_FAILURE(retryOnTheBatchScreenWhileTheServerHangs());
        break;
    }
    expectRecordsThenReports();
}

INSTANTIATE_TEST_SUITE_P(
    Roads, StoredRecordsRoad,
    ::testing::Values(Road::ByThemselves, Road::SendNext, Road::BatchScreen, Road::AfterRestart,
                      Road::FailedOnlineCommit, Road::CommitAfterAFailedReport, Road::StartOffline,
                      Road::RetryAfterAFailedSend, Road::SendAsTheCheckFindsTheServer, Road::RetryInADrain,
                      Road::BatchOnAFailedDrain, Road::LeaveAFailedDrainForTheStoredForm, Road::BatchAtStart,
                      Road::BatchAtStartAskingForNext, Road::CloseOnARefusal, Road::SettingsAndBackOnARefusal,
                      Road::RetryOnTheBatchScreenWhileTheServerHangs),
    [](const ::testing::TestParamInfo<Road>& road) { return nameOf(road.param); });

// The terminal was closed with three records and three reports stored; the server takes 2 s over
// each answer. "Send" on the batch sending screen sends the records by themselves, and the reports
// follow while "OK" shows. "OK" tapped while a report waits for its answer leaves the last record's
// answer on the screen, and each report reaches the server once.
TEST_F(GpsSending, OkWhileTheStoredReportsGoKeepsTheLastRecordsPageAndSendsEachReportOnce) {
    const QString storedThird =
        QStringLiteral("20260101080200:005.0000000000000,20260101080200:006.0000000000000,005.00,006.00,100");
    write(QStringLiteral("save"), recordAnswer(true));
    storeRecords({storedFirst, storedSecond, storedThird});
    ASSERT_NO_FATAL_FAILURE(storeRecordsToSend(3));
    startTerminalWithGps(QStringLiteral("3600:3600"), textPage(QStringLiteral("GPS taken")),
                         textPage(QStringLiteral("Start")),
                         {QStringLiteral("--delay"), QStringLiteral("2000")});
    ASSERT_NO_FATAL_FAILURE(tapOnBatchScreen(BatchSendDataViewController::startTag));

    const Globe* globe = Globe::getInstall();
    ASSERT_TRUE(waitUntil(
        [&] {
            return offeredOnBatchScreen(BatchSendDataViewController::endTag) && !gpsReports().isEmpty() &&
                   globe->isSendGPS && globe->isCommit;
        },
        30000))
        << "a stored report waits for its answer while OK shows";
    ASSERT_NO_FATAL_FAILURE(tapOnBatchScreen(BatchSendDataViewController::endTag));

    bool reportAnswerShown = false;
    ASSERT_TRUE(waitUntil(
        [&] {
            const auto texts = controller->controls().allTexts;
            reportAnswerShown |= !texts.isEmpty() && texts.first() && texts.first()->text() == "GPS taken";
            return gpsData().isEmpty() && idle();
        },
        30000))
        << gpsData().toStdString();
    EXPECT_FALSE(reportAnswerShown) << "a report's answer replaced the page";
    EXPECT_TRUE(shows(QStringLiteral("Saved")));
    QStringList sent;
    for (const QJsonObject& report : gpsReports())
        sent << recordOf(report);
    for (const QString& stored : {storedFirst, storedSecond, storedThird})
        EXPECT_EQ(sent.count(stored), 1) << sent.join(' ').toStdString();
    EXPECT_EQ(server.requestsFor(QStringLiteral("save")).size(), 3);
}

// A form with a quantity, its last input, a Send of kind 6 asking for "received", a jump to
// "photos" and a button of kind 18 storing "menu" and "stock"; the server answers the form's
// requests with the form again. With a cache name it is a page to store.
QByteArray formPage(const QString& cacheName = {}) {
    XMLEntity header;
    header.bitmap = 1;
    header.cache = cacheName;
    TextEntity text;
    text.value = QStringLiteral("Form");
    text.point_x = 1;
    text.point_y = 1;
    text.size = 1;
    return PageStreamBuilder()
        .header(header)
        .add(text)
        .add(scanPageInput(QStringLiteral("qty"), 3, 3, QString::number(1 << 13)))
        .add(pageButton(QStringLiteral("Send"), 6, QStringLiteral("received"), 6))
        .add(pageButton(QStringLiteral("Photos"), 1, QStringLiteral("photos"), 9))
        .add(pageButton(QStringLiteral("Store"), 18, QStringLiteral("menu;stock"), 12))
        .data();
}

QString overlayText() {
    const QWidget* overlay = Globe::getInstall()->mProgress.get();
    const QList<QLabel*> labels = overlay ? overlay->findChildren<QLabel*>() : QList<QLabel*>();
    return labels.isEmpty() || !overlay->isVisible() ? QString() : labels.first()->text();
}

// With a server that takes its time, what the operator hands in while a GPS report waits for its
// answer shows "Waiting..." and reaches the server once, after the report; a cache run stores its
// pages and says so. A press while the page's own request is in flight is not taken.
TEST_F(GpsSending, WhatIsHandedInBehindASlowReportGoesOnceAfterIt) {
    write(QStringLiteral("received"), formPage());
    write(QStringLiteral("photos"), formPage());
    write(QStringLiteral("menu"), formPage(QStringLiteral("MENU")));
    write(QStringLiteral("stock"), formPage(QStringLiteral("STOCK")));
    startTerminalWithGps(QStringLiteral("3600:3600"), textPage(QStringLiteral("GPS taken")), formPage(),
                         {QStringLiteral("--delay"), QStringLiteral("1500")});
    ASSERT_TRUE(shows(QStringLiteral("Form")));

    const auto pressSend = [this] {
        QWidget* send = controller->controls().allButtons.value(0);
        QTest::mouseClick(send, Qt::LeftButton, {}, send->rect().center());
    };
    const auto pressPhotos = [this] {
        QWidget* photos = controller->controls().allButtons.value(1);
        QTest::mouseClick(photos, Qt::LeftButton, {}, photos->rect().center());
    };
    const auto returnOnTheLastInput = [this] {
        auto* qty = qobject_cast<Input*>(controller->controls().allInputs.constLast().data());
        QWidget* editor = qty ? &InputControl::of(qty)->editor() : nullptr;
        ASSERT_TRUE(editor);
        QTest::mouseClick(editor, Qt::LeftButton, {}, editor->rect().center());
        QTest::keyClicks(editor, QStringLiteral("7"));
        QTest::keyClick(editor, Qt::Key_Return);
    };
    QTemporaryDir pictures;
    ASSERT_TRUE(
        BarcodePictures::qr(QStringLiteral("LOT-42")).save(pictures.filePath(QStringLiteral("qr.png"))));
    CameraFrameSource::usePictureFolder(pictures.path());
    const auto noPictures = qScopeGuard([] { CameraFrameSource::usePictureFolder(QString()); });
    const auto cameraScan = [this] { controller->jsOpenScanCarema(); };
    const auto pressStore = [this] {
        QWidget* store = controller->controls().allButtons.value(2);
        QTest::mouseClick(store, Qt::LeftButton, {}, store->rect().center());
    };
    struct Case {
        const char* name;
        std::function<void()> handIn;
        QStringList asked;
    };
    for (const Case& c : {Case{"the Send button", pressSend, {"gps.do", "received"}},
                          Case{"the jump button", pressPhotos, {"gps.do", "photos"}},
                          Case{"the Return on the last input", returnOnTheLastInput, {"gps.do", "received"}},
                          Case{"a camera scan into the last input", cameraScan, {"gps.do", "received"}},
                          Case{"the cache run", pressStore, {"gps.do", "menu", "stock"}}}) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(waitUntil(idle));
        const qsizetype before = server.requests().size();
        GPSModel::getInstall()->sendGps();
        ASSERT_TRUE(Globe::getInstall()->isSendGPS && Globe::getInstall()->isCommit);
        c.handIn();
        EXPECT_TRUE(waitUntil([] { return overlayText() == QLatin1String("Waiting..."); }));
        EXPECT_TRUE(Globe::getInstall()->isSendGPS) << "handed in within the report's round trip";
        ASSERT_TRUE(
            waitUntil([&] { return server.requests().size() >= before + c.asked.size() && idle(); }, 15000));
        waitAndSeeNothing(500);
        QStringList asked;
        for (const QJsonObject& request : server.requests().mid(before))
            asked << request["page"].toString();
        EXPECT_EQ(asked, c.asked);
    }
    const QString stored = Tools::getLocalizedString(QStringLiteral("cache_page_success"));
    AlertPanel* told = nullptr;
    EXPECT_TRUE(waitUntil(
        [&] { return (told = shownAlertUnder(controller->window())) && told->message() == stored; }));
    for (const char* page : {"/menu.zqk", "/stock.zqk"})
        EXPECT_TRUE(QFile::exists(DataRoot::documentsFolder(QStringLiteral("Batchs")) + QLatin1String(page)))
            << page;
    EXPECT_FALSE(Globe::getInstall()->isCacheRequest);
    if (told)
        pressAlertAction(told, QStringLiteral("OK"));

    ASSERT_TRUE(waitUntil(idle));
    const qsizetype before = server.requests().size();
    pressSend();
    ASSERT_TRUE(Globe::getInstall()->isCommit);
    pressPhotos();
    ASSERT_TRUE(waitUntil([&] { return server.requests().size() > before && idle(); }, 15000));
    waitAndSeeNothing(2000);
    ASSERT_EQ(server.requests().size(), before + 1);
    EXPECT_EQ(server.requests().last()["page"].toString(), QStringLiteral("received"));
}

// The records of the GPS reports the server received from its request at that index on.
QStringList recordsReportedSince(const PageServerProcess& server, qsizetype from) {
    QStringList records;
    for (const QJsonObject& request : server.requests().mid(from))
        if (request.value("page").toString() == QLatin1String("gps.do"))
            records << recordOf(request);
    return records;
}

// The server reads every request and answers none. A press made while a report waits for its
// answer goes once the report has timed out, and ends in the dialog of its own time-out. The report
// that timed out stays ahead of the one made while it was out, and once the server answers again
// both go, in that order.
TEST_F(GpsSending, WhatWaitsBehindAReportThatTimesOutGoesAndTheReportGoesAgainInItsPlace) {
    RWFile* config = RWFile::getInstance();
    config->copyFile();
    config->writePropertiesToFile(QStringLiteral("upload_timeout_default"), QStringLiteral("3"));
    config->writePropertiesToFile(QStringLiteral("ConnectRetry_count"), QStringLiteral("0"));
    write(QStringLiteral("photos"), formPage());
    startTerminalWithGps(QStringLiteral("3600:3600"), textPage(QStringLiteral("GPS taken")), formPage());
    ASSERT_TRUE(shows(QStringLiteral("Form")));
    ASSERT_TRUE(waitUntil(idle));
    server.stop();
    ASSERT_TRUE(server.restart({QStringLiteral("--no-answer")}));
    const qsizetype silent = server.requests().size();

    const Globe* globe = Globe::getInstall();
    GPSModel::getInstall()->sendGps();
    const QString timedOut = globe->gpsFmtData;
    ASSERT_TRUE(globe->isSendGPS && globe->isCommit);
    QWidget* photos = controller->controls().allButtons.value(1);
    QTest::mouseClick(photos, Qt::LeftButton, {}, photos->rect().center());
    EXPECT_TRUE(waitUntil([] { return overlayText() == QLatin1String("Waiting..."); }));
    ASSERT_TRUE(waitUntil([&] {
        return QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMddHHmmss")) != timedOut.left(14);
    }));
    GPSModel::getInstall()->sendGps();
    const QString madeMeanwhile = globe->gpsFmtData;
    ASSERT_TRUE(globe->isSendGPS) << "made while the first report is out";
    ASSERT_TRUE(waitUntil([&] { return storedRecords().size() == 2; })) << gpsData().toStdString();
    EXPECT_EQ(storedRecords(), (QStringList{timedOut, madeMeanwhile}));

    AlertPanel* dialog = nullptr;
    ASSERT_TRUE(waitUntil([&] { return (dialog = shownAlertUnder(controller->window())) != nullptr; }, 20000))
        << "the press behind the report ends in neither its request nor its dialog";
    EXPECT_EQ(dialog->message(), QStringLiteral("ErrorCode:0003"));
    QStringList asked;
    for (const QJsonObject& request : server.requests().mid(silent))
        asked << request["page"].toString();
    EXPECT_EQ(asked, (QStringList{"gps.do", "photos"}));

    server.stop();
    ASSERT_TRUE(server.restart(QStringList()));
    const qsizetype answering = server.requests().size();
    pressAlertAction(dialog, Tools::getLocalizedString(QStringLiteral("cant_retry")));
    ASSERT_TRUE(waitUntil([&] { return server.requests().size() > answering && idle(); }));
    EXPECT_TRUE(shows(QStringLiteral("Form")));
    GPSModel::getInstall()->sendGps();
    const QString madeAfter = globe->gpsFmtData;
    ASSERT_TRUE(waitUntil([&] { return gpsData().isEmpty() && idle(); }, 15000)) << gpsData().toStdString();
    EXPECT_EQ(recordsReportedSince(server, answering), (QStringList{timedOut, madeMeanwhile, madeAfter}));
}

// While the alert that the server settings changed shows, reports wait: none goes to the server it
// names before its button is tapped, and afterwards they go there, oldest first.
TEST_F(GpsSending, ReportsWaitForTheButtonOfTheChangedServerAlert) {
    QTemporaryDir otherPages;
    ASSERT_TRUE(otherPages.isValid());
    for (const auto& [name, page] : {std::pair{"index", textPage(QStringLiteral("Server B"))},
                                     std::pair{"gps.do", textPage(QStringLiteral("GPS taken"))}}) {
        QFile file(otherPages.filePath(QLatin1String(name)));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(page);
    }
    PageServerProcess other;
    ASSERT_TRUE(other.start(otherPages.path()));
    XMLEntity header;
    header.bitmap = 1;
    const QByteArray settingsPage = PageStreamBuilder()
                                        .header(header)
                                        .add(pageButton(QStringLiteral("Settings"), 97, QString(), 3))
                                        .data();
    startTerminalWithGps(QStringLiteral("3600:3600"), textPage(QStringLiteral("GPS taken")), settingsPage);
    ASSERT_TRUE(waitUntil([&] { return controller->controls().allButtons.size() == 1 && idle(); }));
    QWidget* settings = controller->controls().allButtons.first();
    QTest::mouseClick(settings, Qt::LeftButton, {}, settings->rect().center());
    ASSERT_TRUE(waitUntil([&] { return delegate.navi()->topViewController() != controller; }));
    RWFile::getInstance()->writePropertiesToFile(QStringLiteral("TarvoServer_port"),
                                                 QString::number(other.port()));
    QWidget* back = delegate.navi()->navigationBar()->leftButton();
    QTest::mouseClick(back, Qt::LeftButton, {}, back->rect().center());
    AlertPanel* alert = nullptr;
    ASSERT_TRUE(waitUntil([&] { return (alert = shownAlertUnder(controller->window())) != nullptr; }));
    ASSERT_EQ(alert->title(), Tools::getLocalizedString(QStringLiteral("setting_changed_alert_title")));

    GPSModel::getInstall()->sendGps();
    const QString madeWhileAsked = Globe::getInstall()->gpsFmtData;
    ASSERT_TRUE(waitUntil([&] { return idle() && (!gpsData().isEmpty() || !other.requests().isEmpty()); }));
    EXPECT_TRUE(other.requests().isEmpty()) << other.requests().first()["page"].toString().toStdString();
    EXPECT_EQ(storedRecords(), QStringList{madeWhileAsked});

    pressAlertAction(alert, Tools::getLocalizedString(QStringLiteral("setting_changed_alert_btn")));
    ASSERT_TRUE(waitUntil([&] { return shows(QStringLiteral("Server B")) && idle(); }));
    GPSModel::getInstall()->sendGps();
    const QString madeAfter = Globe::getInstall()->gpsFmtData;
    ASSERT_TRUE(waitUntil([&] { return gpsData().isEmpty() && idle(); }, 15000)) << gpsData().toStdString();
    EXPECT_EQ(recordsReportedSince(other, 0), (QStringList{madeWhileAsked, madeAfter}));
}

// A page whose "More" button opens its sub-page, with a file to download when asked.
QByteArray subPageMenu(bool withDownload) {
    XMLEntity header;
    header.bitmap = 1;
    SubXmlEntity more;
    more.name = QStringLiteral("MORE");
    more.dialog = 2;
    more.bitmap = 1;
    more.width = 16;
    more.height = 8;
    TextEntity inside;
    inside.value = QStringLiteral("Inside");
    inside.point_x = 1;
    inside.point_y = 1;
    inside.size = 1;
    PageStreamBuilder page;
    page.header(header).add(pageButton(QStringLiteral("More"), 1, QStringLiteral("MORE"), 2));
    if (withDownload) {
        FileEntity list;
        list.type = 1;
        list.cache = 2;
        list.fileName = QStringLiteral("list.csv");
        list.fileSrc = QStringLiteral("list.csv");
        page.add(list);
    }
    return page.add(more).add(inside).add(pageButton(QStringLiteral("Close"), 31, QString(), 5)).data();
}

// What goes out in the background, a GPS report or the page's own download, leaves the page's
// sub-pages to its buttons: "More" opens its pop-up and asks the server nothing.
TEST_F(GpsSending, ARequestInTheBackgroundLeavesThePagesSubPagesToItsButtons) {
    startWithGps(QStringLiteral("3600:3600"), textPage(QStringLiteral("GPS taken")));
    write(QStringLiteral("list.csv"), "code,qty\nA1,3\n");
    struct Case {
        const char* name;
        bool withDownload;
    };
    for (const Case& c : {Case{"after a GPS report", false}, Case{"after the page's download", true}}) {
        SCOPED_TRACE(c.name);
        write(QStringLiteral("menu"), subPageMenu(c.withDownload));
        ASSERT_TRUE(waitUntil(idle));
        TCPSocketClient* client = TCPSocketClient::getInstall();
        client->sendDataToServer(client->setURL(QStringLiteral("menu")));
        ASSERT_TRUE(waitUntil([&] {
            return idle() && !controller->controls().allButtons.isEmpty() &&
                   (!c.withDownload || QFile::exists(DataRoot::documentsFolder(QStringLiteral("Download")) +
                                                     QStringLiteral("/list.csv")));
        }));
        if (!c.withDownload) {
            const qsizetype reports = gpsReports().size();
            GPSModel::getInstall()->sendGps();
            ASSERT_TRUE(waitUntil([&] { return gpsReports().size() > reports && idle(); }));
        }
        const qsizetype asked = server.requests().size();
        Button* more = controller->controls().allButtons.first();
        ASSERT_TRUE(more);
        ASSERT_EQ(more->text(), QStringLiteral("More"));
        more->click();
        EXPECT_TRUE(controller->mPopup);
        EXPECT_TRUE(waitUntil(idle));
        EXPECT_EQ(server.requests().size(), asked)
            << server.requests().last()["page"].toString().toStdString();
    }
}

} // namespace
