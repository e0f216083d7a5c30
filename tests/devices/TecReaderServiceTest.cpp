/*
 * Takes UFXXXXBlueToothService through a reader's life, with SimulatedTecSuite playing the library
 * and recording every call made to it. A model has to be opened before its readers are listed or
 * claimed. Outcomes surface in several places: return values, data source callbacks, the link in
 * QSettings, and toasts or alerts on the window. These can disagree for a while, since a claim may
 * return before its model check has answered, so connect() settles both threads before a test
 * looks at them.
 */
#include "EventWait.h"

#include "controls/AlertPanel.h"
#include "core/Globe.h"
#include "core/MainThread.h"
#include "core/RWFile.h"
#include "core/Tools.h"
#include "devices/SharedRfidSupervision.h"
#include "devices/UFXXXXBlueToothService.h"
#include "devices/UFXXXXBlueToothServiceDataSource.h"
#include "platform/SimulatedTecSuite.h"

#include <QLabel>
#include <QRegularExpression>
#include <QSettings>
#include <QWidget>

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

// The TEC reader link service over the simulated reader library: opening, listing, claiming with
// the model check, the stored link, disconnecting and a reader that goes away.

namespace {

using namespace std::chrono_literals;

// Records what the service tells the pairing screen, and whether it was told on the main thread.
class RecordingDataSource : public QObject, public UFXXXXBlueToothServiceDataSource {
public:
    void scanDeviceList(const QStringList& names, int result) override {
        lists << names;
        listResults << result;
        onMainThread = onMainThread && isMainThread();
    }
    void connectionDeviceOpenResult(int result) override {
        openResults << result;
        onMainThread = onMainThread && isMainThread();
    }
    // Only counted; onMainThread says nothing about this callback.
    void equipmentShutDown() override { ++shutDowns; }

    QList<QStringList> lists;
    QList<int> listResults;
    QList<int> openResults;
    int shutDowns = 0;
    bool onMainThread = true;
};

class TecReaderServiceTest : public ::testing::Test {
protected:
    // Toasts and alerts are looked up among the children of this window, so it has to be published
    // through Globe before the service reports anything. The QPointer clears itself when the
    // fixture's window is destroyed.
    void SetUp() override {
        window.resize(375, 667);
        window.show();
        Globe::getInstall()->window = QPointer<QWidget>(&window);
        service()->setDataSource(&source);
    }

    static UFXXXXBlueToothService* service() { return UFXXXXBlueToothService::getInstance(); }
    static SimulatedTecSuite* library() { return SimulatedTecSuite::getInstance(); }

    // Runs what the library's thread and then the main thread hold.
    static void settle() {
        // A handler run by processEvents() can call the library again, and that answer waits for
        // the next drain. Repeating the pair lets such chains finish, for example a claim followed
        // by its model check.
        for (int round = 0; round < 3; ++round) {
            library()->drain();
            QCoreApplication::processEvents();
        }
    }

    // The claim blocks, so it runs off the main thread as the callers run it.
    static int connect(const QString& name) {
        std::atomic<bool> done{false};
        int result = 0;
        // result is a plain int: the worker writes it before setting done, and it is read only
        // after join(), so the two threads never touch it at once.
        std::thread worker([&] {
            result = service()->connectionDeviceOpen(name);
            done = true;
        });
        // EXPECT and not ASSERT: the function must go on to join(), because destroying a joinable
        // std::thread terminates the process.
        EXPECT_TRUE(waitUntil([&] { return done.load(); }));
        worker.join();
        settle();
        return result;
    }

    // A missing key gives an invalid QVariant, which reads as false or as an empty string. Telling
    // a removed key from an empty one takes QSettings::contains().
    static QVariant saved(const char* key) { return QSettings().value(QLatin1String(key)); }

    // Matches the full text of any label below the window, at whatever depth, and keeps trying
    // until waitUntil gives up.
    bool toastShows(const QString& text) const {
        return waitUntil([&] {
            const QList<QLabel*> labels = window.findChildren<QLabel*>();
            return std::any_of(labels.cbegin(), labels.cend(),
                               [&](const QLabel* l) { return l->text() == text; });
        });
    }

    // The library knows the reader by its full name, but the claim uses the first twelve
    // characters, the form in which scanDevice() lists it.
    void linkUF3000(const QString& name) {
        library()->addBleReader(name);
        service()->Open(UFXXXXBlueToothService::uf3000);
        ASSERT_EQ(connect(name.left(12)), 0);
    }

    QWidget window;
    RecordingDataSource source;
};

struct OpenCase {
    const char* name;
    QStringList models;
    QStringList calls;
    QString opened;
};

TEST_F(TecReaderServiceTest, OpensTheLibraryOnlyForANewModelOfTheTwo) {
    const QList<OpenCase> cases = {
        {"one model", {"UF-2200"}, {"open", "setOption", "setOption"}, "UF-2200"},
        {"the same model twice", {"UF-3000", "UF-3000"}, {"open", "setOption", "setOption"}, "UF-3000"},
        {"another model opens again without closing",
         {"UF-2200", "UF-3000"},
         {"open", "setOption", "setOption", "open", "setOption", "setOption"},
         "UF-3000"},
        {"any other text", {"UF-1000", ""}, {}, ""},
    };
    for (const OpenCase& c : cases) {
        library()->reset();
        // The service remembers the model it opened. Without a restart a case could start with its
        // model already open and record no calls.
        ProcessInstance<UFXXXXBlueToothService>::restart();
        for (const QString& model : c.models)
            service()->Open(model);
        EXPECT_EQ(library()->callNames(), c.calls) << c.name;
        EXPECT_EQ(service()->openedModel(), c.opened) << c.name;
    }
    // The last case ends with nothing called, so after the Open() below index 0 is the open call
    // and indexes 1 and 2 are its two options.
    const QList<SimulatedTecCall> calls = library()->calls();
    ASSERT_EQ(calls.size(), 0);
    service()->Open(UFXXXXBlueToothService::uf2200);
    EXPECT_EQ(library()->calls().at(1).arguments.first().toMap(), QVariantMap({{"LogLevel", 1U}}));
    EXPECT_EQ(library()->calls().at(2).arguments.first().toMap(), QVariantMap({{"ZeroFire", 1U}}));
}

TEST_F(TecReaderServiceTest, ListsReadersCutToTwelveCharacters) {
    library()->pair("UF2200-123456789");
    library()->pair("UF2200-A");
    service()->Open(UFXXXXBlueToothService::uf2200);
    // The listing has arrived by the time scanDevice() returns, so there is no wait here. The 16
    // characters of UF2200-123456789 come back as UF2200-12345, while the shorter name stays
    // whole.
    service()->scanDevice();
    ASSERT_EQ(source.lists.size(), 1);
    EXPECT_EQ(source.lists.first(), QStringList({"UF2200-12345", "UF2200-A"}));
    EXPECT_EQ(source.listResults.first(), 0);
    EXPECT_FALSE(library()->callNames().contains("showBluetoothAccessoryPicker"));
}

TEST_F(TecReaderServiceTest, AnEmptyUF2200ListingOpensThePicker) {
    service()->Open(UFXXXXBlueToothService::uf2200);
    service()->scanDevice();
    // The picker answers later, so the list has to be awaited. A cancelled picker still reports,
    // with an empty list and result 1, so the screen is not left waiting.
    ASSERT_TRUE(waitUntil([&] { return source.lists.size() == 1; }));
    EXPECT_EQ(source.lists.first(), QStringList()) << "the picker was cancelled";
    EXPECT_EQ(source.listResults.first(), 1);

    // With a reader ready for pairing, the same path ends in result 0 and a fresh listing, again
    // cut to twelve characters.
    library()->holdForPairing("UF2200-NEW-READER");
    service()->scanDevice();
    ASSERT_TRUE(waitUntil([&] { return source.lists.size() == 2; }));
    EXPECT_EQ(source.lists.last(), QStringList({"UF2200-NEW-R"}));
    EXPECT_EQ(source.listResults.last(), 0);
    EXPECT_TRUE(source.onMainThread);
}

TEST_F(TecReaderServiceTest, AUF3000ListingStartsTheBleScanAndEachListingTakesTheListAgain) {
    service()->Open(UFXXXXBlueToothService::uf3000);
    // No reader is in range yet, so the first list is empty and is passed on at once, without the
    // picker step of the UF-2200. The reader added afterwards shows up in the second listing.
    service()->scanDevice();
    library()->addBleReader("UF3000-0001");
    service()->scanDevice();
    EXPECT_EQ(library()->callNames().count("startBleDeviceScan"), 2);
    ASSERT_EQ(source.lists.size(), 2);
    EXPECT_EQ(source.lists.first(), QStringList());
    EXPECT_EQ(source.lists.last(), QStringList({"UF3000-0001"}));
}

TEST_F(TecReaderServiceTest, AConnectedReaderIsStoredAsTheLinkAndItsTriggersReadWhileHeld) {
    linkUF3000("UF3000-ABCDEFGHI");
    EXPECT_EQ(saved("BluetoothSwitch").toBool(), true);
    EXPECT_EQ(saved("BluetoothType").toString(), "UF-3000");
    // The reader's name goes under BluetoothSerialNumber, in its cut form; BluetoothName reads as
    // empty.
    EXPECT_EQ(saved("BluetoothName").toString(), "");
    EXPECT_EQ(saved("BluetoothSerialNumber").toString(), "UF3000-ABCDE");
    EXPECT_EQ(service()->OpenType(), "UF-3000");
    EXPECT_TRUE(service()->Claimed());
    EXPECT_EQ(source.openResults, QList<int>({0}));
    EXPECT_TRUE(source.onMainThread);
    const QStringList calls = library()->callNames();
    // By default the capabilities are unknown, which makes the service ask for a model check. The
    // next test sets them and expects no such call.
    EXPECT_TRUE(calls.contains("checkModel"));
    EXPECT_TRUE(calls.contains("stopBleDeviceScan"));
    for (const SimulatedTecCall& call : library()->calls()) {
        if (call.name.endsWith("TriggerSwitchMode")) {
            EXPECT_EQ(call.arguments, QVariantList({1})) << call.name.toStdString();
        }
    }
    EXPECT_TRUE(toastShows("UF-3000 " + Tools::getLocalizedString("bluetooth_connected")));
}

TEST_F(TecReaderServiceTest, AReaderWhoseCapabilitiesAreKnownIsStoredWithoutAModelCheck) {
    // Has to come before the link is made, since the need for a model check is decided while
    // connecting.
    library()->setCapabilities(true, true);
    linkUF3000("UF3000-0002");
    EXPECT_FALSE(library()->callNames().contains("checkModel"));
    EXPECT_EQ(saved("BluetoothSerialNumber").toString(), "UF3000-0002");
    EXPECT_EQ(source.openResults, QList<int>({0}));
}

struct FailureCase {
    const char* name;
    std::function<void()> arrange;
    int code;
    QString message;
};

// Each case starts from a stored link, so its removal can be seen. The codes come from three
// different points: the claim's answer, the later model check, and the end of the wait.
TEST_F(TecReaderServiceTest, AFailedConnectionForgetsTheLinkAndReportsItsCode) {
    const QList<FailureCase> cases = {
        {"claim refused", [] { library()->setClaimOutcome("UF2200-R1", TecClaimOutcome::Refuse, 5); }, 5,
         "接続に失敗しました"},
        {"model check refused", [] { library()->setModelCheckResult(7); }, 7, "機種判定に失敗しました"},
        {"claim never answers", [] { library()->setClaimOutcome("UF2200-R1", TecClaimOutcome::Silent); }, -1,
         "接続に失敗しました"},
    };
    for (const FailureCase& c : cases) {
        // Resets the library before arrange() runs; afterwards it would wipe the outcome the case
        // has just set.
        library()->reset();
        source.openResults.clear();
        QSettings().setValue("BluetoothSwitch", true);
        QSettings().setValue("BluetoothName", "old");
        library()->pair("UF2200-R1");
        c.arrange();
        // The silent case ends only when this wait runs out, so it is kept short.
        service()->setClaimWait(200ms);
        service()->Open(UFXXXXBlueToothService::uf2200);
        const int result = connect("UF2200-R1");
        // With the model check refused, the claim itself succeeded and returned 0; the 7 reaches
        // the data source afterwards, while connect() settles.
        EXPECT_EQ(result, c.code == 7 ? 0 : c.code) << c.name << ": the model check answers later";
        EXPECT_EQ(source.openResults, QList<int>({c.code})) << c.name;
        EXPECT_FALSE(saved("BluetoothSwitch").toBool()) << c.name;
        EXPECT_FALSE(QSettings().contains("BluetoothName")) << c.name;
        EXPECT_EQ(service()->OpenType(), "") << c.name;
    }
    EXPECT_TRUE(toastShows(QStringLiteral("UF-2200 接続に失敗しました -1")));
}

TEST_F(TecReaderServiceTest, ANewClaimReleasesTheClaimedReaderFirst) {
    library()->pair("UF2200-R1");
    library()->pair("UF2200-R2");
    service()->Open(UFXXXXBlueToothService::uf2200);
    ASSERT_EQ(connect("UF2200-R1"), 0);
    ASSERT_EQ(connect("UF2200-R2"), 0);
    // Keeps just these calls in their recorded order, which shows the release falling between the
    // two claims.
    QStringList claimsAndReleases = library()->callNames().filter(QRegularExpression("claim|release"));
    EXPECT_EQ(claimsAndReleases, QStringList({"claimDevice", "releaseDevice", "claimDevice"}));
    EXPECT_EQ(library()->claimedReader(), "UF2200-R2");
}

TEST_F(TecReaderServiceTest, ALostReaderDisconnectsForgetsTheSwitchAndAlerts) {
    linkUF3000("UF3000-0003");
    ASSERT_EQ(library()->loseReader(), std::nullopt);
    settle();
    EXPECT_EQ(source.shutDowns, 1);
    // The switch goes off but the type and serial number stay in the settings, while OpenType()
    // and openedModel(), the live state, become empty.
    EXPECT_FALSE(saved("BluetoothSwitch").toBool());
    EXPECT_EQ(saved("BluetoothType").toString(), "UF-3000");
    EXPECT_EQ(saved("BluetoothSerialNumber").toString(), "UF3000-0003");
    EXPECT_EQ(service()->OpenType(), "");
    EXPECT_EQ(service()->openedModel(), "");
    EXPECT_TRUE(library()->callNames().contains("close"));
    const QList<AlertPanel*> alerts = window.findChildren<AlertPanel*>();
    ASSERT_EQ(alerts.size(), 1);
    EXPECT_EQ(alerts.first()->title(), Tools::getLocalizedString("UF2200_bluetooth_error"));
    EXPECT_EQ(alerts.first()->message(),
              "UF-3000 " + Tools::getLocalizedString("UF2200_bluetooth_Disconnect"));
    EXPECT_EQ(alerts.first()->actionTitles(), QStringList({"OK"}));
}

TEST_F(TecReaderServiceTest, AReaderLostWhileBeingClaimedEndsTheClaimAtOnce) {
    library()->addBleReader("UF3000-0004");
    library()->setClaimOutcome("UF3000-0004", TecClaimOutcome::Lose);
    service()->Open(UFXXXXBlueToothService::uf3000);
    // Loss and timeout share one code: the claim returns claimTimedOut although no answer was
    // awaited to the end. The data source hears of both the shutdown and the failed opening.
    EXPECT_EQ(connect("UF3000-0004"), UFXXXXBlueToothService::claimTimedOut);
    EXPECT_EQ(source.shutDowns, 1);
    EXPECT_EQ(source.openResults, QList<int>({UFXXXXBlueToothService::claimTimedOut}));
}

TEST_F(TecReaderServiceTest, DisconnectingReleasesClosesAndForgets) {
    linkUF3000("UF3000-0005");
    EXPECT_EQ(service()->disconnectDevice(), 0);
    EXPECT_FALSE(service()->Claimed());
    EXPECT_FALSE(saved("BluetoothSwitch").toBool());
    EXPECT_EQ(service()->OpenType(), "");
    // Asks the library and not the service, so the model is known to be closed on that side as
    // well.
    EXPECT_EQ(library()->openedModel(), "");
}

TEST_F(TecReaderServiceTest, TheScriptTagIdWriteGoesToTheClaimedReader) {
    // The write goes through SharedRfidSupervision, which reaches the same library; before any
    // claim the library's own refusal code comes back unchanged.
    EXPECT_EQ(SharedRfidSupervision::instance()->rfidWriteUII("300A", "300B"), SimulatedTecSuite::notClaimed);
    linkUF3000("UF3000-0006");
    library()->setSettingsResult(0);
    EXPECT_EQ(SharedRfidSupervision::instance()->rfidWriteUII("300A", "300B"), 0);
    // The last argument is the access password, 0 at this point. It is read anew for each write:
    // after the setting changes, the next call carries 0xABCD without a new link.
    EXPECT_EQ(library()->calls().last().arguments, QVariantList({"300A", "300B", 4, -1, 0U}));
    RWFile::getInstance()->copyFile();
    RWFile::getInstance()->writePropertiesToFile(QStringLiteral("rfid_access_password"),
                                                 QStringLiteral("0000ABCD"));
    SharedRfidSupervision::instance()->rfidWriteUII("300A", "300B");
    EXPECT_EQ(library()->calls().last().arguments.last(), QVariant(0xABCDU));
}

} // namespace
