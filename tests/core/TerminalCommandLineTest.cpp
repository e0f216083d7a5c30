/*
 * Feeds argument lists to TerminalCommandLine and checks the two ways they can end. Either
 * options() holds a value, whose fields are then compared, or it is empty and answer() supplies
 * the text and the exit status. For the second way answerOf() hands answer() two temporary files
 * and contentOf() reads them back, so what went to each stream can be checked separately.
 */
#include "core/TerminalCommandLine.h"

#include <QCoreApplication>

#include <gtest/gtest.h>

#include <cstdio>

namespace {

// What answer() printed on each stream, and its exit status.
struct Answer {
    // Not 0, so an Answer that was never filled in cannot pass for a success.
    int status = -1;
    QString out;
    QString err;
};

// Takes the file over and closes it, so the caller must not use it afterwards. The rewind is
// needed because writing left the position behind the printed text.
QString contentOf(std::FILE* file) {
    std::rewind(file);
    QByteArray bytes;
    char buffer[4096];
    // A count of 0 ends the loop, and the last piece is usually short: 5000 bytes arrive as 4096
    // and then 904.
    while (const size_t count = std::fread(buffer, 1, sizeof buffer, file))
        bytes.append(buffer, qsizetype(count));
    std::fclose(file);
    return QString::fromUtf8(bytes);
}

Answer answerOf(const TerminalCommandLine& commandLine) {
    std::FILE* out = std::tmpfile();
    std::FILE* err = std::tmpfile();
    Answer answer;
    answer.status = commandLine.answer(out, err);
    answer.out = contentOf(out);
    answer.err = contentOf(err);
    return answer;
}

TEST(TerminalCommandLine, OptionsAreReadTheQtWay) {
    // Values come both as the next argument and after an equals sign. The link's scheme is in
    // capitals: it must be accepted and kept exactly as typed.
    const TerminalCommandLine commandLine({"Tarvo", "--reader-console", "--camera-pictures", "/tmp/pics",
                                           "--nmea-log=drive.nmea", "--reader-commands", "start.txt",
                                           "--no-on-screen-keyboard", "TARVO://IP=10.0.0.5&PORT=9000"});
    ASSERT_TRUE(commandLine.options());
    const TerminalOptions& options = *commandLine.options();
    EXPECT_TRUE(options.readerConsole);
    EXPECT_EQ(options.cameraPictures, "/tmp/pics");
    EXPECT_EQ(options.nmeaLog, "drive.nmea");
    EXPECT_EQ(options.readerCommands, "start.txt");
    EXPECT_FALSE(options.onScreenKeyboard);
    EXPECT_EQ(options.launchUrl, "TARVO://IP=10.0.0.5&PORT=9000");
}

TEST(TerminalCommandLine, NothingGivenIsThePlainTerminal) {
    const TerminalCommandLine commandLine({"Tarvo"});
    ASSERT_TRUE(commandLine.options());
    EXPECT_FALSE(commandLine.options()->readerConsole);
    EXPECT_FALSE(commandLine.options()->launchUrl);
    EXPECT_FALSE(commandLine.options()->cameraPictures);
    EXPECT_TRUE(commandLine.options()->onScreenKeyboard);
}

// The options the window system reads itself are not refused.
TEST(TerminalCommandLine, QtOptionsPassThrough) {
    const TerminalCommandLine commandLine(
        {"Tarvo", "-platform", "offscreen", "-display", ":5", "-reverse", "--window-size", "375x667"});
    ASSERT_TRUE(commandLine.options());
}

TEST(TerminalCommandLine, TheWindowSizeIsWidthByHeight) {
    // The second row puts the link before the option, so options must still be read after a plain
    // argument. Without the option the size stays empty instead of getting a default.
    const struct {
        QStringList arguments;
        std::optional<QSize> size;
    } cases[] = {
        {{"Tarvo", "--window-size", "375x667"}, QSize(375, 667)},
        {{"Tarvo", "tarvo://IP=1.2.3.4", "--window-size=1280x800"}, QSize(1280, 800)},
        {{"Tarvo"}, std::nullopt},
    };
    for (const auto& c : cases) {
        const TerminalCommandLine commandLine(c.arguments);
        ASSERT_TRUE(commandLine.options()) << c.arguments.join(' ').toStdString();
        EXPECT_EQ(commandLine.options()->windowSize, c.size) << c.arguments.join(' ').toStdString();
    }
}

TEST(TerminalCommandLine, WrongArgumentsAreAClearErrorWithStatusTwo) {
    // Each text is only a part of the expected message. "-375x667" must be taken as the value of
    // --window-size although it starts with a dash, and "0x667" is refused as a size with no
    // width, not read as a hexadecimal number.
    const struct {
        QStringList arguments;
        const char* said;
    } cases[] = {
        {{"Tarvo", "--bogus"}, "Unknown option 'bogus'"},
        {{"Tarvo", "--camera-pictures"}, "Missing value after '--camera-pictures'"},
        {{"Tarvo", "http://example.com"}, "'http://example.com' is not a tarvo:// link"},
        {{"Tarvo", "tarvo://IP=1.2.3.4", "tarvo://PORT=1"}, "at most one link"},
        {{"Tarvo", "--window-size"}, "Missing value after '--window-size'"},
        {{"Tarvo", "--window-size", "375"}, "'375' is not a window size WxH"},
        {{"Tarvo", "--window-size", "0x667"}, "'0x667' is not a window size WxH"},
        {{"Tarvo", "--window-size", "-375x667"}, "'-375x667' is not a window size WxH"},
        {{"Tarvo", "--window-size", "375x667x24"}, "'375x667x24' is not a window size WxH"},
    };
    for (const auto& c : cases) {
        const TerminalCommandLine commandLine(c.arguments);
        EXPECT_FALSE(commandLine.options()) << c.said;
        const Answer answer = answerOf(commandLine);
        EXPECT_EQ(answer.status, TerminalCommandLine::usageError) << c.said;
        EXPECT_TRUE(answer.out.isEmpty()) << c.said;
        EXPECT_TRUE(answer.err.contains(QString::fromUtf8(c.said))) << answer.err.toStdString();
        EXPECT_TRUE(answer.err.contains("--help")) << answer.err.toStdString();
    }
}

TEST(TerminalCommandLine, HelpListsEveryOptionAndEnds) {
    for (const char* asked : {"--help", "-h"}) {
        // A valid option beside the request for help changes nothing: options() stays empty, so
        // the caller has only answer() to go on.
        const TerminalCommandLine commandLine({"Tarvo", asked, "--reader-console"});
        ASSERT_FALSE(commandLine.options()) << asked;
        const Answer answer = answerOf(commandLine);
        EXPECT_EQ(answer.status, 0);
        for (const char* option :
             {"--reader-console", "--reader-commands <file>", "--camera-pictures <folder>",
              "--nmea-log <file>", "--no-on-screen-keyboard", "--window-size <WxH>", "--version", "tarvo://"})
            EXPECT_TRUE(answer.out.contains(QString::fromLatin1(option)))
                << option << answer.out.toStdString();
        // The window system's own options stay out of the list.
        EXPECT_FALSE(answer.out.contains("-platform")) << answer.out.toStdString();
    }
}

TEST(TerminalCommandLine, VersionPrintsTheApplicationVersion) {
    // The version belongs to the whole process, so the old one is put back before the checks and
    // other tests do not see 9.8.7.
    const QString before = QCoreApplication::applicationVersion();
    QCoreApplication::setApplicationVersion(QStringLiteral("9.8.7"));
    const Answer answer = answerOf(TerminalCommandLine({"Tarvo", "--version"}));
    QCoreApplication::setApplicationVersion(before);
    EXPECT_EQ(answer.status, 0);
    EXPECT_EQ(answer.out, QCoreApplication::applicationName() + " 9.8.7\n");
}

} // namespace
