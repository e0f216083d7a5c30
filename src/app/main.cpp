#include "core/AppDelegate.h"

#include <QApplication>

#include <cstring>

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
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Tarvo"));
    QApplication::setOrganizationName(QStringLiteral("Tarvo"));

    AppDelegate delegate;
    QStringList arguments = QApplication::arguments();
    arguments.removeAll(QString::fromLatin1(noOnScreenKeyboard));
    delegate.application(&app, arguments);
    return QApplication::exec();
}
