/*
 * Lists stored pages and opens the chosen one. The table asks its Rows source for cells, and Rows
 * reads arrays_ through a reference back to the table, so a new list shows only after
 * reloadData(). A tap goes from Rows to tableViewDidSelectRow().
 */
#include "controls/CacheTableView.h"

#include "controls/SettingTableCell.h"
#include "core/Globe.h"
#include "pagelink/BatchRstService.h"
#include "pagelink/RequestFlow.h"

#include <QFileInfo>
#include <QLabel>

namespace {

const QColor groupedGround(0xB0, 0xC4, 0xDE);

} // namespace

// The base gets the address of rows_ before that member is built, so rows may be asked for only
// after construction.
CacheTableView::CacheTableView(const QRect& frame, Style style, QWidget* parent)
    : GroupedTable(&rows_, parent) {
    setObjectName(QStringLiteral("CacheTableView"));
    setGeometry(frame);
    QPalette ground = widget()->palette();
    ground.setColor(QPalette::Window, style == Style::grouped ? groupedGround : QColor(Qt::transparent));
    widget()->setPalette(ground);
    if (style == Style::grouped)
        Globe::getInstall()->isInBatchSendController = false;
}

void CacheTableView::setArrays(const QList<BatchOptionEntity>& arrays) {
    arrays_ = arrays;
    reloadData();
}

void CacheTableView::tableViewDidSelectRow(int row) {
    if (row < 0 || row >= arrays_.size())
        return;
    // A copy of the path, so nothing below needs the table or its list while another page is being
    // shown.
    const QString path = arrays_[row].path;
    Globe::getInstall()->currentBatchPageName = RequestFlow::cachedPagePrefix + QFileInfo(path).fileName();
    BatchRstService* service = BatchRstService::getInstall();
    const std::optional<QByteArray> page = service->readBatchMenu(path);
    // A file that can't be read and a page that can't be shown end in the same dialog.
    if (!page || !service->showCachePage(*page))
        service->showCacheDialog(3);
}

int CacheTableView::Rows::numberOfRows(int /*section*/) const {
    return int(table_.arrays_.size());
}

QWidget* CacheTableView::Rows::cellForRow(GroupedTable* /*table*/, int /*section*/, int row) {
    const BatchOptionEntity& entry = table_.arrays_.at(row);
    const QString text = entry.cache.isEmpty() ? QFileInfo(entry.path).fileName() : entry.cache;
    SettingTableCell* cell = SettingTableCell::codeSettingCell(QString(), text, false);
    cell->setObjectName(QStringLiteral("CacheTableCell"));
    // The tag lets the label be found among the cell's children.
    cell->textLabel()->setProperty("tag", cacheLabelTag);
    return cell;
}

QString CacheTableView::Rows::titleForHeader(int /*section*/) const {
    return QStringLiteral("Cache Files");
}

void CacheTableView::Rows::didSelectRow(int /*section*/, int row) {
    table_.tableViewDidSelectRow(row);
}
