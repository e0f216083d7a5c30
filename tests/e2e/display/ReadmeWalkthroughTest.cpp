#include "DisplayTerminal.h"

#include "SamplePages.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QJsonDocument>
#include <QRegularExpression>
#include <QSettings>
#include <QStyleHints>
#include <QThread>

#include <csignal>
#include <utility>

namespace {

// One fenced block of the README: its language and its lines.
struct ReadmeBlock {
    QString language;
    QStringList lines;
};

QList<ReadmeBlock> readmeBlocks() {
    QFile readme(QStringLiteral(TARVO_README));
    if (!readme.open(QIODevice::ReadOnly))
        return {};
    QList<ReadmeBlock> blocks;
    static const QRegularExpression fence(QStringLiteral("```(\\w*)\\n(.*?)```"),
                                          QRegularExpression::DotMatchesEverythingOption);
    for (const QRegularExpressionMatch& match : fence.globalMatch(QString::fromUtf8(readme.readAll())))
        blocks.append({match.captured(1), match.captured(2).split(QLatin1Char('\n'), Qt::SkipEmptyParts)});
    return blocks;
}

// The README's paragraph holding this text, its lines joined by spaces.
QString readmeParagraph(const QString& holding) {
    QFile readme(QStringLiteral(TARVO_README));
    if (!readme.open(QIODevice::ReadOnly))
        return {};
    for (QString paragraph : QString::fromUtf8(readme.readAll()).split(QStringLiteral("\n\n"))) {
        paragraph.replace(QLatin1Char('\n'), QLatin1Char(' '));
        if (paragraph.contains(holding))
            return paragraph;
    }
    return {};
}

// A README line as this test runs it: the README's build folder is the test's build and its /tmp the
// test's own folder. One pass, so that a folder put in is not taken again.
QString localLine(const QString& line, const QString& buildFolder, const QString& scratch) {
    static const QRegularExpression readmeFolders(QStringLiteral("build/release/|/tmp/"));
    QString local;
    qsizetype from = 0;
    for (const QRegularExpressionMatch& found : readmeFolders.globalMatch(line)) {
        local += line.mid(from, found.capturedStart() - from);
        local += (found.captured() == QLatin1String("/tmp/") ? scratch : buildFolder) + QLatin1Char('/');
        from = found.capturedEnd();
    }
    return local + line.mid(from);
}

// The README's reader console walkthroughs, run as the README gives them: the shell line that starts
// the terminal through scripts/run (here the built program, against the test's page server), the user
// defaults of the ini block before it, and the console lines typed once the page shows. Each checks
// what the README promises: the reader's text lands in the sample page's "Your name" input.
class ReadmeWalkthrough : public DisplayTerminal {
protected:
    // The window takes the screen, so a phone's screen gives the phone layout the places below assume.
    QSize screenSize() const override { return {375, 667}; }

    // The shell block holding this text, and the ini block before it when there is one.
    void find(const QString& holding) {
        const QList<ReadmeBlock> blocks = readmeBlocks();
        for (const ReadmeBlock& block : blocks) {
            if (block.language == QLatin1String("ini"))
                userDefaults = block.lines;
            if (block.language == QLatin1String("sh") &&
                block.lines.join(QLatin1Char('\n')).contains(holding)) {
                walkthrough = block.lines;
                return;
            }
        }
        FAIL() << "no README block holds " << holding.toStdString();
    }

    void withoutUserDefaults() { userDefaults.clear(); }

    // Runs the start line, from the source folder as the README's lines are, and types the rest once
    // the sample page shows and the readers have settled (a linked reader is claimed within seconds).
    void run() {
        start();
        QThread::msleep(3000);
        type(walkthrough.mid(startLine + 1));
    }

    // Runs the lines up to the one that starts the terminal and waits for the sample page.
    void start() {
        ASSERT_FALSE(walkthrough.isEmpty());
        writeUserDefaults();
        startServer();
        startLine = walkthrough.indexOf(QRegularExpression(QStringLiteral(".*bash scripts/run.*")));
        ASSERT_GE(startLine, 0) << walkthrough.join('\n').toStdString();
        // The README's lines build and run tools in build/release and write to /tmp; here the test's
        // own build has built them, and the test's folder takes the files.
        QStringList shell;
        for (const QString& line : walkthrough.mid(0, startLine + 1)) {
            if (line.startsWith(QStringLiteral("cmake --build")))
                continue;
            shell.append(localLine(line, QStringLiteral(TARVO_BUILD_DIR), scratch.path()));
        }
        shell.last().replace(
            QStringLiteral("bash scripts/run"),
            QStringLiteral("\"$TARVO\" 'tarvo://IP=127.0.0.1&PORT=%1' --no-on-screen-keyboard")
                .arg(server.port()));
        shell.prepend(QStringLiteral("cd '%1'").arg(QFileInfo(QStringLiteral(TARVO_README)).path()));
        ASSERT_TRUE(terminal.startShell(x.display(), shell.join(QLatin1Char('\n')),
                                        artifact(testName() + QStringLiteral(".log"))));
        ASSERT_TRUE(waitUntil([&] { return terminal.pid() > 0; }, 20000)) << terminal.log().toStdString();
        ASSERT_TRUE(window->find(terminal.pid(), QStringLiteral("Tarvo"))) << terminal.log().toStdString();
        waitForSampleForm();
    }

    // Waits for the sample form and takes the top of its body, below its header.
    void waitForSampleForm() {
        const QImage form = waitForColour(QColor(SamplePages::okColour), {}, 2000);
        ASSERT_FALSE(form.isNull()) << terminal.log().toStdString();
        bodyTop = PagePicture::areaOf(form, QColor(SamplePages::headerColour)).bottom() + 1;
    }

    // Console lines, typed half a second apart.
    void type(const QStringList& lines) {
        for (const QString& line : lines) {
            ASSERT_TRUE(terminal.write(line.toUtf8() + '\n'));
            QThread::msleep(500);
        }
        window->saveScreenshot(testName() + QStringLiteral(".png"));
    }

    // The terminal's first config.plist: the seed with these values in place of the seed's.
    void seedConfig(const QList<std::pair<QString, QString>>& values) {
        QFile seed(QStringLiteral(TARVO_SEED_CONFIG));
        ASSERT_TRUE(seed.open(QIODevice::ReadOnly));
        QString config = QString::fromUtf8(seed.readAll());
        for (const auto& [key, value] : values) {
            const QRegularExpression entry(QStringLiteral("<key>%1</key><string>[^<]*</string>").arg(key));
            ASSERT_TRUE(config.contains(entry)) << key.toStdString();
            config.replace(entry, QStringLiteral("<key>%1</key><string>%2</string>").arg(key, value));
        }
        ASSERT_TRUE(QDir().mkpath(terminal.documents()));
        QFile file(terminal.documents() + QStringLiteral("/config.plist"));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(config.toUtf8());
    }

    // Every console line answered "ok".
    void expectEveryLineTaken(int lines) {
        EXPECT_TRUE(waitUntil([&] {
            return terminal.log().count(QRegularExpression(QStringLiteral("(?m)^ok$"))) >= lines;
        })) << terminal.log().toStdString();
        EXPECT_FALSE(terminal.log().contains(QStringLiteral("reader console:")))
            << terminal.log().toStdString();
    }

    // The values the sample form sends when OK is pressed; none when it sends nothing.
    QJsonObject sentKeys() {
        window->click(areaOf(SamplePages::okButton, 2).center());
        if (!waitUntil([&] { return !requestsFor(QStringLiteral("next")).isEmpty(); }))
            return {};
        return requestsFor(QStringLiteral("next")).first()[QStringLiteral("keys")].toObject();
    }

    // The name the sample form sends, after a quantity is typed and OK pressed.
    QString sentName() {
        window->click(areaOf(SamplePages::quantityInput).center());
        window->type(QStringLiteral("3"));
        return sentKeys()[QStringLiteral("name")].toString();
    }

    static QString testName() {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        return QStringLiteral("%1.%2").arg(info->test_suite_name(), info->name());
    }

    // The window area of a sample page's control, below the page's header.
    QRect areaOf(SamplePages::Place place, int rows = 1) const {
        return PagePicture::gridArea(place.column, place.row, place.width, rows)
            .translated(0, bodyTop - int(PagePicture::pageTop));
    }

    // Waits until two screenshots in a row are the same: a screen pushed has slid in.
    void waitUntilSettled() {
        QImage last = window->screenshot();
        waitUntil([&] {
            const QImage next = window->screenshot();
            return std::exchange(last, next) == next;
        });
    }

    // The window below the page's header.
    QRect pageBody() const { return {0, bodyTop, screenSize().width(), screenSize().height() - bodyTop}; }

    // "Search" of the "Locate Tag" screen, whose layout is fixed, and the colour of its buttons.
    static constexpr QPoint locateSearchButton{187, 225};
    const QColor locateButtonColour{0x9f, 0xbf, 0xbe};

    QStringList walkthrough;
    qsizetype startLine = 0;
    QTemporaryDir scratch;
    QStringList userDefaults;

private:
    void writeUserDefaults() {
        if (userDefaults.isEmpty())
            return;
        QDir().mkpath(QFileInfo(terminal.userDefaults()).path());
        QFile file(terminal.userDefaults());
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write((userDefaults.join(QLatin1Char('\n')) + QLatin1Char('\n')).toUtf8());
    }

    int bodyTop = 0;
};

// The sled walkthrough, then on the same terminal the tag search that "More pages" opens: each tag
// read while "Search" runs is shown with its signal.
// The README's folders are taken once: a build or a scratch folder under /tmp, or one named like the
// README's build folder, stays as it is.
TEST(ReadmeLine, TakesTheTestsFoldersWhereverTheBuildIs) {
    const QString scratch = QStringLiteral("/tmp/ReadmeWalkthrough-a1B2c3");
    for (const QString& build :
         {QStringLiteral("/work/tarvo/build/test"), QStringLiteral("/tmp/tarvo/build/test"),
          QStringLiteral("/tmp/build/release"), QStringLiteral("/home/ana/tmp/build")}) {
        SCOPED_TRACE(build.toStdString());
        const struct {
            const char* readme;
            QString local;
        } lines[] = {
            {"build/release/tools/barcodepictures/barcode_pictures /tmp/tarvo-pictures",
             build + QStringLiteral("/tools/barcodepictures/barcode_pictures ") + scratch +
                 QStringLiteral("/tarvo-pictures")},
            {"bash scripts/run --camera-pictures /tmp/tarvo-pictures",
             QStringLiteral("bash scripts/run --camera-pictures ") + scratch +
                 QStringLiteral("/tarvo-pictures")},
            {"cp build/release/a /tmp/b build/release/c",
             QStringLiteral("cp ") + build + QStringLiteral("/a ") + scratch + QStringLiteral("/b ") + build +
                 QStringLiteral("/c")},
            {"bash scripts/run --reader-console", QStringLiteral("bash scripts/run --reader-console")},
        };
        for (const auto& line : lines)
            EXPECT_EQ(localLine(QString::fromLatin1(line.readme), build, scratch).toStdString(),
                      line.local.toStdString());
    }
}

TEST_F(ReadmeWalkthrough, Sp1SledScanAndTagSearch) {
    find(QStringLiteral("sp1 barcode K LOT-42"));
    withoutUserDefaults();
    run();
    expectEveryLineTaken(2);
    EXPECT_EQ(sentName(), QStringLiteral("LOT-42"));

    ASSERT_FALSE(waitForColour(QColor(SamplePages::doneHeaderColour), {}, 2000).isNull());
    window->click(areaOf(SamplePages::moreButton, 2).center());
    ASSERT_TRUE(waitUntil([&] { return !requestsFor(QStringLiteral("more")).isEmpty(); }));
    QThread::msleep(1000);
    // "Find tag 3034ABCD" is the foot of the page scrolled to its end.
    window->wheelDown({187, 400}, 10);
    QThread::msleep(500);
    window->click({187, screenSize().height() - 27});
    ASSERT_FALSE(waitForColour(locateButtonColour, QRect(locateSearchButton, QSize(40, 10)), 300).isNull())
        << terminal.log().toStdString();
    window->click(locateSearchButton);
    QThread::msleep(500);
    find(QStringLiteral("sp1 tag 3034ABCD -350"));
    type(walkthrough);
    expectEveryLineTaken(2 + int(walkthrough.size()));
    // A read reaches the screen after the console has answered its line.
    for (const char* signal : {"dbm = -35", "dbm = -80"})
        EXPECT_TRUE(waitUntil([&] { return terminal.log().contains(QLatin1String(signal)); }))
            << signal << terminal.log().toStdString();
}

TEST_F(ReadmeWalkthrough, AsReaderSledScan) {
    find(QStringLiteral("assled barcode LOT-42"));
    withoutUserDefaults();
    run();
    expectEveryLineTaken(3);
    EXPECT_EQ(sentName(), QStringLiteral("LOT-42"));
}

// The scanner's text lands in the name, the cordless scanner's in the quantity the focus moved to.
TEST_F(ReadmeWalkthrough, BluetoothScannerScan) {
    find(QStringLiteral("ble notify 313134393031323334353637383934"));
    ASSERT_TRUE(userDefaults.contains(QStringLiteral("BluetoothName=Ring scanner")));
    run();
    expectEveryLineTaken(3);
    const QJsonObject keys = sentKeys();
    EXPECT_EQ(keys[QStringLiteral("name")].toString(), QStringLiteral("4901234567894"));
    EXPECT_EQ(keys[QStringLiteral("qty")].toString(), QStringLiteral("12"));
}

// The reader listed by the line waiting at start is claimed, stays linked, and reads into the input
// that had the focus before it was claimed.
TEST_F(ReadmeWalkthrough, TecReaderScan) {
    find(QStringLiteral("tec barcode B 4901234567894"));
    ASSERT_TRUE(userDefaults.contains(QStringLiteral("BluetoothType=UF-3000")));
    start();
    // The barcode line is typed once the reader is claimed, as the README asks.
    ASSERT_TRUE(waitUntil([&] { return terminal.log().contains(QStringLiteral("reconnected: 0")); }, 30000))
        << terminal.log().toStdString();
    type(walkthrough.mid(startLine + 1));
    expectEveryLineTaken(2);
    EXPECT_TRUE(
        terminal.log().contains(QStringLiteral("\"claimDevice\" QList(QVariant(QString, \"UF3000-00001\"))")))
        << terminal.log().toStdString();
    const QSettings defaults(terminal.userDefaults(), QSettings::IniFormat);
    EXPECT_TRUE(defaults.value(QStringLiteral("BluetoothSwitch")).toBool()) << terminal.log().toStdString();
    EXPECT_FALSE(terminal.log().contains(QStringLiteral("is forgotten"))) << terminal.log().toStdString();
    EXPECT_EQ(sentName(), QStringLiteral("4901234567894"));
}

// Positions of the recorded drive go to the page server's "gps.do" every five seconds.
TEST_F(ReadmeWalkthrough, GpsReportsTheRecordedDrive) {
    find(QStringLiteral("--nmea-log tools/gps/drive.nmea"));
    withoutUserDefaults();
    seedConfig({{QStringLiteral("GPS_SendServiceStatus"), QStringLiteral("1")},
                {QStringLiteral("GPS_RequestUrl"), QStringLiteral("gps.do")},
                {QStringLiteral("GPS_SendTime"), QStringLiteral("5:5")}});
    start();
    ASSERT_TRUE(waitUntil([&] { return !requestsFor(QStringLiteral("gps.do")).isEmpty(); }, 12000))
        << terminal.log().toStdString();
    // Each coordinate goes as "<time>:<degrees>".
    const QJsonObject keys = requestsFor(QStringLiteral("gps.do")).first()[QStringLiteral("keys")].toObject();
    const auto degrees = [&](const char* key) {
        return keys[QLatin1String(key)].toString().section(QLatin1Char(':'), -1).toDouble();
    };
    EXPECT_NEAR(degrees("_la"), 35.5, 0.01) << QJsonDocument(keys).toJson().toStdString();
    EXPECT_NEAR(degrees("_lo"), 139.25, 0.01) << QJsonDocument(keys).toJson().toStdString();
}

// The camera reads the sample pictures on "scan": the EAN-13 into the item, the QR code into the lot,
// and the page sends both.
TEST_F(ReadmeWalkthrough, CameraScan) {
    find(QStringLiteral("--camera-pictures /tmp/tarvo-pictures"));
    withoutUserDefaults();
    start();
    window->click(areaOf(SamplePages::okButton, 2).center());
    ASSERT_FALSE(waitForColour(QColor(SamplePages::doneHeaderColour), {}, 2000).isNull())
        << terminal.log().toStdString();
    window->click(areaOf(SamplePages::scanButton, 2).center());
    ASSERT_TRUE(waitUntil([&] { return requestsFor(QStringLiteral("next")).size() == 2; }, 15000))
        << terminal.log().toStdString();
    window->saveScreenshot(testName() + QStringLiteral(".png"));
    const QJsonObject keys = requestsFor(QStringLiteral("next")).last()[QStringLiteral("keys")].toObject();
    EXPECT_EQ(keys[QStringLiteral("item")].toString(), QStringLiteral("4901234567894"));
    EXPECT_EQ(keys[QStringLiteral("lot")].toString(), QStringLiteral("LOT-42"));
}

// The offline walkthrough as the README gives it: with automatic batch mode, "Offline pages" and
// "Store pages" store the batch menu and the order form; with the page server stopped, "Order form"
// shows the stored batch menu, its "Order form" the stored form, and "Save" stores a record; the
// terminal started again once the server is back on its port sends the record from the batch
// sending screen.
TEST_F(ReadmeWalkthrough, BatchStoredOfflineIsSentOnceTheServerIsBack) {
    const QString steps = readmeParagraph(QStringLiteral("To try it: set `autoBatch` to \"1\""));
    ASSERT_FALSE(steps.isEmpty());
    qsizetype at = 0;
    for (const char* step :
         {"\"Offline pages\"", "\"Store pages\"", "Stop the page server", "\"Order form\"", "\"Order form\"",
          "\"Save\"", "Close the terminal", "--port PORT", "start the terminal"}) {
        at = steps.indexOf(QLatin1String(step), at);
        ASSERT_GE(at, 0) << step << " is not where the README's steps have it:\n" << steps.toStdString();
    }
    seedConfig({{QStringLiteral("autoBatch"), QStringLiteral("1")}});
    startServer();
    startTerminal(server.port());
    waitForSampleForm();

    window->click(areaOf(SamplePages::offlineButton, 2).center());
    const QRect orderForm = areaOf(SamplePages::orderButton, 2);
    ASSERT_FALSE(waitForColour(QColor(SamplePages::backColour), orderForm, 2000).isNull())
        << terminal.log().toStdString();
    const QRect storePages = areaOf(SamplePages::storePagesButton, 2);
    window->click(storePages.center());
    const QDir batchs(terminal.documents() + QStringLiteral("/Batchs"));
    ASSERT_TRUE(waitUntil([&] {
        return batchs.exists(QStringLiteral("batchmenu.zqk")) && batchs.exists(QStringLiteral("order.zqk"));
    })) << terminal.log().toStdString();
    // "The pages were stored." dims the page and waits for its OK, the one button at the foot of its box.
    const auto headerShows = [&] {
        const QImage header = window->screenshot().copy(0, 0, screenSize().width(), pageBody().top());
        return PagePicture::pixelsOf(header, QColor(SamplePages::headerColour)) > 0;
    };
    const auto alertBox = [&] {
        const QImage body = window->screenshot().copy(pageBody());
        return PagePicture::areaOf(body, QColor(0xF2, 0xF2, 0xF2)).translated(pageBody().topLeft());
    };
    ASSERT_TRUE(waitUntil([&] { return !headerShows() && alertBox().height() > 100; }))
        << terminal.log().toStdString();
    const QRect box = alertBox();
    window->click({box.center().x(), box.bottom() - 10});
    ASSERT_TRUE(waitUntil(headerShows)) << terminal.log().toStdString();

    server.stop();
    window->click(orderForm.center());
    // The stored batch menu has only the page's colour where "Store pages" was.
    ASSERT_TRUE(waitUntil([&] {
        return PagePicture::pixelsOf(window->screenshot().copy(storePages),
                                     QColor(SamplePages::pageColour)) ==
               storePages.width() * storePages.height();
    })) << terminal.log().toStdString();
    window->saveScreenshot(testName() + QStringLiteral("-menu.png"));
    window->click(orderForm.center());
    const QRect save = areaOf(SamplePages::okButton, 2);
    ASSERT_FALSE(waitForColour(QColor(SamplePages::okColour), save, 2000).isNull())
        << terminal.log().toStdString();
    // A tap on the page that a tap showed, within the double-click interval, is that tap's second.
    QThread::msleep(QGuiApplication::styleHints()->mouseDoubleClickInterval());
    window->click(areaOf(SamplePages::quantityInput).center());
    window->type(QStringLiteral("7"));
    window->click(save.center());
    const auto storedRecords = [&] {
        QFile records(batchs.filePath(QStringLiteral("batch.rst")));
        return records.open(QIODevice::ReadOnly) ? records.readAll() : QByteArray();
    };
    ASSERT_TRUE(waitUntil([&] { return storedRecords().contains("saved?"); }))
        << terminal.log().toStdString();
    EXPECT_TRUE(storedRecords().contains("qty=7")) << storedRecords().toStdString();
    EXPECT_TRUE(requestsFor(QStringLiteral("saved")).isEmpty());

    ASSERT_EQ(::kill(pid_t(terminal.pid()), SIGTERM), 0);
    ASSERT_TRUE(waitUntil([&] { return !terminal.isRunning(); }));
    ASSERT_TRUE(server.restart());
    startTerminal(server.port());
    // "Send" of the batch sending screen, a white button on the dark screen.
    const QRect send(60, 280, 255, 44);
    ASSERT_FALSE(waitForColour(Qt::white, send, 2000).isNull()) << terminal.log().toStdString();
    window->saveScreenshot(testName() + QStringLiteral("-sending.png"));
    window->click(send.center());
    ASSERT_TRUE(waitUntil([&] { return !requestsFor(QStringLiteral("saved")).isEmpty(); }))
        << terminal.log().toStdString();
    const QJsonObject keys = requestsFor(QStringLiteral("saved")).first()[QStringLiteral("keys")].toObject();
    EXPECT_EQ(keys[QStringLiteral("qty")].toString(), QStringLiteral("7"))
        << QJsonDocument(keys).toJson().toStdString();
    EXPECT_TRUE(keys.contains(QStringLiteral("_bi"))) << QJsonDocument(keys).toJson().toStdString();
}

// The settings walkthrough: with the readers in range, the settings stroke on the bare page, then
// "Bluetooth reader", the reader type row and "Bluetooth scanner" list the named scanner.
TEST_F(ReadmeWalkthrough, SettingsListTheScannerInRange) {
    find(QStringLiteral("ble add C0:FF:EE:00:00:01 Ring scanner\ntec ble A1B2C3D4E5F6GH"));
    withoutUserDefaults();
    run();
    expectEveryLineTaken(2);
    // A "Z" over the bare page below the buttons.
    QList<QPoint> stroke;
    const QList<QPoint> corners{{40, 505}, {330, 510}, {50, 645}, {335, 650}};
    for (qsizetype i = 1; i < corners.size(); ++i)
        for (int step = 0; step < 8; ++step)
            stroke.append(corners[i - 1] + (corners[i] - corners[i - 1]) * step / 8);
    stroke.append(corners.last());
    window->drag(stroke);
    // Each row is tapped once its screen is pushed and has slid in.
    const QPoint bluetoothReaderRow{187, 311};
    const QPoint firstRow{187, 135};
    for (const auto& [screen, row] : {std::pair{"SettingMainController", bluetoothReaderRow},
                                      {"BluetoothInfoViewController", firstRow},
                                      {"BluetoothTypeViewController", firstRow}}) {
        const QString pushed = QStringLiteral("pushed \"%1\"").arg(screen);
        ASSERT_TRUE(waitUntil([&] { return terminal.log().contains(pushed); }))
            << terminal.log().toStdString();
        waitUntilSettled();
        window->click(row);
    }
    ASSERT_TRUE(waitUntil([&] {
        return terminal.log().contains(QStringLiteral("pushed \"BlueToothViewController\""));
    })) << terminal.log().toStdString();
    // The scanner is the one white row of the list.
    EXPECT_FALSE(waitForColour(Qt::white, {0, 114, 375, 44}, 375 * 40, 2000).isNull());
    EXPECT_TRUE(waitForColour(Qt::white, {0, 160, 375, 44}, 375, 100).isNull());
    window->saveScreenshot(testName() + QStringLiteral(".png"));
}

} // namespace
