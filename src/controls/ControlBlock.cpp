#include "controls/ControlBlock.h"

#include <QApplication>
#include <QEvent>
#include <QTimer>

ControlBlock::ControlBlock(QWidget* content) : QWidget(content) {
    setGeometry(content->rect());
    content->installEventFilter(this);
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
    for (ControlBlock* block : content->findChildren<ControlBlock*>(Qt::FindDirectChildrenOnly))
        if (block->isHidden())
            block->show();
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

bool ControlBlock::eventFilter(QObject* watched, QEvent* event) {
    if (watched == parentWidget() && event->type() == QEvent::Resize)
        setGeometry(parentWidget()->rect());
    return QWidget::eventFilter(watched, event);
}
