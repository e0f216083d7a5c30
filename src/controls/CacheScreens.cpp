#include "controls/CacheScreens.h"

#include "controls/CacheDilog.h"
#include "controls/CacheTableView.h"
#include "controls/ControlBlock.h"
#include "controls/ScrollView.h"
#include "core/Globe.h"

void CacheScreens::showCacheAlert(const QString& name, const QString& title, const QString& message,
                                  const QString& button, std::function<void()> pressed, QWidget* host) {
    auto* alert = new CacheDilog(title, message);
    if (!name.isEmpty())
        alert->setObjectName(name);
    alert->addAction(button, std::move(pressed));
    alert->present(host);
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
    return true;
}
