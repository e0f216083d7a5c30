#include "platform/CoveredKeys.h"

#include "core/Logging.h"

#include <QApplication>
#include <QEvent>

namespace {

bool isKeyEvent(QEvent::Type type) {
    return type == QEvent::KeyPress || type == QEvent::KeyRelease || type == QEvent::ShortcutOverride ||
           type == QEvent::InputMethod;
}

} // namespace

CoveredKeys::CoveredKeys(QObject* parent) : QObject(parent) {}

CoveredKeys* CoveredKeys::instance() {
    static QPointer<CoveredKeys> keys;
    if (!keys && qApp)
        keys = new CoveredKeys(qApp);
    return keys;
}

void CoveredKeys::add(QWidget* cover) {
    CoveredKeys* keys = instance();
    if (!cover || !keys)
        return;
    keys->covers_.removeAll(nullptr);
    keys->covers_.append(cover);
    // The filter installed last hears an event first: the keys are held back before the page's own
    // filters (Tab moving the focus) act on them.
    qApp->removeEventFilter(keys);
    qApp->installEventFilter(keys);
}

bool CoveredKeys::covered(const QWidget* receiver) {
    const CoveredKeys* keys = instance();
    if (!receiver || !keys)
        return false;
    for (const QPointer<QWidget>& cover : keys->covers_)
        if (cover && takesInput(*cover) && liesBeneath(*cover, *receiver))
            return true;
    return false;
}

// A notice that lets touches through to the page lets its keys through too.
bool CoveredKeys::takesInput(const QWidget& cover) {
    return cover.isVisible() && !cover.testAttribute(Qt::WA_TransparentForMouseEvents);
}

// Beneath: inside the widget the cover covers, in a branch of it stacked under the cover.
bool CoveredKeys::liesBeneath(const QWidget& cover, const QWidget& receiver) {
    const QWidget* host = cover.parentWidget();
    if (!host || (host != &receiver && !host->isAncestorOf(&receiver)))
        return false;
    if (host == &receiver)
        return true;
    const QWidget* branch = &receiver;
    while (branch->parentWidget() != host)
        branch = branch->parentWidget();
    const QObjectList& stack = host->children();
    return stack.indexOf(branch) < stack.indexOf(&cover);
}

bool CoveredKeys::eventFilter(QObject* watched, QEvent* event) {
    if (!isKeyEvent(event->type()) || !watched->isWidgetType() || !covered(static_cast<QWidget*>(watched)))
        return false;
    if (event->type() == QEvent::KeyPress)
        qCInfo(lcPlatform) << "a key for" << watched << "beneath a showing alert or overlay goes nowhere";
    // Accepted, so that no shortcut takes the key instead.
    event->accept();
    return true;
}
