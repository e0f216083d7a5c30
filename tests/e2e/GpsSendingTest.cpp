#include "BarcodePictures.h"
#include "BatchFileFixture.h"
#include "NmeaLog.h"
#include "PageStreamBuilder.h"
#include "ServedTerminal.h"
#include "ShownAlert.h"

#include "controls/AlertPanel.h"
#include "controls/Button.h"
#include "controls/GroupedTable.h"
#include "controls/Input.h"
#include "controls/InputControl.h"
#include "controls/Text.h"
#include "core/DataRoot.h"
#include "core/Globe.h"
#include "core/Tools.h"
#include "devices/GPSModel.h"
#include "pagelink/TCPSocketClient.h"
#include "pagerunner/BatchSendDataViewController.h"
#include "pagerunner/ViewController.h"
#include "platform/CameraFrameSource.h"

#include <QDir>
#include <QLabel>
#include <QPushButton>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QTest>

#include <gtest/gtest.h>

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

    void recordsThenReports(bool secondAsksForTheNext);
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
    EXPECT_TRUE(waitUntil(
        [&] {
            for (AlertPanel* alert : controller->window()->findChildren<AlertPanel*>())
                if (alert->isVisible() && alert->title() == cannot)
                    return true;
            return false;
        },
        5000));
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

QString batchFilePath() {
    return DataRoot::documentsFolder(QStringLiteral("Batchs")) + QStringLiteral("/batch.rst");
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

// While the server was gone, reports were stored and ten records with them. Back, the server answers
// records with a page whose kind-17 button sends the next; asked, it answers the second record
// without one, so that "Send next" sends the third. Every record arrives once, in order, with no
// report among them; then the stored reports go, oldest first, and the live ones after them.
void GpsSending::recordsThenReports(bool secondAsksForTheNext) {
    write(QStringLiteral("save.1"), recordAnswer(true));
    write(QStringLiteral("save.2"), recordAnswer(!secondAsksForTheNext));
    write(QStringLiteral("save.3"), recordAnswer(true));
    RWFile* config = RWFile::getInstance();
    config->copyFile();
    config->writePropertiesToFile(QStringLiteral("network_check"), QStringLiteral("1"));
    config->writePropertiesToFile(QStringLiteral("check_network_time"), QStringLiteral("1"));
    startWithGps(QStringLiteral("1:1"), textPage(QStringLiteral("GPS taken")));
    ASSERT_TRUE(waitUntil([&] { return !gpsReports().isEmpty(); }, 15000));

    server.stop();
    ASSERT_TRUE(waitUntil([] { return storedRecords().size() >= 3; }, 15000));
    ASSERT_NO_FATAL_FAILURE(storeRecordsToSend(10));
    const qsizetype before = server.requests().size();
    ASSERT_TRUE(server.restart());
    if (secondAsksForTheNext) {
        AlertPanel* dialog = nullptr;
        const QString sendNext = Tools::getLocalizedString(QStringLiteral("batch_send_next"));
        ASSERT_TRUE(waitUntil(
            [&] {
                dialog = shownAlertUnder(controller->window());
                return dialog && dialog->actionTitles().contains(sendNext);
            },
            20000));
        for (QPushButton* action : dialog->findChildren<QPushButton*>())
            if (action->text() == sendNext)
                QTest::mouseClick(action, Qt::LeftButton, {}, action->rect().center());
    }
    ASSERT_TRUE(waitUntil([] { return !QFile::exists(batchFilePath()); }, 40000));
    const QStringList stored = storedRecords();
    const auto sentSince = [&] { return server.requests().mid(before); };
    ASSERT_TRUE(waitUntil(
        [&] {
            const QList<QJsonObject> sent = sentSince();
            return std::count_if(sent.begin(), sent.end(), [](const QJsonObject& request) {
                       return request["page"] == QLatin1String("gps.do");
                   }) >= stored.size() + 2;
        },
        20000))
        << gpsData().toStdString();

    const QList<QJsonObject> sent = sentSince();
    QStringList pages;
    for (const QJsonObject& request : sent)
        pages << request["page"].toString();
    ASSERT_EQ(pages.mid(0, 10), QStringList(10, QStringLiteral("save"))) << pages.join(' ').toStdString();
    for (int i = 0; i < 10; ++i)
        EXPECT_EQ(sent[i]["keys"].toObject()["qty"].toString(), QString::number(i + 1));
    EXPECT_EQ(pages.count(QStringLiteral("save")), 10);
    QStringList reportsAfter;
    for (const QJsonObject& report : sent.mid(10))
        reportsAfter << recordOf(report);
    EXPECT_EQ(reportsAfter.mid(0, stored.size()), stored);
    EXPECT_FALSE(stored.contains(reportsAfter.last())) << "a live report follows the stored ones";
    EXPECT_FALSE(Globe::getInstall()->isShowCacheDialog);
    EXPECT_FALSE(Globe::getInstall()->isCacheDialog);
}

TEST_F(GpsSending, StoredRecordsGoingByThemselvesGoFirstAndTheReportsFollowThem) {
    recordsThenReports(false);
}

TEST_F(GpsSending, AfterSendNextTheStoredRecordsGoFirstAndTheReportsFollowThem) {
    recordsThenReports(true);
}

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
    const auto view = [this](int tag) -> QWidget* {
        auto* screen = qobject_cast<BatchSendDataViewController*>(delegate.navi()->currentWidget());
        QWidget* shown = screen ? GroupedTable::viewWithTag(screen, tag) : nullptr;
        return shown && shown->isVisible() && shown->isEnabled() ? shown : nullptr;
    };
    ASSERT_TRUE(waitUntil([&] { return view(BatchSendDataViewController::startTag) != nullptr; }));
    QWidget* send = view(BatchSendDataViewController::startTag);
    QTest::mouseClick(send, Qt::LeftButton, {}, send->rect().center());

    const Globe* globe = Globe::getInstall();
    ASSERT_TRUE(waitUntil(
        [&] {
            return view(BatchSendDataViewController::endTag) && !gpsReports().isEmpty() && globe->isSendGPS &&
                   globe->isCommit;
        },
        30000))
        << "a stored report waits for its answer while OK shows";
    QWidget* ok = view(BatchSendDataViewController::endTag);
    QTest::mouseClick(ok, Qt::LeftButton, {}, ok->rect().center());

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
        EXPECT_TRUE(waitUntil([] { return overlayText() == QLatin1String("Waiting..."); }, 1000));
        EXPECT_TRUE(Globe::getInstall()->isSendGPS) << "handed in within the report's round trip";
        ASSERT_TRUE(
            waitUntil([&] { return server.requests().size() >= before + c.asked.size() && idle(); }, 15000));
        waitUntil([] { return false; }, 500);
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
    waitUntil([] { return false; }, 2000);
    ASSERT_EQ(server.requests().size(), before + 1);
    EXPECT_EQ(server.requests().last()["page"].toString(), QStringLiteral("received"));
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
