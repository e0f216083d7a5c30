/*
 * Starts the built program as a real process and checks its exit status, output, files and effect
 * on a terminal that already runs. The command line and folder tests use a bare QProcess with an
 * environment of their own. The SecondStart tests first bring up the fixture's terminal with
 * showForm, then start the program again on the same folders, start another beside it, or kill the
 * first and start anew. What the running terminal did is read from its log, its config file and
 * the requests the page servers received.
 */
#include "DisplayTerminal.h"

#include "ClosedPort.h"
#include "SamplePages.h"

#include <QFile>
#include <QRegularExpression>

#include <csignal>

#include <sys/stat.h>

namespace {

struct Ended {
    // Stays -1 when the program doesn't start, outlasts the time limit or crashes, a value no
    // normal exit gives here.
    int status = -1;
    QString out;
    QString err;
};

// Runs the program to its end with the arguments and the environment.
Ended runToEnd(const QStringList& arguments, const QProcessEnvironment& env) {
    QProcess program;
    program.setProcessEnvironment(env);
    program.start(QStringLiteral(TARVO_PROGRAM), arguments);
    Ended ended;
    if (!program.waitForFinished(30000)) {
        program.kill();
        // Waits for the killed process to be gone before the QProcess is destroyed; the output is
        // left empty in this case.
        program.waitForFinished();
        return ended;
    }
    ended.status = program.exitStatus() == QProcess::NormalExit ? program.exitCode() : -1;
    ended.out = QString::fromUtf8(program.readAllStandardOutput());
    ended.err = QString::fromUtf8(program.readAllStandardError());
    return ended;
}

// The help, the version and a wrong option are answered with no X server to reach.
TEST(ProgramCommandLine, AnswersWithoutADisplay) {
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.remove(QStringLiteral("DISPLAY"));
    env.remove(QStringLiteral("WAYLAND_DISPLAY"));
    // With xcb chosen and no display named, Qt would abort while setting up its GUI, so a clean
    // exit shows that the options are answered before that.
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
    // In an AddressSanitizer build a leak report would change the exit status and add to the error
    // output, both of which are checked here.
    env.insert(QStringLiteral("ASAN_OPTIONS"), QStringLiteral("detect_leaks=0"));

    const Ended help = runToEnd({QStringLiteral("--help")}, env);
    EXPECT_EQ(help.status, 0) << help.err.toStdString();
    for (const char* option : {"--reader-console", "--reader-commands", "--camera-pictures", "--nmea-log",
                               "--no-on-screen-keyboard", "--window-size", "--version"})
        EXPECT_TRUE(help.out.contains(QString::fromLatin1(option))) << option;

    const Ended version = runToEnd({QStringLiteral("--version")}, env);
    EXPECT_EQ(version.status, 0) << version.err.toStdString();
    EXPECT_EQ(version.out, QStringLiteral("Tarvo " TARVO_VERSION "\n"));

    const Ended wrong = runToEnd({QStringLiteral("--bogus")}, env);
    EXPECT_EQ(wrong.status, 2);
    EXPECT_TRUE(wrong.err.contains(QStringLiteral("Unknown option 'bogus'"))) << wrong.err.toStdString();
    EXPECT_TRUE(wrong.out.isEmpty());
}

// Gives the permission bits together with setuid, setgid and sticky, so a stray special bit fails
// the comparison too; -1 when the path can't be read, which equals no mode.
int modeOf(const QString& path) {
    struct stat status {};
    return ::stat(QFile::encodeName(path).constData(), &status) == 0 ? int(status.st_mode & 07777) : -1;
}

// The Documents folder the terminal makes, with the folders above it, and the lock it holds there are
// its owner's alone, whatever mask the shell that starts it has.
TEST(ProgramStart, MakesItsDocumentsFoldersAndLockForTheOwnerAlone) {
    QTemporaryDir root;
    // None of these three levels exists yet, so the program has to make each of them.
    const QString documents = root.filePath(QStringLiteral("made/for/Documents"));
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    env.insert(QStringLiteral("TARVO_DOCUMENTS"), documents);
    // Home, config and cache all lie in the temporary folder, which keeps the run away from the
    // user's own files.
    env.insert(QStringLiteral("HOME"), root.path());
    env.insert(QStringLiteral("XDG_CONFIG_HOME"), root.filePath(QStringLiteral("config")));
    env.insert(QStringLiteral("XDG_CACHE_HOME"), root.filePath(QStringLiteral("cache")));
    env.insert(QStringLiteral("ASAN_OPTIONS"), QStringLiteral("detect_leaks=0"));
    const ClosedPort server;
    QProcess program;
    program.setProcessEnvironment(env);
    // Runs in the child just before the program is executed, so the test's own mask stays as it
    // was. Under 022 the usual 0666 and 0777 would end as 0644 and 0755, so the 0600 and 0700
    // expected below can't come from the mask.
    program.setChildProcessModifier([] { ::umask(022); });
    program.start(QStringLiteral(TARVO_PROGRAM),
                  QStringList{QStringLiteral("tarvo://IP=127.0.0.1&PORT=%1").arg(server.port())} +
                      TerminalProgram::phoneOptions());
    const QString lock = documents + QStringLiteral("/.Tarvo.lock");
    // Waits for content and not just for the file, as a missing file also has size 0; the new
    // QFileInfo in each round avoids a cached size.
    const bool locked = waitUntil([&] { return QFileInfo(lock).size() > 0; }, 20000);
    // EXPECT and not ASSERT, so that a failure still reaches the kill at the end.
    EXPECT_TRUE(locked) << program.readAllStandardError().toStdString();
    if (locked) {
        EXPECT_EQ(modeOf(lock), 0600);
        for (const char* folder : {"made", "made/for", "made/for/Documents"})
            EXPECT_EQ(modeOf(root.filePath(QString::fromLatin1(folder))), 0700) << folder;
    }
    program.kill();
    program.waitForFinished();
}

// A second start of the program on the terminal's own folders, as a desktop entry or a link would
// start it.
class SecondStart : public DisplayTerminal {
protected:
    // Blocks until the second process ends. One that stayed up as a terminal of its own would be
    // killed after 30 seconds and give status -1.
    Ended startAgain(const QStringList& arguments) {
        return runToEnd(arguments, terminal.environment(x.display()));
    }

    // Reads the file afresh on each call, so it can be polled. A missing file or key, or a value
    // that isn't a string element, gives an empty string.
    QString configValue(const QString& key) const {
        QFile config(terminal.documents() + QStringLiteral("/config.plist"));
        if (!config.open(QIODevice::ReadOnly))
            return {};
        // Dropping all whitespace lets the pattern expect the string right after its key, whatever
        // the indentation; spaces within values are lost as well.
        const QString text =
            QString::fromUtf8(config.readAll()).remove(QRegularExpression(QStringLiteral("\\s")));
        const QRegularExpressionMatch found =
            QRegularExpression(QStringLiteral("<key>%1</key><string>([^<]*)</string>").arg(key)).match(text);
        return found.captured(1);
    }

    // The window area of a place of the index page's body, below its header bar.
    QRect areaOf(SamplePages::Place place, int rows = 1) const {
        // gridArea counts from pageTop, so the result moves down by the difference: with a body
        // starting at 80, row 1 goes from 20 to 80. Needs showForm to have run, as bodyTop is 0
        // before.
        return PagePicture::gridArea(place.column, place.row, place.width, rows)
            .translated(0, bodyTop - int(PagePicture::pageTop));
    }

    void showForm() {
        launch();
        const QImage form = waitForColour(QColor(SamplePages::okColour), {}, 2000);
        ASSERT_FALSE(form.isNull()) << terminal.log().toStdString();
        // Measured from the picture and not assumed; QRect's bottom is the last row inside the
        // header, hence the 1 added.
        bodyTop = PagePicture::areaOf(form, QColor(SamplePages::headerColour)).bottom() + 1;
    }

    int bodyTop = 0;
};

TEST_F(SecondStart, HandsItsLinkToTheRunningTerminalWhichUsesItForTheNextRequest) {
    showForm();
    QTemporaryDir otherPages;
    // A second server with its own pages and request list, so that each request shows which server
    // the terminal turned to.
    PageServerProcess other;
    ASSERT_TRUE(other.start(otherPages.path()));

    const Ended second =
        startAgain({QStringLiteral("tarvo://IP=127.0.0.1&PORT=%1&GROUP=7").arg(other.port())});
    EXPECT_EQ(second.status, 0) << second.err.toStdString();
    const QString said = QStringLiteral("Tarvo: a terminal already runs on %1 (process %2); the link was "
                                        "handed over to it\n")
                             .arg(terminal.documents())
                             .arg(terminal.pid());
    // The process named must be the running terminal, not the one just started, and the message
    // must come exactly once.
    EXPECT_EQ(second.err.count(said), 1) << second.err.toStdString();
    // The second process may have ended before the running terminal has stored the link, so the
    // port is polled before the group and the log are checked.
    ASSERT_TRUE(waitUntil([&] {
        return configValue(QStringLiteral("TarvoServer_port")) == QString::number(other.port());
    })) << terminal.log().toStdString();
    EXPECT_EQ(configValue(QStringLiteral("htgroup")), QStringLiteral("7"));
    EXPECT_TRUE(terminal.log().contains(QStringLiteral("handed over a link")))
        << terminal.log().toStdString();

    // The page on the screen stays; the next request goes to the new server.
    window->click(areaOf(SamplePages::nameInput).center());
    window->type(QStringLiteral("Anna K"));
    window->click(areaOf(SamplePages::quantityInput).center());
    window->type(QStringLiteral("12"));
    // The button is two rows high; with the default of one row the click would land above its
    // middle.
    window->click(areaOf(SamplePages::okButton, 2).center());
    ASSERT_TRUE(waitUntil([&] { return !other.requests().isEmpty(); })) << terminal.log().toStdString();
    EXPECT_EQ(other.requests().first()[QStringLiteral("page")].toString(), QStringLiteral("next"));
    EXPECT_EQ(other.requests().first()[QStringLiteral("keys")].toObject()[QStringLiteral("name")].toString(),
              QStringLiteral("Anna K"));
    // Checked only once the other server has its request, so an empty list here means the request
    // wasn't sent to the old one.
    EXPECT_TRUE(requestsFor(QStringLiteral("next")).isEmpty());
}

TEST_F(SecondStart, WithoutALinkOnlyAsksForTheWindow) {
    showForm();
    // Noted before the second start, to show afterwards that a start without a link leaves the
    // server setting alone.
    const QString port = configValue(QStringLiteral("TarvoServer_port"));
    const Ended second = startAgain({});
    EXPECT_EQ(second.status, 0) << second.err.toStdString();
    const QString said = QStringLiteral("Tarvo: a terminal already runs on %1 (process %2); no link was "
                                        "handed over, it was asked to show its window\n")
                             .arg(terminal.documents())
                             .arg(terminal.pid());
    EXPECT_EQ(second.err.count(said), 1) << second.err.toStdString();
    // The log line shows that the running terminal has dealt with the second start; comparing the
    // port earlier would prove nothing.
    ASSERT_TRUE(waitUntil([&] { return terminal.log().contains(QStringLiteral("handed over no link")); }))
        << terminal.log().toStdString();
    EXPECT_EQ(configValue(QStringLiteral("TarvoServer_port")), port);
    EXPECT_TRUE(staysUp(300));
}

TEST_F(SecondStart, OnAnotherFolderRunsBesideTheFirst) {
    showForm();
    TerminalProgram beside;
    // Shares the display and the page server with the first terminal but logs to a file of its
    // own.
    ASSERT_TRUE(beside.start(x.display(), server.port(), artifact(QStringLiteral("SecondStart.beside.log"))));
    WindowDriver besideWindow(x.display());
    // Looked up by process id as well as title, since the first terminal is still on the same
    // display.
    EXPECT_TRUE(besideWindow.find(beside.pid(), QStringLiteral("Tarvo"))) << beside.log().toStdString();
    EXPECT_TRUE(beside.isRunning());
    EXPECT_TRUE(terminal.isRunning());
}

TEST_F(SecondStart, AfterTheTerminalWasKilledRunsTheTerminal) {
    showForm();
    // SIGKILL can't be caught, so the terminal gets no chance to tidy up, and its lock file is
    // left behind as the case needs.
    ASSERT_EQ(::kill(pid_t(terminal.pid()), SIGKILL), 0);
    // The old process must be gone first, or the new start would meet a terminal that still runs.
    ASSERT_TRUE(waitUntil([&] { return !terminal.isRunning(); }));
    ASSERT_TRUE(QFile::exists(terminal.documents() + QStringLiteral("/.Tarvo.lock")));
    startTerminal(server.port());
    // Seeing the form again shows that the leftover file alone doesn't keep a new terminal from
    // starting.
    EXPECT_FALSE(waitForColour(QColor(SamplePages::okColour)).isNull()) << terminal.log().toStdString();
}

} // namespace
