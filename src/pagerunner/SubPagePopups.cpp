/*
 * Holds one pop-up container per sub-page name in a direct child of the page controller, found
 * again by its type and created when absent. Replacing a container or deleting the set hides the
 * old containers at once and leaves their deletion to the event loop.
 */
#include "pagerunner/SubPagePopups.h"

#include "controls/PopUpView.h"

#include <utility>

SubPagePopups::SubPagePopups(QObject* controller) : QObject(controller) {}

SubPagePopups::~SubPagePopups() {
    for (const QPointer<PopUpView>& container : std::as_const(kept_))
        drop(container);
}

void SubPagePopups::drop(PopUpView* container) {
    if (container) {
        container->hide();
        // Deferred deletion lets the caller of keep still use the replaced container after it
        // returns.
        container->deleteLater();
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

QPointer<PopUpView> SubPagePopups::keep(const QString& subPage, PopUpView* container) {
    container->keepWhenFadedOut();
    // A sub-page without an earlier container, or whose container was deleted elsewhere, gives
    // null here, which drop ignores.
    QPointer<PopUpView> replaced = std::exchange(kept_[subPage], container);
    drop(replaced);
    return replaced;
}
