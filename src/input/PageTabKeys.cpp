#include "input/PageTabKeys.h"

#include "controls/InputEditHooks.h"
#include "controls/ScrollView.h"
#include "core/Globe.h"
#include "pagerunner/ViewController.h"

#include <QApplication>
#include <QKeyEvent>

PageTabKeys::PageTabKeys(ViewController& page) : page_(page) {
    // The window gets the keys only while none of its widgets has the focus, so the keys are heard
    // on their way to any receiver.
    qApp->installEventFilter(this);
}

std::optional<bool> PageTabKeys::tabDirection(const QKeyEvent& key) {
    if (key.modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier))
        return std::nullopt;
    if (key.key() == Qt::Key_Backtab)
        return false;
    if (key.key() == Qt::Key_Tab)
        return !(key.modifiers() & Qt::ShiftModifier);
    return std::nullopt;
}

bool PageTabKeys::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() != QEvent::KeyPress || !reachesPage(watched))
        return false;
    const std::optional<bool> forward = tabDirection(*static_cast<QKeyEvent*>(event));
    QWidget* input = Globe::getInstall()->currentInput.get();
    if (!forward || !input || !page_.allInputs().contains(input))
        return false;
    page_.tabPressed(input, *forward);
    return true;
}

// The page in charge and on screen, with no editor of its own taking the key.
bool PageTabKeys::reachesPage(const QObject* watched) const {
    if (InputEditHooks::inCharge() != &page_ || !page_.isVisible())
        return false;
    if (watched == page_.window())
        return QApplication::focusWidget() == nullptr;
    return watched == page_.contentView();
}
