#include "controls/ControlBlock.h"

#include <QApplication>
#include <QChildEvent>
#include <QEvent>
#include <QRegion>
#include <QTimer>

namespace {

// How far the shadows and glows that controls cast reach beyond their frames.
constexpr int effectReach = 8;

} // namespace

ControlBlock::ControlBlock(QWidget* content) : QWidget(content) {
    setGeometry(content->rect());
    content->installEventFilter(this);
    // A block that is never given a control must not cover the controls below it either.
    scheduleMask();
}

QWidget* ControlBlock::holderFor(QWidget* content) {
    const QObjectList& children = content->children();
    auto* last = children.isEmpty() ? nullptr : qobject_cast<ControlBlock*>(children.last());
    if (last && last->children().size() < capacity)
        return last;
    showBlocks(content);
    // Filled while hidden, a block shows its controls in one pass rather than one by one.
    return new ControlBlock(content);
}

void ControlBlock::showBlocks(QWidget* content) {
    for (ControlBlock* block : content->findChildren<ControlBlock*>(Qt::FindDirectChildrenOnly)) {
        if (block->maskDue_)
            block->refreshMask();
        if (block->isHidden())
            block->show();
    }
}

QList<QWidget*> ControlBlock::controlsOf(QWidget* content) {
    QList<QWidget*> controls;
    for (QWidget* child : content->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
        if (qobject_cast<ControlBlock*>(child))
            controls << child->findChildren<QWidget*>(Qt::FindDirectChildrenOnly);
        else
            controls << child;
    }
    return controls;
}

void ControlBlock::releaseChildren(QWidget* content) {
    const auto children = content->findChildren<QWidget*>(Qt::FindDirectChildrenOnly);
    if (children.isEmpty())
        return;
    // Focus leaves at once rather than hopping through every control as their blocks hide.
    if (QWidget* focused = QApplication::focusWidget(); focused && content->isAncestorOf(focused))
        focused->clearFocus();
    auto* holder = new QWidget(content->window());
    holder->hide();
    for (auto child = children.crbegin(); child != children.crend(); ++child) {
        (*child)->hide();
        (*child)->setParent(holder);
    }
    // Deleted once the event loop has turned, after the next page has painted.
    QTimer::singleShot(0, holder, &QObject::deleteLater);
}

bool ControlBlock::event(QEvent* event) {
    if (event->type() == QEvent::ChildAdded) {
        static_cast<QChildEvent*>(event)->child()->installEventFilter(this);
        scheduleMask();
    } else if (event->type() == QEvent::ChildRemoved) {
        scheduleMask();
    }
    return QWidget::event(event);
}

bool ControlBlock::eventFilter(QObject* watched, QEvent* event) {
    if (watched == parentWidget() && event->type() == QEvent::Resize)
        setGeometry(parentWidget()->rect());
    else if (watched->parent() == this && (event->type() == QEvent::Move || event->type() == QEvent::Resize ||
                                           event->type() == QEvent::Show || event->type() == QEvent::Hide))
        scheduleMask();
    return QWidget::eventFilter(watched, event);
}

void ControlBlock::scheduleMask() {
    if (maskDue_)
        return;
    maskDue_ = true;
    QMetaObject::invokeMethod(this, &ControlBlock::refreshMask, Qt::QueuedConnection);
}

// A block covers the whole content, so it takes pointer events only where its controls stand:
// elsewhere they must reach the blocks below it.
void ControlBlock::refreshMask() {
    if (!maskDue_)
        return;
    maskDue_ = false;
    QRegion region;
    for (QWidget* control : findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
        if (!control->isHidden())
            region += control->geometry().adjusted(-effectReach, -effectReach, effectReach, effectReach);
    // An empty mask would be no mask at all; one outside the block takes nothing.
    setMask(region.isEmpty() ? QRegion(-1, -1, 1, 1) : region);
}
