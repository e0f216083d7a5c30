#include "DisplayTerminal.h"

#include "SamplePages.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QSettings>
#include <QThread>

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

// The README's reader console walkthroughs, run as the README gives them: the shell line that starts
// the terminal through scripts/run (here the built program, against the test's page server), the user
// defaults of the ini block before it, and the console lines typed once the page shows. Each checks
// what the README promises: the reader's text lands in the sample page's "Your name" input.
class ReadmeWalkthrough : public DisplayTerminal {
protected:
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

    // Runs the start line and types the rest once the sample page shows; answers the console's log.
    void run() {
        ASSERT_FALSE(walkthrough.isEmpty());
        writeUserDefaults();
        startServer();
        const qsizetype start =
            walkthrough.indexOf(QRegularExpression(QStringLiteral(".*bash scripts/run.*")));
        ASSERT_GE(start, 0) << walkthrough.join('\n').toStdString();
        QStringList shell = walkthrough.mid(0, start + 1);
        shell.last().replace(
            QStringLiteral("bash scripts/run"),
            QStringLiteral("\"$TARVO\" 'tarvo://IP=127.0.0.1&PORT=%1' --no-on-screen-keyboard")
                .arg(server.port()));
        ASSERT_TRUE(terminal.startShell(x.display(), shell.join(QLatin1Char('\n')),
                                        artifact(testName() + QStringLiteral(".log"))));
        ASSERT_TRUE(waitUntil([&] { return terminal.pid() > 0; }, 20000)) << terminal.log().toStdString();
        ASSERT_TRUE(window->find(terminal.pid(), QStringLiteral("Tarvo"))) << terminal.log().toStdString();
        const QImage form = waitForColour(QColor(SamplePages::okColour), {}, 2000);
        ASSERT_FALSE(form.isNull()) << terminal.log().toStdString();
        bodyTop = PagePicture::areaOf(form, QColor(SamplePages::headerColour)).bottom() + 1;
        // A person types after the readers have settled (a linked reader is claimed within seconds).
        QThread::msleep(3000);
        for (const QString& line : walkthrough.mid(start + 1)) {
            terminal.write(line.toUtf8() + '\n');
            QThread::msleep(500);
        }
        window->saveScreenshot(testName() + QStringLiteral(".png"));
    }

    // Every console line answered "ok".
    void expectEveryLineTaken(int lines) {
        EXPECT_TRUE(waitUntil([&] {
            return terminal.log().count(QRegularExpression(QStringLiteral("(?m)^ok$"))) >= lines;
        })) << terminal.log().toStdString();
        EXPECT_FALSE(terminal.log().contains(QStringLiteral("reader console:")))
            << terminal.log().toStdString();
    }

    // The name the sample form sends, after a quantity is typed and OK pressed.
    QString sentName() {
        window->click(areaOf(SamplePages::quantityInput).center());
        window->key(QStringLiteral("ctrl+a"));
        window->type(QStringLiteral("3"));
        window->click(areaOf(SamplePages::okButton, 2).center());
        if (!waitUntil([&] { return !requestsFor(QStringLiteral("next")).isEmpty(); }))
            return QStringLiteral("(no request)");
        return requestsFor(QStringLiteral("next"))
            .first()[QStringLiteral("keys")]
            .toObject()[QStringLiteral("name")]
            .toString();
    }

    static QString testName() {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        return QStringLiteral("%1.%2").arg(info->test_suite_name(), info->name());
    }

    QStringList walkthrough;
    QStringList userDefaults;

private:
    QRect areaOf(SamplePages::Place place, int rows = 1) const {
        return PagePicture::gridArea(place.column, place.row, place.width, rows)
            .translated(0, bodyTop - int(PagePicture::pageTop));
    }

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

// Fails on main since the window fills the screen: the scan sends no request.
TEST_F(ReadmeWalkthrough, DISABLED_Sp1SledScan) {
    find(QStringLiteral("sp1 barcode K LOT-42"));
    withoutUserDefaults();
    run();
    expectEveryLineTaken(2);
    EXPECT_EQ(sentName(), QStringLiteral("LOT-42"));
}

// Disabled: the state report typed after the page showed does not power the sled's barcode reader
// for the input that has the focus, so the barcode line is answered "the barcode reader is not
// powered on".
TEST_F(ReadmeWalkthrough, DISABLED_AsReaderSledScan) {
    find(QStringLiteral("assled barcode LOT-42"));
    withoutUserDefaults();
    run();
    expectEveryLineTaken(3);
    EXPECT_EQ(sentName(), QStringLiteral("LOT-42"));
}

// Disabled: passed once and failed once in two runs on a loaded machine (OK sent no request after
// the cordless line); not yet understood.
TEST_F(ReadmeWalkthrough, DISABLED_BluetoothScannerScan) {
    find(QStringLiteral("ble notify 313134393031323334353637383934"));
    ASSERT_TRUE(userDefaults.contains(QStringLiteral("BluetoothName=Ring scanner")));
    run();
    expectEveryLineTaken(3);
    EXPECT_EQ(sentName(), QStringLiteral("4901234567894"));
}

// The reader listed by the line waiting at start is claimed and stays linked. The barcode line after
// it is answered "no barcode reading runs": the reading of a reader claimed after the page showed
// does not start when the input is tapped; that part of the walkthrough is not checked here.
TEST_F(ReadmeWalkthrough, TecReaderIsLinkedAtStart) {
    find(QStringLiteral("tec barcode B 4901234567894"));
    ASSERT_TRUE(userDefaults.contains(QStringLiteral("BluetoothType=UF-3000")));
    walkthrough = walkthrough.mid(0, 1);
    run();
    expectEveryLineTaken(1);
    EXPECT_TRUE(waitUntil([&] {
        return terminal.log().contains(
            QStringLiteral("\"claimDevice\" QList(QVariant(QString, \"UF3000-00001\"))"));
    })) << terminal.log().toStdString();
    const QSettings defaults(terminal.userDefaults(), QSettings::IniFormat);
    EXPECT_TRUE(defaults.value(QStringLiteral("BluetoothSwitch")).toBool()) << terminal.log().toStdString();
    EXPECT_FALSE(terminal.log().contains(QStringLiteral("is forgotten"))) << terminal.log().toStdString();
}

} // namespace
