#include "controls/CacheScreens.h"

#include "controls/CacheDilog.h"
#include "controls/CacheTableView.h"
#include "controls/ControlBlock.h"
#include "controls/ScrollView.h"
#include "core/Globe.h"

#include <QApplication>
#include <QEvent>
#include <QPointer>

namespace {

// Keeps the list of stored pages over the page's whole visible area: after a turn it takes the
// area's new size, once the page has laid its controls out for the new width.
class CoverPageArea : public QObject {
public:
    CoverPageArea(CacheTableView* list, ScrollView* page) : QObject(list), list_(list), page_(page) {
        page->viewport()->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Resize && page_ && watched == page_->viewport())
            QMetaObject::invokeMethod(
                this, [this] { cover(); }, Qt::QueuedConnection);
        return false;
    }

private:
    void cover() {
        // A list the next page has taken off is left alone.
        if (!page_ || list_->parentWidget() != page_->contentView())
            return;
        const QSize area = page_->viewport()->size();
        list_->setGeometry(QRect(QPoint(), area));
        page_->setContentSize(area);
    }

    CacheTableView* list_;
    QPointer<ScrollView> page_;
};

} // namespace

void CacheScreens::showCacheAlert(const QString& name, const QString& title, const QString& message,
                                  const QString& button, std::function<void()> pressed, QWidget* host) {
    auto* alert = new CacheDilog(title, message);
    if (!name.isEmpty())
        alert->setObjectName(name);
    alert->addAction(button, std::move(pressed));
    alert->present(host);
}

void CacheScreens::dismissCacheAlerts(const QString& name) {
    QList<CacheDilog*> alerts;
    for (QWidget* window : QApplication::topLevelWidgets()) {
        if (auto* alert = qobject_cast<CacheDilog*>(window); alert && alert->objectName() == name)
            alerts.append(alert);
        alerts += window->findChildren<CacheDilog*>(name);
    }
    for (CacheDilog* alert : alerts) {
        alert->dismiss();
        alert->deleteLater();
    }
}

bool CacheScreens::showCacheList(const QList<BatchOptionEntity>& rows) {
    auto* page = qobject_cast<ScrollView*>(Globe::getInstall()->contentView.get().data());
    if (!page)
        return false;
    const Globe* globe = Globe::getInstall();
    const QSize screen(globe->screenWidth, globe->screenHight);
    ControlBlock::releaseChildren(page->contentView());
    auto* table =
        new CacheTableView(QRect(QPoint(), screen), CacheTableView::Style::grouped, page->contentView());
    // Shown first, so that the rows are laid out once, at the table's own width.
    table->show();
    table->setArrays(rows);
    page->setGeometry(QRect(QPoint(), screen));
    page->setContentSize(screen);
    new CoverPageArea(table, page);
    return true;
}
