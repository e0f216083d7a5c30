/*
 * Drives the gun service from both ends: the tests call it as an application would and inject
 * connections, trigger pulls and reads at the simulator. What the service told the gun is read
 * from the simulator's state() and calls(), and what it hands on arrives in a recording delegate.
 * Reports travel asynchronously, so a test waits for a condition or calls deliver() before it
 * checks. The settings record lies in Globe and has to be there before the gun connects.
 */
#include "EventWait.h"

#include "controls/AlertPanel.h"
#include "core/Globe.h"
#include "core/NotificationCenter.h"
#include "devices/AsReaderToolService.h"
#include "devices/ReaderSettings.h"
#include "platform/SimulatedAsReaderGun.h"

#include <QApplication>
#include <QThread>

#include <gtest/gtest.h>

// The AsReader gun service over the simulated gun: the settings record it applies when the gun
// connects, the modes it sets, the trigger, the reads it hands on (on the main thread), the
// symbology switching and the library alert.

namespace {

// Keeps the reads in order of arrival. onMainThread starts true and is only ever narrowed, so a
// single call on another thread leaves it false to the end.
class RecordingGunDelegate : public QObject, public AsReaderToolServiceDelegate {
public:
    void RfidreadTag(const QString& tag, float rssi, float, float) override {
        tags.append({tag, rssi});
        onMainThread = onMainThread && QThread::currentThread() == qApp->thread();
    }
    void BarcodeDetectBarcode(quint32 type, const QString&, const QString& barcode) override {
        barcodes.append({type, barcode});
        onMainThread = onMainThread && QThread::currentThread() == qApp->thread();
    }

    QList<QPair<QString, float>> tags;
    QList<QPair<quint32, QString>> barcodes;
    bool onMainThread = true;
};

class AsReaderGunService : public ::testing::Test {
protected:
    // The order counts: the simulator is reset before the service restarts, and the record is
    // cleared before AsrederInstall(), so that no gun or settings of an earlier test are taken
    // over.
    void SetUp() override {
        simulator->reset();
        ProcessInstance<AsReaderToolService>::restart();
        Globe::getInstall()->UF2200Config = QString();
        service()->AsrederInstall();
        service()->setDelegate(&delegate);
    }
    void TearDown() override {
        simulator->reset();
        ProcessInstance<AsReaderToolService>::restart();
    }

    static AsReaderToolService* service() { return AsReaderToolService::getInstance(); }

    void connect(const QString& record = QString()) {
        // The record goes in first, since the service applies it as the gun connects.
        Globe::getInstall()->UF2200Config = record;
        simulator->connectGun();
        ASSERT_TRUE(waitUntil([] { return service()->mReader != nullptr; }));
    }

    // Until the reports sent so far have reached the service and it has handed them on.
    void deliver() {
        // Only events already queued are processed, so the simulator has to be drained first.
        simulator->drain();
        QCoreApplication::processEvents();
    }

    SimulatedAsReaderGun* simulator = SimulatedAsReaderGun::getInstance();
    RecordingGunDelegate delegate;
};

TEST_F(AsReaderGunService, TheConnectionAppliesTheSettingsRecord) {
    struct Case {
        const char* record;
        int gain;
        int q;
        bool list;
        int session;
    };
    // The fields are power, Q, filter list and session. Power is multiplied by 10 and held between
    // 50 and 300: 3 gives 30 and so 50, 40 gives 400 and so 300, 20 gives 200. A power that is no
    // number also ends at 50, a missing Q becomes 4, and session 7 falls back to 0.
    const Case cases[] = {
        {"3,4,1,2", 50, 4, true, 2},
        {"40,9,0,7", 300, 9, false, 0},
        {"x,-2,1", 50, -2, true, 0},
        {"20", 200, 4, false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.record);
        simulator->reset();
        ProcessInstance<AsReaderToolService>::restart();
        service()->AsrederInstall();
        connect(QString::fromLatin1(c.record));
        const SimulatedGunState state = simulator->state();
        EXPECT_EQ(state.powerGain, c.gain);
        EXPECT_EQ(state.qValue, c.q);
        EXPECT_EQ(state.inventorySession, c.session);
        EXPECT_EQ(service()->rfidArray.has_value(), c.list);
    }
}

TEST_F(AsReaderGunService, TheFilterKeepsItsListUntilItIsSwitchedOff) {
    connect(QStringLiteral("20,4,1,0"));
    service()->rfidArray->append(QStringLiteral("e280"));
    ReaderSettings::asReaderRfidConfig();
    // The connection already set the gain once, so the second call shows that the record was
    // applied again; 20 * 10 makes the 200.
    ASSERT_TRUE(
        waitUntil([this] { return simulator->calls().count(QStringLiteral("setPowerGain 200")) == 2; }));
    // Applying the same record again must not empty a list in use. A 0 in the third field removes
    // it.
    EXPECT_EQ(service()->rfidArray, QStringList{QStringLiteral("e280")});

    Globe::getInstall()->UF2200Config = QStringLiteral("20,4,0,0");
    service()->ASRRfidConfig();
    EXPECT_FALSE(service()->rfidArray.has_value());
}

TEST_F(AsReaderGunService, NothingIsAppliedWithoutAGunOrARecord) {
    // Three situations in turn: a record without a gun, a gun without a record, and a record after
    // the gun has gone. The calls are checked once at the end, over the whole list.
    Globe::getInstall()->UF2200Config = QStringLiteral("3,4,1,2");
    service()->ASRRfidConfig();
    connect();
    simulator->disconnectGun();
    ASSERT_TRUE(waitUntil([] { return service()->mReader == nullptr; }));
    Globe::getInstall()->UF2200Config = QStringLiteral("3,4,1,2");
    service()->ASRRfidConfig();
    service()->setScanMode(AsReaderToolService::modeBarcode);
    for (const QString& call : simulator->calls())
        EXPECT_FALSE(call.startsWith(QLatin1String("setPowerGain")) ||
                     call.startsWith(QLatin1String("setScanMode")))
            << call.toStdString();
    EXPECT_FALSE(service()->rfidArray.has_value());
}

TEST_F(AsReaderGunService, TheModeDecidesWhatTheTriggerStarts) {
    struct Case {
        int mode;
        int scanMode;
        bool barcodeMode;
        bool continuous;
        QStringList down;
        QStringList up;
    };
    const Case cases[] = {
        {AsReaderToolService::modeBarcode, 1, true, false, {"startDecode"}, {"stopDecodeAndWait"}},
        {AsReaderToolService::modeRfid, 0, false, true, {"startInventory"}, {"stopInventory"}},
    };
    connect();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mode);
        service()->setScanMode(c.mode);
        const SimulatedGunState state = simulator->state();
        EXPECT_EQ(state.scanMode, c.scanMode);
        EXPECT_EQ(state.barcodeMode, c.barcodeMode);
        EXPECT_EQ(state.keyAction, c.barcodeMode);
        EXPECT_EQ(state.continuousMode, c.continuous);
        // Counting from here separates the calls made by the trigger from those made by
        // setScanMode().
        const qsizetype before = simulator->calls().size();
        ASSERT_FALSE(simulator->trigger(true));
        deliver();
        EXPECT_EQ(simulator->calls().mid(before), c.down);
        ASSERT_FALSE(simulator->trigger(false));
        deliver();
        // Starts one call further on, past the start call of the pull.
        EXPECT_EQ(simulator->calls().mid(before + 1), c.up);
    }
    service()->setScanMode(AsReaderToolService::modeNone);
    const qsizetype before = simulator->calls().size();
    ASSERT_FALSE(simulator->trigger(true));
    deliver();
    EXPECT_EQ(simulator->calls().size(), before)
        << "mode 0 leaves the gun as it was and the trigger inactive";
}

TEST_F(AsReaderGunService, ReadsReachTheDelegateOnTheMainThread) {
    connect();
    service()->setScanMode(AsReaderToolService::modeRfid);
    simulator->trigger(true);
    ASSERT_TRUE(waitUntil([this] { return simulator->state().inventoryRunning; }));
    // The first four characters of a tag are cut off. A text of four characters or fewer leaves
    // nothing, but it is still reported.
    const struct {
        QString tag;
        QString reported;
    } tags[] = {
        {QStringLiteral("3000E2801160600002054D8A3AA1"), QStringLiteral("E2801160600002054D8A3AA1")},
        {QStringLiteral("3000"), QString()},
        {QStringLiteral("30"), QString()},
    };
    for (const auto& t : tags)
        ASSERT_FALSE(simulator->tag(t.tag, -52.5f));
    ASSERT_TRUE(waitUntil([this] { return delegate.tags.size() == 3; }));
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(delegate.tags[i], qMakePair(tags[i].reported, -52.5f));

    service()->setScanMode(AsReaderToolService::modeBarcode);
    simulator->trigger(true);
    ASSERT_TRUE(waitUntil([this] { return simulator->state().decoding; }));
    // The largest quint32 value shows that the type is not narrowed to a signed number on its way.
    ASSERT_FALSE(simulator->barcode(4294967295u, QStringLiteral("4901234567894")));
    ASSERT_TRUE(waitUntil([this] { return delegate.barcodes.size() == 1; }));
    EXPECT_EQ(delegate.barcodes.first(), qMakePair(4294967295u, QStringLiteral("4901234567894")));
    EXPECT_TRUE(delegate.onMainThread);
}

TEST_F(AsReaderGunService, AGoneDelegateIsNotCalled) {
    connect();
    service()->setScanMode(AsReaderToolService::modeRfid);
    simulator->trigger(true);
    ASSERT_TRUE(waitUntil([this] { return simulator->state().inventoryRunning; }));
    {
        // Takes the place of the fixture's delegate and dies at the end of the block, so the tag
        // below arrives with nobody to receive it.
        RecordingGunDelegate shortLived;
        service()->setDelegate(&shortLived);
    }
    ASSERT_FALSE(simulator->tag(QStringLiteral("3000E280"), 0));
    deliver();
    EXPECT_EQ(service()->delegate(), nullptr);
}

TEST_F(AsReaderGunService, SymbologySwitchingFollowsTheMaskBits) {
    connect();
    // 5 is 4 + 1, so two bits of the mask are set; the text after the colon plays no part.
    service()->setBarcodeProperty(QStringLiteral("5:ignored"));
    ASSERT_TRUE(waitUntil([this] { return !simulator->state().barcodeParams.at(109); }));
    const std::map<int, bool> params = simulator->state().barcodeParams;
    // The loop runs over the gun's whole table, so a symbology left on by mistake shows as well.
    for (const auto& [number, enabled] : params) {
        SCOPED_TRACE(number);
        const bool expected = number == 102 || number == 115 || number == 226;
        EXPECT_EQ(enabled, expected);
    }

    // The gun's state is altered without the service, and BarcodeParam() has to switch the
    // symbology on again before it returns.
    simulator->change([](SimulatedGunState& s) { s.barcodeParams[226] = false; });
    service()->BarcodeParam();
    EXPECT_TRUE(simulator->state().barcodeParams.at(226));
}

TEST_F(AsReaderGunService, TheLibraryAlertShowsItsData) {
    auto* window = new QWidget;
    // Globe must know the window before the notification goes out, as the alert is looked for
    // among its children.
    Globe::getInstall()->window = QPointer<QWidget>(window);
    NotificationCenter::defaultCenter().post(
        QStringLiteral("ShowAlert"), {},
        QVariantMap{{QStringLiteral("DATA"), QStringLiteral("Battery low")}});
    AlertPanel* alert = nullptr;
    ASSERT_TRUE(waitUntil([&] { return (alert = window->findChild<AlertPanel*>()) != nullptr; }));
    EXPECT_EQ(alert->title(), "Confirm");
    EXPECT_EQ(alert->message(), "Battery low");
    EXPECT_EQ(alert->actionTitles(), QStringList{QStringLiteral("OK")});
    // Deletes the alert too, which is its child.
    delete window;
}

} // namespace
