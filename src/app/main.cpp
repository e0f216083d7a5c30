#include "core/AppDelegate.h"
#include "platform/CameraFrameSource.h"
#include "platform/ReaderConsole.h"

#include <QApplication>

#include <cstdio>
#include <memory>

#include <unistd.h>

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Tarvo"));
    QApplication::setOrganizationName(QStringLiteral("Tarvo"));

    if (const auto folder = CameraFrameSource::pictureFolderArgument(QApplication::arguments()))
        CameraFrameSource::usePictureFolder(*folder);

    std::unique_ptr<ReaderConsole> console;
    if (QApplication::arguments().contains(QStringLiteral("--reader-console"))) {
        console = std::make_unique<ReaderConsole>(readerConsoleFamilies());
        console->listen(STDIN_FILENO, stdout);
    }

    AppDelegate delegate;
    delegate.application(&app, QApplication::arguments());
    return QApplication::exec();
}
