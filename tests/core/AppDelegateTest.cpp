/*
 * Launches the terminal's AppDelegate and checks what reaches Globe, the documents folder, the log
 * and the window. Bundled values and the launch link flow into config.plist and Globe; tests that
 * prepare files do so before the launch reads them. Most launches use the port of a ClosedPort, so
 * the start request is refused and no server is needed, and a FileSizeLimit in a block of its own
 * plays the full disk. Other tests call the delegate's handlers directly or send the application's
 * signals themselves.
 */
#include "app/AppDelegate.h"
#include "controls/BaseNavigationController.h"
#include "controls/BaseViewController.h"
#include "core/Globe.h"
#include "core/PlistCodec.h"
#include "core/RWFile.h"
#include "core/Tools.h"
#include "pagelink/BatchRstService.h"
#include "pagelink/RequestFlow.h"
#include "pagelink/TCPSocketClient.h"

#include "BatchFileFixture.h"
#include "ClosedPort.h"
#include "EventWait.h"
#include "FileFixtures.h"
#include "FileSizeLimit.h"
#include "LogCapture.h"
#include "PhoneScreen.h"

#include <QApplication>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QMainWindow>
#include <QScreen>
#include <QSettings>

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <utime.h>

namespace {

// A screen that refuses to turn, put on top to show that the window's size reaches Globe whatever
// the top screen supports.
class PortraitOnlyScreen : public QWidget, public ScreenRotation {
public:
    bool shouldAutorotate() const override { return false; }
    int supportedInterfaceOrientations() const override { return InterfaceOrientationMask::portrait; }
};

// Creates a file whose times lie ten days back. The write comes first, since writing sets the
// modification time to now.
void makeOldFile(const QString& relativePath) {
    writeFileBytes(documentsFile(relativePath), "x");
    const QByteArray path = QFile::encodeName(documentsFile(relativePath));
    const auto old = QDateTime::currentDateTime().addDays(-10).toSecsSinceEpoch();
    const utimbuf times{old, old};
    ASSERT_EQ(utime(path.constData(), &times), 0);
}

// A launch on an existing configuration whose server address refuses the start request.
void launchWithoutServer(AppDelegate& delegate, const ClosedPort& server) {
    RWFile::getInstance()->copyFile();
    RWFile::getInstance()->writePropertiesToFile("TarvoServer_port", QString::number(server.port()));
    ASSERT_TRUE(delegate.application(qApp, phoneWindowOptions()));
}

// The second round handles what the handlers of the first may have queued.
void turnWindow(AppDelegate& delegate, QSize size) {
    delegate.window()->resize(size);
    QCoreApplication::processEvents();
    QCoreApplication::processEvents();
}

// The launch URL points the start request at a port that refuses it; the rest is the seed's.
TEST(AppDelegate, AFirstStartSeedsTheConfigurationAndReadsItIntoGlobe) {
    // Declared before the delegate and so destroyed after it, which keeps the object alive as long
    // as the delegate may use its port.
    const ClosedPort server;
    AppDelegate delegate;
    ASSERT_TRUE(
        delegate.application(qApp, phoneWindowOptions(QStringLiteral("tarvo://PORT=%1").arg(server.port()))));
    Globe* globe = Globe::getInstall();

    EXPECT_EQ(globe->ip.get(), "127.0.0.1");
    EXPECT_EQ(globe->port, server.port());
    EXPECT_EQ(globe->gi, 1);
    EXPECT_EQ(globe->timeout, 30);
    EXPECT_EQ(globe->code.get(), "UTF-8");
    EXPECT_EQ(globe->cp.get(), "65001");
    EXPECT_EQ(globe->updateGPSTime, 60);
    EXPECT_EQ(globe->sendGPSTime, 60);
    EXPECT_TRUE(globe->isSIFirstRun);
    EXPECT_FALSE(globe->ui.get().isEmpty());
    EXPECT_EQ(globe->act_Array.get(), (QVariantList{0, 0, 0, 0}));
    EXPECT_FALSE(globe->bitmaps.get().isEmpty());
    EXPECT_EQ(globe->mDefaultKeyBoardHeight, 216.0f);
    EXPECT_EQ(globe->screenWidth, 375);
    EXPECT_EQ(globe->screenHight, 667);
    for (const char* folder : {"Download", "GPS", "Batchs"})
        EXPECT_TRUE(QDir(documentsFile(folder)).exists()) << folder;

    // Window, navigation and current page have to agree: Globe's window is the delegate's, the
    // navigation fills it, and Tools finds the page on top of that navigation.
    EXPECT_EQ(globe->window.get(), delegate.window());
    EXPECT_TRUE(delegate.window()->isVisible());
    EXPECT_EQ(delegate.window()->centralWidget(), delegate.navi());
    EXPECT_EQ(Tools::getCurrentVC(), delegate.navi()->topViewController());
}

// A first start on a full disk runs on the bundled values and the link's, as one with room would:
// a first start, with a code page for its requests.
TEST(AppDelegate, AFirstStartOnAFullDiskRunsOnTheBundledValuesAndTheLinks) {
    const ClosedPort server;
    AppDelegate delegate;
    {
        // With a limit of 0 no file can take a byte. The block lifts the limit again right after
        // the launch, before the checks.
        const FileSizeLimit fullDisk(0);
        ASSERT_TRUE(delegate.application(
            qApp, phoneWindowOptions(QStringLiteral("tarvo://PORT=%1&GROUP=4").arg(server.port()))));
    }
    // The failed write leaves no file behind, not even an empty one; the values below are held in
    // memory.
    EXPECT_FALSE(QFile::exists(documentsFile("config.plist")));
    Globe* globe = Globe::getInstall();
    EXPECT_EQ(globe->ip.get(), "127.0.0.1");
    EXPECT_EQ(globe->port, server.port());
    // The link's GROUP=4 wins over the bundled group, which the first-start test above reads as 1.
    EXPECT_EQ(globe->gi, 4);
    EXPECT_EQ(globe->cp.get(), "65001");
    EXPECT_TRUE(globe->isSIFirstRun);
}

// A first start on a full disk with a link; then the disk has room again.
void firstStartWithALinkOnAFullDisk(AppDelegate& delegate, const ClosedPort& server) {
    {
        const FileSizeLimit fullDisk(0);
        ASSERT_TRUE(delegate.application(
            qApp, phoneWindowOptions(QStringLiteral("tarvo://PORT=%1&GROUP=4").arg(server.port()))));
    }
    ASSERT_FALSE(QFile::exists(documentsFile("config.plist")));
    // The refused start request has to be over, so that the request or quit that follows is the
    // next chance to store and does not meet one still under way.
    ASSERT_TRUE(waitUntil([] { return !RequestFlow::requestOutstanding(); }));
}

// The next start reads the link's values, not the bundled ones.
void expectTheLinkStored(const ClosedPort& server) {
    // Reads the file itself, because Globe would show the right values even if they had not been
    // stored.
    const auto stored = PlistCodec::readDictionary(readFileBytes(documentsFile("config.plist")));
    ASSERT_TRUE(stored) << "config.plist is written";
    EXPECT_EQ(stored->value("TarvoServer_port").toString(), QString::number(server.port()));
    EXPECT_EQ(stored->value("htgroup").toString(), "4");
    // The link does not name this one, so finding it proves that the bundled values were stored
    // together with the link's.
    EXPECT_EQ(stored->value("content_code").toString(), "UTF-8");
}

// What a first start on a full disk held back, the bundled values with the link's, is stored at
// the next chance once there is room, without a write of anything else: the next request ...
TEST(AppDelegate, AFirstStartsHeldValuesAreStoredAtTheNextRequestWithRoom) {
    const ClosedPort server;
    AppDelegate delegate;
    firstStartWithALinkOnAFullDisk(delegate, server);
    // This request is refused as well; sending it is enough to have the held values written.
    TCPSocketClient::getInstall()->sendDataToServer(QStringLiteral("menu"));
    expectTheLinkStored(server);
}

// ... or the quit.
TEST(AppDelegate, AFirstStartsHeldValuesAreStoredAtTheQuitWithRoom) {
    const ClosedPort server;
    AppDelegate delegate;
    firstStartWithALinkOnAFullDisk(delegate, server);
    // aboutToQuit is a private signal that code outside Qt cannot emit, so it is invoked by name.
    // The quit handlers run while the test goes on.
    ASSERT_TRUE(QMetaObject::invokeMethod(qApp, "aboutToQuit"));
    expectTheLinkStored(server);
}

// Answered records a full disk kept in the batch file leave it at the quit once there is room: the
// next start sends none of them again.
TEST(AppDelegate, AnsweredRecordsAFullDiskKeptLeaveTheFileAtTheQuitWithRoom) {
    const ClosedPort server;
    AppDelegate delegate;
    launchWithoutServer(delegate, server);
    BatchFileFixture file;
    file.count = 3;
    file.records = {"save?q=1&_bi=20260101120000", "save?q=2&_bi=20260101120100",
                    "save?q=3&_bi=20260101120200"};
    const QString batchFile = documentsFile("Batchs/batch.rst");
    ASSERT_TRUE(file.write(batchFile));
    BatchRstService* service = BatchRstService::getInstall();
    // The head has to be taken before headAnswered() can count it as answered.
    ASSERT_TRUE(service->takeHeadForSending());
    {
        // 64 bytes are too few for the file with the two remaining records, so the rewrite fails
        // and the old file with all three stays.
        const FileSizeLimit fullDisk(64);
        service->headAnswered();
    }
    ASSERT_EQ(BatchFileFixture::read(batchFile).records.size(), 3) << "the disk took no write";
    ASSERT_TRUE(QMetaObject::invokeMethod(qApp, "aboutToQuit"));
    // Only the answered head is gone; the other two records keep their order.
    EXPECT_EQ(BatchFileFixture::read(batchFile).records, file.records.mid(1));
}

TEST(AppDelegate, TheDeletionRuleOfAnExistingConfigurationRunsAtLaunch) {
    // The rule has to match both age and name: of the files below it takes the ten-day-old jpg,
    // but neither the txt of the same age nor the jpg just written.
    writeFileBytes(documentsFile("config.plist"), PlistCodec::writeXml({{"Delete_File", "1:*.jpg"}}));
    makeOldFile("Download/old.jpg");
    makeOldFile("Download/old.txt");
    writeFileBytes(documentsFile("Download/new.jpg"), "x");

    AppDelegate delegate;
    delegate.application(qApp, phoneWindowOptions());

    EXPECT_FALSE(QFile::exists(documentsFile("Download/old.jpg")));
    EXPECT_TRUE(QFile::exists(documentsFile("Download/old.txt")));
    EXPECT_TRUE(QFile::exists(documentsFile("Download/new.jpg")));
}

// A number or a switch where a key takes a text leaves its setting off; the log says which key.
TEST(AppDelegate, AValueOfTheWrongKindIsLoggedWithItsKey) {
    const ClosedPort server;
    // The capture has to exist before the launch, because the warnings are written while the
    // configuration is read.
    const LogCapture log("tarvo.core");
    // GPS_SendTime holds a number and network_check a switch, both in place of a text. The port is
    // a text, as it should be, so the start request still goes to the closed port.
    writeFileBytes(documentsFile("config.plist"),
                   PlistCodec::writeXml({{"TarvoServer_port", QString::number(server.port())},
                                         {"GPS_SendTime", 30},
                                         {"network_check", true},
                                         {"check_network_time", "5"}}));
    AppDelegate delegate;
    ASSERT_TRUE(delegate.application(qApp, phoneWindowOptions()));
    for (const char* key : {"GPS_SendTime", "network_check"})
        EXPECT_GT(log.warnings(QLatin1String(key)), 0) << key;
}

constexpr QFile::Permissions ownerOnly = QFile::ReadOwner | QFile::WriteOwner;
constexpr QFile::Permissions othersToo = ownerOnly | QFile::ReadGroup | QFile::ReadOther;

// QFile::permissions() also reports what the current user may do, in flags of its own. The mask
// drops those and keeps the nine owner, group and other bits, so that a result can be compared for
// equality.
QFile::Permissions modeOf(const QString& path) {
    return QFile::permissions(path) & (othersToo | QFile::ExeOwner | QFile::ExeGroup | QFile::ExeOther |
                                       QFile::WriteGroup | QFile::WriteOther);
}

// The mode is set explicitly after the write, so the file is readable by others whatever the
// process mask is.
void writeOpenFile(const QString& path, const QByteArray& bytes) {
    writeFileBytes(path, bytes);
    QFile::setPermissions(path, othersToo);
}

// What the terminal writes is its owner's alone, also what an older start left readable; and the
// temporaries that writes cut short by a kill left beside its files are gone after the start.
TEST(AppDelegate, ALaunchKeepsItsFilesToTheOwnerAndClearsStaleTemporaries) {
    // A common mask that lets others read, so that private files and folders after the launch are
    // the launch's doing. The old mask is kept to be restored at the end.
    const mode_t processMask = ::umask(022);
    writeOpenFile(documentsFile("config.plist"), PlistCodec::writeXml({{"Batch_Path", "line3"}}));
    writeOpenFile(documentsFile("message.plist"), PlistCodec::writeXml({}));
    QSettings().setValue(QStringLiteral("pinch_setting"), true);
    // Writes the settings out at once, so that their file exists when its mode is opened up below.
    QSettings().sync();
    const QString defaults = QSettings().fileName();
    QFile::setPermissions(defaults, othersToo);
    // Names of the terminal's own files followed by ".tarvo-" and six characters. The batch file
    // lies in line3 because Batch_Path above says so.
    const char* stale[] = {"config.plist.tarvo-a1B2c3", "message.plist.tarvo-ZZZZZZ",
                           "GPS/gps.data.tarvo-q1w2e3", "Batchs/line3/batch.rst.tarvo-XyZ123"};
    // Near misses that have to survive: copies with another suffix, one with six characters but no
    // ".tarvo-", and one with the full suffix on a file that is not the terminal's.
    const char* kept[] = {"config.plist.bad-20260101120000",
                          "Batchs/line3/batch.rst.bad-2026",
                          "Batchs/line3/batch.rst.1234567",
                          "Batchs/line3/batch.rst.backup",
                          "config.plist.a1B2c3",
                          "notes.txt.tarvo-abcdef"};
    for (const char* name : stale)
        writeFileBytes(documentsFile(name), "cut short");
    for (const char* name : kept)
        writeFileBytes(documentsFile(name), "kept");

    const ClosedPort server;
    AppDelegate delegate;
    ASSERT_TRUE(
        delegate.application(qApp, phoneWindowOptions(QStringLiteral("tarvo://PORT=%1").arg(server.port()))));

    for (const char* name : stale)
        EXPECT_FALSE(QFile::exists(documentsFile(name))) << name;
    for (const char* name : kept)
        EXPECT_TRUE(QFile::exists(documentsFile(name))) << name;
    for (const QString& path : {documentsFile("config.plist"), documentsFile("message.plist"), defaults})
        EXPECT_EQ(modeOf(path), ownerOnly) << path.toStdString();
    // A folder needs the execute bit as well, or its owner could not enter it.
    EXPECT_EQ(modeOf(documentsFile("Download")), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    // umask() can be read only by setting it, so one call both fetches the launch's mask and
    // restores the test process's.
    const mode_t launchMask = ::umask(processMask);
    EXPECT_EQ(launchMask, mode_t(077)) << "files and folders made later, by any writer, are private too";
}

// A window turned or resized is the device's screen turned or resized, whatever screen is on top;
// the page below lays itself out for the new size when it shows again.
TEST(AppDelegate, AResizedWindowIsAResizedScreenUnderAnyScreen) {
    const ClosedPort server;
    AppDelegate delegate;
    launchWithoutServer(delegate, server);
    Globe* globe = Globe::getInstall();
    // A first entry of 1 lets the direction follow a turn; with 0 it would stay as it is, as the
    // rotation test below shows.
    globe->act_Array = QVariantList{1, 0, 0, 0};

    delegate.navi()->pushViewController(new PortraitOnlyScreen, true);
    // Wider than high is landscape: 667 by 375 sets UIDirection to 1, although the screen on top
    // supports portrait alone.
    turnWindow(delegate, {667, 375});
    EXPECT_EQ(delegate.window()->size(), QSize(667, 375));
    EXPECT_EQ(globe->screenWidth, 667);
    EXPECT_EQ(globe->UIDirection, 1);

    delegate.navi()->popViewControllerAnimated(true);
    // The page shows again, and takes up the new size, while these events are handled.
    QCoreApplication::processEvents();
    auto* page = qobject_cast<BaseViewController*>(delegate.navi()->topViewController());
    ASSERT_TRUE(page);
    EXPECT_EQ(page->direction(), BaseViewController::landscape);
    // This time the page itself is on top, and the turn back to portrait sets 0.
    turnWindow(delegate, {375, 667});
    EXPECT_EQ(globe->UIDirection, 0);
}

// Without a size asked for, the window takes the screen's available area, and the device kind
// and the layout tables' cell widths follow from it.
TEST(AppDelegate, TheWindowTakesTheScreen) {
    const ClosedPort server;
    AppDelegate delegate;
    // The window's size is left at its default, so the launch has to ask the screen for it.
    TerminalOptions options;
    options.launchUrl = QStringLiteral("tarvo://PORT=%1").arg(server.port());
    ASSERT_TRUE(delegate.application(qApp, options));
    const QSize available = QGuiApplication::primaryScreen()->availableGeometry().size();
    Globe* globe = Globe::getInstall();
    EXPECT_EQ(delegate.window()->size(), available);
    EXPECT_EQ(globe->screenWidth, available.width());
    EXPECT_EQ(globe->screenHight, available.height());
    // The shorter side decides, so turning the device does not change its kind: 1280 by 800 is a
    // tablet either way, 667 by 375 a phone.
    const bool tablet = std::min(available.width(), available.height()) >= 600;
    EXPECT_EQ(globe->isIpad, tablet);
    EXPECT_EQ(globe->mDefaultKeyBoardHeight, tablet ? 318.0f : 216.0f);
    // Widths in the layout tables are scaled from a base of 768 on a tablet and 375 on a phone.
    // The first cell is a twentieth of the width in both, so a screen 800 wide gives 38.4 * 800 /
    // 768 = 40.
    const double firstCell = tablet ? 38.4 * available.width() / 768 : 18.75 * available.width() / 375;
    ASSERT_FALSE(globe->bitmaps.get().isEmpty());
    EXPECT_DOUBLE_EQ(globe->bitmaps.get().first().toDouble(), firstCell);
}

// Calls the handler without a launch. The steps build on each other, since a refused turn shows as
// the UIDirection left by the step before.
TEST(AppDelegate, DeviceRotationFollowsTheFirstActEntry) {
    AppDelegate delegate;
    Globe* globe = Globe::getInstall();
    globe->act_Array = QVariantList{0, 0, 0, 0};
    delegate.onDeviceOrientationDidChange(AppDelegate::orientationLandscapeRight);
    EXPECT_EQ(globe->UIDirection, 0);

    globe->act_Array = QVariantList{1, 0, 0, 0};
    delegate.onDeviceOrientationDidChange(AppDelegate::orientationLandscapeRight);
    EXPECT_EQ(globe->UIDirection, 2);
    // Upside down is not taken up even when turning is allowed, so the 2 from the landscape step
    // stays.
    delegate.onDeviceOrientationDidChange(AppDelegate::orientationPortraitUpsideDown);
    EXPECT_EQ(globe->UIDirection, 2);
    // With this set, the return to portrait is refused too.
    globe->MandatoryHorizontal = 1;
    delegate.onDeviceOrientationDidChange(AppDelegate::orientationPortrait);
    EXPECT_EQ(globe->UIDirection, 2);
}

TEST(AppDelegate, ForcedLandscapeAllowsOnlyOneLandscape) {
    AppDelegate delegate;
    // The cast picks the overload that answers which orientations a window may take, not the one
    // that launches the terminal.
    EXPECT_EQ(delegate.application(qApp, static_cast<QWidget*>(nullptr)),
              InterfaceOrientationMask::allButUpsideDown);
    delegate.setAllowAcrolls(true);
    EXPECT_EQ(delegate.application(qApp, static_cast<QWidget*>(nullptr)),
              InterfaceOrientationMask::landscapeRight);
}

// The answer has three values, and an empty one is not equal to false: "iPhone4,1" gives none,
// while "iPhone 4s" and names of other devices give false. A later model such as "iPhone9,3"
// counts as true.
TEST(AppDelegate, TheIphone5ClassOfModelNames) {
    const struct {
        const char* name;
        std::optional<bool> iphone5;
    } cases[] = {{"iPhone 5 (CDMA)", true},   {"iPhone5", true},    {"iPhone5s", true}, {"iPhone9,3", true},
                 {"iPhone4,1", std::nullopt}, {"iPhone 4s", false}, {"iPad4,1", false}, {"x86_64", false}};
    for (const auto& c : cases)
        EXPECT_EQ(AppDelegate::isIphone5Model(c.name), c.iphone5) << c.name;
}

TEST(AppDelegate, ApplicationStatesReachTheLifecycleHandlers) {
    const ClosedPort server;
    AppDelegate delegate;
    launchWithoutServer(delegate, server);
    Globe* globe = Globe::getInstall();

    // Emitting the signal by hand takes the place of a real change of state, which a test cannot
    // count on the platform to deliver.
    emit qApp->applicationStateChanged(Qt::ApplicationHidden);
    EXPECT_TRUE(globe->isApplicationBackground);
    EXPECT_NE(delegate.bgTask(), AppDelegate::invalidBackgroundTask);
    // The background task is there as soon as the signal has been handled, and is given up later
    // from the event loop.
    EXPECT_TRUE(waitUntil([&] { return delegate.bgTask() == AppDelegate::invalidBackgroundTask; }));

    // Taken before the signal, so that a start time set by the handler cannot be smaller. Both
    // times are in milliseconds since the epoch.
    const double before = static_cast<double>(QDateTime::currentMSecsSinceEpoch());
    emit qApp->applicationStateChanged(Qt::ApplicationActive);
    EXPECT_GE(globe->autoPowerOffStartTime, before);
    EXPECT_GE(globe->screenOffTimeStartTime, before);
    // Becoming active restarts the two timers but leaves the background flag set.
    EXPECT_TRUE(globe->isApplicationBackground);
}

} // namespace
