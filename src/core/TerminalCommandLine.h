#pragma once

#include <QCommandLineParser>
#include <QSize>
#include <QString>
#include <QStringList>

#include <cstdio>
#include <optional>

// What the program was asked to do on its command line.
struct TerminalOptions {
    // The tarvo:// link that opens the terminal.
    std::optional<QString> launchUrl;
    bool readerConsole = false;
    // A file of reader console commands applied before the readers start.
    std::optional<QString> readerCommands;
    std::optional<QString> cameraPictures;
    std::optional<QString> nmeaLog;
    bool onScreenKeyboard = true;
    // The window's size; nothing to fill the screen.
    std::optional<QSize> windowSize;
};

// The program's command line, read the Qt way before the window system is reached, so that the
// help, the version and a wrong argument are answered without a display. Qt's own options
// (-platform, -display, ...) are let through to the application object.
class TerminalCommandLine {
public:
    static constexpr int usageError = 2;

    explicit TerminalCommandLine(const QStringList& arguments);

    // Nothing when the program is to end at once: the help, the version or a wrong argument.
    const std::optional<TerminalOptions>& options() const { return options_; }
    // Prints the help, the version or the error and answers the exit status. The application
    // object must exist: it names the program and its version.
    int answer(std::FILE* out, std::FILE* err) const;

private:
    std::optional<TerminalOptions> read();

    QCommandLineParser parser_;
    QString error_;
    bool help_ = false;
    bool version_ = false;
    std::optional<TerminalOptions> options_;
};
