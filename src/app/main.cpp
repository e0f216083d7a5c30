#include "core/RWFile.h"

#include <QApplication>
#include <QWidget>

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Tarvo"));
    QApplication::setOrganizationName(QStringLiteral("Tarvo"));

    RWFile* store = RWFile::getInstance();
    store->copyFile();
    for (const char* folder : {"Download", "GPS", "Batchs"})
        store->createDir(QString::fromLatin1(folder));

    QWidget window;
    window.setWindowTitle(QStringLiteral("Tarvo"));
    window.resize(375, 667);
    window.show();
    return QApplication::exec();
}
