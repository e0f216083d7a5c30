/*
 * Turns the program's arguments into checked options or into an answer to print. The constructor
 * declares the options, parses the arguments and, unless help or version was asked for, lets
 * read() check the values. The results stay in the members, so answer() can print them later, once
 * the application object exists. options() is empty exactly when there is an error, a help text or
 * a version to print.
 */
#include "core/TerminalCommandLine.h"

#include "core/LaunchParams.h"

#include <QCoreApplication>
#include <QRegularExpression>

namespace {

// The option names are shared by the declarations and the lookups in read(). The parser finds a
// value only under a declared name, so a spelling that differed between the two would make the
// option look as if it was never given.
const QString readerConsole = QStringLiteral("reader-console");
const QString readerCommands = QStringLiteral("reader-commands");
const QString cameraPictures = QStringLiteral("camera-pictures");
const QString nmeaLog = QStringLiteral("nmea-log");
const QString noOnScreenKeyboard = QStringLiteral("no-on-screen-keyboard");
const QString windowSize = QStringLiteral("window-size");
const QString url = QStringLiteral("url");

QList<QCommandLineOption> terminalOptions() {
    return {
        {readerConsole, QStringLiteral("Drive the simulated readers with commands read from standard input, "
                                       "one a line; lines waiting at start are applied before the readers "
                                       "start.")},
        {readerCommands,
         QStringLiteral("Apply the reader console commands of the file before the readers start."),
         QStringLiteral("file")},
        {cameraPictures, QStringLiteral("Show the pictures of the folder in place of the camera."),
         QStringLiteral("folder")},
        {nmeaLog, QStringLiteral("Take GPS positions from the recorded NMEA log."), QStringLiteral("file")},
        {noOnScreenKeyboard, QStringLiteral("Use no on-screen keyboard.")},
        {windowSize, QStringLiteral("Open a window of this size instead of filling the screen."),
         QStringLiteral("WxH")},
    };
}

// The options QGuiApplication reads from the command line itself.
QList<QCommandLineOption> qtOptions() {
    // The parser reports an undeclared option as an error, so these are declared although their
    // values are not read here. Those in the list have a value name, which makes the parser
    // consume the next argument: without it, "offscreen" in "-platform offscreen" would count as
    // the link.
    QList<QCommandLineOption> options;
    for (const char* name :
         {"platform", "platformpluginpath", "platformtheme", "plugin", "display", "geometry", "style",
          "stylesheet", "session", "qwindowgeometry", "qwindowicon", "qwindowtitle", "qmljsdebugger"})
        options.append(QCommandLineOption(QString::fromLatin1(name), QString(), QStringLiteral("value")));
    // This one takes no value, so the argument after it is still read on its own.
    options.append(QCommandLineOption(QStringLiteral("reverse"), QString()));
    for (QCommandLineOption& option : options)
        option.setFlags(QCommandLineOption::HiddenFromHelp);
    return options;
}

// "WxH" of two positive numbers.
std::optional<QSize> sizeOf(const QString& text) {
    // At most five digits keep each number within 99999, so toInt() cannot overflow. "375x667"
    // gives 375 by 667; "0x667" has the right form but fails the check for positive numbers below.
    static const QRegularExpression form(QStringLiteral("^([0-9]{1,5})x([0-9]{1,5})$"));
    const QRegularExpressionMatch match = form.match(text);
    if (!match.hasMatch())
        return std::nullopt;
    const QSize size(match.captured(1).toInt(), match.captured(2).toInt());
    if (size.width() <= 0 || size.height() <= 0)
        return std::nullopt;
    return size;
}

// Keeps an option that was not given apart from one given with an empty value, which yields an
// empty text. When an option is repeated, its last value counts.
std::optional<QString> valueOf(const QCommandLineParser& parser, const QString& name) {
    if (!parser.isSet(name))
        return std::nullopt;
    return parser.value(name);
}

} // namespace

TerminalCommandLine::TerminalCommandLine(const QStringList& arguments) {
    parser_.setApplicationDescription(
        QStringLiteral("The Tarvo data-entry terminal. One terminal runs per Documents folder "
                       "($TARVO_DOCUMENTS); a second start hands its link to the running one."));
    // Makes "-platform" one long option. By default the parser would split a word after a single
    // dash into one-letter options.
    parser_.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);
    const QCommandLineOption help = parser_.addHelpOption();
    const QCommandLineOption version = parser_.addVersionOption();
    parser_.addOptions(terminalOptions());
    parser_.addOptions(qtOptions());
    parser_.addPositionalArgument(url,
                                  QStringLiteral("A tarvo:// link with the server settings, "
                                                 "for example tarvo://IP=192.168.1.10&PORT=9100."),
                                  QStringLiteral("[url]"));
    // parse() only records what went wrong, where process() would print and end the program
    // itself. It skips the first argument, so the list must start with the program's name.
    if (!parser_.parse(arguments)) {
        error_ = parser_.errorText();
        return;
    }
    help_ = parser_.isSet(help);
    version_ = parser_.isSet(version);
    // With help or version asked for, the values are not checked, so a malformed link beside
    // --help still gets the help. An unknown option has already ended in an error above.
    if (!help_ && !version_)
        options_ = read();
}

std::optional<TerminalOptions> TerminalCommandLine::read() {
    TerminalOptions options;
    const QStringList positional = parser_.positionalArguments();
    // Each early return below sets error_ first, as answer() recognises a failure by that text
    // alone.
    if (positional.size() > 1) {
        error_ = QStringLiteral("Give at most one link.");
        return std::nullopt;
    }
    if (!positional.isEmpty()) {
        options.launchUrl = LaunchParams::launchUrl(positional);
        if (!options.launchUrl) {
            error_ = QStringLiteral("'%1' is not a tarvo:// link.").arg(positional.first());
            return std::nullopt;
        }
    }
    options.readerConsole = parser_.isSet(readerConsole);
    options.readerCommands = valueOf(parser_, readerCommands);
    options.cameraPictures = valueOf(parser_, cameraPictures);
    options.nmeaLog = valueOf(parser_, nmeaLog);
    options.onScreenKeyboard = !parser_.isSet(noOnScreenKeyboard);
    if (parser_.isSet(windowSize)) {
        options.windowSize = sizeOf(parser_.value(windowSize));
        if (!options.windowSize) {
            error_ = QStringLiteral("'%1' is not a window size WxH, such as 375x667.")
                         .arg(parser_.value(windowSize));
            return std::nullopt;
        }
    }
    return options;
}

// An error goes to err with status 2. Help or version goes to out with status 0, help winning when
// both were asked for.
int TerminalCommandLine::answer(std::FILE* out, std::FILE* err) const {
    const QString program = QCoreApplication::applicationName();
    if (!error_.isEmpty()) {
        std::fprintf(err, "%s: %s\nTry '%s --help' for the options.\n", qPrintable(program),
                     qPrintable(error_), qPrintable(program));
        return usageError;
    }
    if (help_)
        std::fputs(qPrintable(parser_.helpText()), out);
    else if (version_)
        std::fprintf(out, "%s %s\n", qPrintable(program), qPrintable(QCoreApplication::applicationVersion()));
    return 0;
}
