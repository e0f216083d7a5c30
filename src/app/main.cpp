#include "app/AppDelegate.h"
#include "app/Seams.h"
#include "controls/AccessibilityOnDemand.h"
#include "core/DataRoot.h"
#include "core/EventDispatcher.h"
#include "core/FileWriter.h"
#include "core/QuitOnTerminate.h"
#include "core/SingleTerminal.h"
#include "core/TerminalCommandLine.h"
#include "devices/BlueToothService.h"
#include "devices/GPSModel.h"
#include "devices/QtBleCentral.h"
#include "platform/CameraFrameSource.h"
#include "platform/OnScreenKeyboard.h"
#include "platform/ReaderConsole.h"

#include <QApplication>

#include <cstdio>
#include <memory>

#include <unistd.h>

namespace {

// Each log line names its category, the name QT_LOGGING_RULES takes; QT_MESSAGE_PATTERN overrides.
void namedLogLines() {
    qSetMessagePattern(QStringLiteral("%{if-category}%{category}: %{endif}%{message}"));
}

void nameApplication() {
    QCoreApplication::setApplicationName(QStringLiteral("Tarvo"));
    QCoreApplication::setOrganizationName(QStringLiteral("Tarvo"));
    QCoreApplication::setApplicationVersion(QStringLiteral(TARVO_VERSION));
}

QStringList argumentsOf(int argc, char* argv[]) {
    QStringList arguments;
    for (int i = 0; i < argc; ++i)
        arguments.append(QString::fromLocal8Bit(argv[i]));
    return arguments;
}

// Qt Virtual Keyboard is the on-screen keyboard unless the environment names an input method or
// the option switches it off. The input method is chosen when the application starts.
void chooseInputMethod(const TerminalOptions& options) {
    if (options.onScreenKeyboard)
        OnScreenKeyboard::chooseVirtualKeyboard();
}

// The simulated readers take their commands before the devices start: from the file, then the lines
// already waiting on standard input; the console then goes on reading.
std::unique_ptr<ReaderConsole> startReaderConsole(const TerminalOptions& options) {
    auto console = std::make_unique<ReaderConsole>(readerConsoleFamilies());
    if (options.readerCommands && !console->runFile(*options.readerCommands, stdout)) {
        std::fprintf(stderr, "Tarvo: cannot read the reader commands in %s\n",
                     qPrintable(*options.readerCommands));
        return nullptr;
    }
    if (options.readerConsole) {
        console->runWaiting(STDIN_FILENO, stdout);
        console->listen(STDIN_FILENO, stdout);
    }
    return console;
}

} // namespace

int main(int argc, char* argv[]) {
    installSeams();
    namedLogLines();
    const TerminalCommandLine commandLine(argumentsOf(argc, argv));
    if (!commandLine.options()) {
        // Answered without the window system, so without a display.
        QCoreApplication answering(argc, argv);
        nameApplication();
        return commandLine.answer(stdout, stderr);
    }
    const TerminalOptions& options = *commandLine.options();
    chooseInputMethod(options);
    choosePlainEventDispatcher();
    QApplication app(argc, argv);
    const QuitOnTerminate quitOnTerminate(&QCoreApplication::quit);
    AccessibilityOnDemand::install();
    nameApplication();

    // The folder's lock and any folder made for it are the owner's alone, as everything after them.
    FileWriter::keepNewFilesPrivate();
    SingleTerminal single(DataRoot::documentsPath());
    switch (single.claim(options.launchUrl)) {
    case SingleTerminal::Claim::handedOver:
        // Someone who forgot the running terminal learns where this start went.
        std::fprintf(stderr, "Tarvo: %s\n", qPrintable(single.handOverReport()));
        return 0;
    case SingleTerminal::Claim::failed:
        std::fprintf(stderr, "Tarvo: %s\n", qPrintable(single.errorString()));
        return 1;
    case SingleTerminal::Claim::running:
        break;
    }

    if (options.cameraPictures)
        CameraFrameSource::usePictureFolder(*options.cameraPictures);
    if (options.nmeaLog)
        GPSModel::getInstall()->usePositionSource(GPSPositionFeed::nmeaLog(*options.nmeaLog));

    std::unique_ptr<ReaderConsole> console;
    if (options.readerConsole || options.readerCommands) {
        console = startReaderConsole(options);
        if (!console)
            return 1;
    } else {
        // Without the console the BLE scanner is a real one, over BlueZ.
        BlueToothService::setCentralFactory([] { return std::make_unique<QtBleCentral>(); });
    }

    AppDelegate delegate;
    QObject::connect(&single, &SingleTerminal::opened, &delegate, [&](const std::optional<QString>& url) {
        if (url)
            delegate.applicationHandleOpenURL(&app, *url);
        delegate.bringWindowToFront();
    });
    delegate.application(&app, options);
    return QApplication::exec();
}
