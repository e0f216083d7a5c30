#include "core/AppDelegate.h"
#include "core/EventDispatcher.h"
#include "devices/BlueToothService.h"
#include "devices/GPSModel.h"
#include "devices/QtBleCentral.h"
#include "platform/CameraFrameSource.h"
#include "platform/ReaderConsole.h"

#include <QApplication>

#include <cstdio>
#include <cstring>
#include <memory>

#include <unistd.h>

namespace {

constexpr char noOnScreenKeyboard[] = "--no-on-screen-keyboard";

// Qt Virtual Keyboard is the on-screen keyboard unless the environment names an input method or
// the option switches it off. The input method is chosen when the application starts.
void chooseInputMethod(int argc, char* argv[]) {
    for (int i = 1; i < argc; ++i)
        if (std::strcmp(argv[i], noOnScreenKeyboard) == 0)
            return;
    if (!qEnvironmentVariableIsSet("QT_IM_MODULE"))
        qputenv("QT_IM_MODULE", "qtvirtualkeyboard");
}

} // namespace

int main(int argc, char* argv[]) {
    chooseInputMethod(argc, argv);
    choosePlainEventDispatcher();
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Tarvo"));
    QApplication::setOrganizationName(QStringLiteral("Tarvo"));
    QApplication::setApplicationVersion(QStringLiteral(TARVO_VERSION));

    if (const auto folder = CameraFrameSource::pictureFolderArgument(QApplication::arguments()))
        CameraFrameSource::usePictureFolder(*folder);
    if (const auto log = GPSPositionFeed::nmeaLogArgument(QApplication::arguments()))
        GPSModel::getInstall()->usePositionSource(GPSPositionFeed::nmeaLog(*log));

    std::unique_ptr<ReaderConsole> console;
    if (QApplication::arguments().contains(QStringLiteral("--reader-console"))) {
        console = std::make_unique<ReaderConsole>(readerConsoleFamilies());
        console->listen(STDIN_FILENO, stdout);
    } else {
        // Without the console the BLE scanner is a real one, over BlueZ.
        BlueToothService::setCentralFactory([] { return std::make_unique<QtBleCentral>(); });
    }

    AppDelegate delegate;
    QStringList arguments = QApplication::arguments();
    arguments.removeAll(QString::fromLatin1(noOnScreenKeyboard));
    delegate.application(&app, arguments);
    return QApplication::exec();
}
