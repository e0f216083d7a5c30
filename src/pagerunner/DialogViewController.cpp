#include "pagerunner/DialogViewController.h"

#include "core/Globe.h"

DialogViewController::DialogViewController(QWidget* parent) : ViewController(parent) {
    setObjectName(QStringLiteral("DialogViewController"));
}

void DialogViewController::viewDidLoad() {
    Globe::dialogData();
    Globe* globe = Globe::getInstall();
    globe->viewController = QPointer<QObject>(this);
    createContentView();
    registerPageArrival();
    addKeyboardObservers();
}
