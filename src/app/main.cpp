#include "core/AppDelegate.h"

#include <QApplication>

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Tarvo"));
    QApplication::setOrganizationName(QStringLiteral("Tarvo"));

    AppDelegate delegate;
    delegate.application(&app, QApplication::arguments());
    return QApplication::exec();
}
