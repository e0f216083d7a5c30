#include "pagerunner/SubPagePopups.h"

#include "controls/PopUpView.h"

SubPagePopups::SubPagePopups(QObject* controller) : QObject(controller) {}

SubPagePopups::~SubPagePopups() {
    for (const QPointer<PopUpView>& container : std::as_const(kept_)) {
        if (container) {
            container->hide();
            container->deleteLater();
        }
    }
}

SubPagePopups* SubPagePopups::find(QObject* controller) {
    return controller->findChild<SubPagePopups*>(QString(), Qt::FindDirectChildrenOnly);
}

SubPagePopups& SubPagePopups::of(QObject* controller) {
    SubPagePopups* popups = find(controller);
    return popups ? *popups : *new SubPagePopups(controller);
}

void SubPagePopups::dropAll(QObject* controller) {
    delete find(controller);
}

void SubPagePopups::keep(PopUpView* container) {
    container->keepWhenFadedOut();
    kept_.append(container);
}
