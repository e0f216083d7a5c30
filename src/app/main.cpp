#include "core/AppDelegate.h"
#include "platform/CameraFrameSource.h"

#include <QApplication>

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Tarvo"));
    QApplication::setOrganizationName(QStringLiteral("Tarvo"));

    if (const auto folder = CameraFrameSource::pictureFolderArgument(QApplication::arguments()))
        CameraFrameSource::usePictureFolder(*folder);

    AppDelegate delegate;
    delegate.application(&app, QApplication::arguments());
    return QApplication::exec();
}
