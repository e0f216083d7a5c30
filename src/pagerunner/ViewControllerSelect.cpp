// ViewController: the select list's rows, the choice of a row, the enter request and the paging
// swipes.
#include "pagerunner/ViewController.h"

#include "controls/BundleImage.h"
#include "controls/GridGeometry.h"
#include "controls/Select.h"
#include "controls/SelectCell.h"
#include "controls/SelectRowsModel.h"
#include "core/Globe.h"
#include "core/Tools.h"
#include "pagelink/BatchRstService.h"
#include "pagelink/OptionEntity.h"
#include "pagelink/OptionValueEntity.h"
#include "pagelink/SelectEntity.h"
#include "pagelink/TCPSocketClient.h"
#include "pagerunner/SelectPaging.h"

#include <QFontMetricsF>

namespace {

constexpr int leftImageWidth = 30;
// Added to the text's left edge in option rows of the framed types, the same rows that show the
// left image.
constexpr int framedTypeIndent = 20;
constexpr qreal enterRightMargin = 5;
// Used as a negative top, so the enter button starts a little above its row.
constexpr qreal enterRaise = 2.5;

bool isFramedType(int type) {
    return type >= 4 && type <= 6;
}

// A value line leads to the option it belongs to through a weak link. The answer is null for an
// empty row, another kind of component, or a line whose option is gone.
std::shared_ptr<OptionEntity> optionOf(const std::shared_ptr<Component>& row) {
    if (auto option = std::dynamic_pointer_cast<OptionEntity>(row))
        return option;
    if (const auto line = std::dynamic_pointer_cast<OptionValueEntity>(row))
        return line->parrentOption.lock();
    return nullptr;
}

void paint(QWidget* widget, const QString& colour, QPalette::ColorRole role) {
    // A colour that cannot be read leaves the widget's palette as it was.
    if (const std::optional<QColor> c = Tools::colorWithHexString(colour)) {
        QPalette look = widget->palette();
        look.setColor(role, *c);
        widget->setPalette(look);
        // A background colour shows only if the widget fills itself; for a text colour the present
        // setting is kept.
        widget->setAutoFillBackground(role != QPalette::WindowText || widget->autoFillBackground());
    }
}

} // namespace

// Rows are made anew on every change; padding lets the last page come to the top like the others.
void ViewController::showSelectRows() {
    if (!selectTable)
        return;
    SelectRowsModel* model = selectTable->rowsModel();
    model->setRows(optionArrays);
    const int perPage = selectPageSizeHeight;
    const int rows = static_cast<int>(optionArrays.size());
    // With 23 rows and 10 to a page, 3 are left over and room for 7 is added. 20 rows fill their
    // pages and 8 fit on one, so neither gets padding.
    selectTable->setBottomPadding(
        perPage > 0 && rows > perPage && rows % perPage != 0 ? perPage - rows % perPage : 0);
    fillVisibleSelectCells();
}

// Only the rows in view get their cells, as they scroll into it: a list may hold many thousands.
void ViewController::fillVisibleSelectCells() {
    if (!selectTable)
        return;
    const SelectRowsModel* model = selectTable->rowsModel();
    const QModelIndex top = selectTable->indexAt(QPoint(1, 1));
    // At least 1, because the height is a divisor below and may be 0 before the table is laid out.
    const int rowHeight = std::max(selectTable->gridSize().height(), 1);
    const int first = top.isValid() ? top.row() : 0;
    // The extra row covers one cut off at the bottom: from row 40, a viewport of 300 and rows of
    // 30 give 51. An empty list gives -1, and the loop does not run.
    const int last =
        std::min(model->rowCount() - 1, first + selectTable->viewport()->height() / rowHeight + 1);
    for (int row = first; row <= last; ++row)
        if (!selectTable->indexWidget(model->index(row)))
            fillSelectCell(row);
}

// Builds the cell for an option or for one of its value lines; a row without an entity gets an
// empty cell. selectTable must be present, which fillVisibleSelectCells checks before calling.
void ViewController::fillSelectCell(int row) {
    const SelectEntity& e = *selectTable->selectEntity;
    const Globe* globe = Globe::getInstall();
    const float scale = GridGeometry::sizeScale(e.size);
    const float h = globe->clospan_height;
    auto* cell = new SelectCell;
    cell->setFixedSize(selectTable->width(), qRound(h * scale));
    const std::shared_ptr<Component> entity = row < optionArrays.size() ? optionArrays[row] : nullptr;
    const auto option = std::dynamic_pointer_cast<OptionEntity>(entity);
    const auto line = std::dynamic_pointer_cast<OptionValueEntity>(entity);
    const QString text = option ? option->value : line ? line->value : QString();
    const int pointX = entity ? entity->point_x : 0;
    // A table offset of 10, a bitmap of 8 and a point_x of 2 put the text at 26, or at 46 for an
    // option of a framed type.
    const qreal x = selectTable->point_x + globe->bitmap * pointX +
                    (option && isFramedType(e.type) ? framedTypeIndent : 0);
    const QFont font = GridGeometry::font(globe->fontSize * scale);
    cell->valueLabel->setFont(font);
    cell->valueLabel->setText(text);
    // The spare unit and the outward rounding of toAlignedRect keep the end of the text from being
    // cut off.
    cell->valueLabel->setGeometry(
        QRectF(x, 0, QFontMetricsF(font).horizontalAdvance(text) + 1, option ? h * scale : h)
            .toAlignedRect());
    // Centres the image in a scaled row: at scale 2 and a height of 30, it starts at 15 in a row
    // of 60.
    cell->leftImage->setGeometry(QRectF(0, (scale - 1) * h / 2, leftImageWidth, h).toRect());
    if (option && isFramedType(e.type)) {
        const bool open = e.member == 0 || option->isExpended || option->optionValueArrays.isEmpty();
        cell->leftImage->setPixmap(BundleImage::pixmap(open ? QStringLiteral("select_expend.png")
                                                            : QStringLiteral("select_unexpend.png"))
                                       .scaled(leftImageWidth, qRound(h), Qt::KeepAspectRatio));
    } else {
        cell->leftImage->hide();
    }
    const qreal side = h * scale;
    cell->ent->setGeometry(
        QRectF(selectTable->width() - enterRightMargin - side, -enterRaise, side, side).toRect());
    // selectPrevious counts from 1, so 5 means row 4. Where member is not 0, the enter button
    // shows only while the chosen option is expanded.
    const bool chosenRow = option && row == selectPrevious - 1 && (e.member == 0 || option->isExpended);
    if (chosenRow) {
        cell->ent->setIcon(QIcon(BundleImage::pixmap(QStringLiteral("ent_unexpress.png"))));
        cell->ent->setIconSize(QSizeF(side * 0.8, side * 0.8).toSize());
        connect(cell->ent, &QPushButton::clicked, this, &ViewController::entButtonEventListener);
    } else {
        cell->ent->hide();
    }
    if (entity) {
        paint(cell->valueLabel, entity->fgColor, QPalette::WindowText);
        paint(cell, entity->bgColor, QPalette::Window);
    }
    // The row number is fixed in the cell; that holds because showSelectRows renews the rows after
    // each change to the list.
    connect(cell, &SelectCell::tapped, this, [this, row] { tableViewDidSelectRow(row); });
    // The table takes ownership of the cell and deletes it when it is replaced or its row goes.
    selectTable->setIndexWidget(selectTable->rowsModel()->index(row), cell);
}

// With member 0 a tap only moves the choice. Otherwise the list works like an accordion: the
// option chosen before is folded up, then the tapped one is opened or closed. Both ways store the
// option's URL, which entButtonEventListener later requests.
void ViewController::tableViewDidSelectRow(int row) {
    if (!selectTable || row < 0 || row >= optionArrays.size())
        return;
    Globe* globe = Globe::getInstall();
    if (selectTable->selectEntity->member == 0) {
        const std::shared_ptr<OptionEntity> option = optionOf(optionArrays[row]);
        if (!option)
            return;
        globe->selectUrl = option->url;
        // A tap on a value line chooses the option it belongs to, so the position is looked up
        // anew and not taken from the tapped row.
        const int n = static_cast<int>(optionArrays.indexOf(option)) + 1;
        optionArrays = Select::changeColor(n, optionArrays);
        optionArrays = Select::changeColor(selectPrevious, optionArrays);
        selectPrevious = n;
        showSelectRows();
        return;
    }
    // Here only options react; a tap on an unfolded value line changes nothing.
    auto tapped = std::dynamic_pointer_cast<OptionEntity>(optionArrays[row]);
    if (!tapped)
        return;
    int r = row;
    int n = r + 1;
    if (n != selectPrevious) {
        // A position outside the list means there is no earlier choice to fold up.
        const auto previous = selectPrevious >= 1 && selectPrevious <= optionArrays.size()
                                  ? std::dynamic_pointer_cast<OptionEntity>(optionArrays[selectPrevious - 1])
                                  : nullptr;
        if (previous && previous->isExpended) {
            optionArrays = Select::changeColor(selectPrevious, optionArrays);
            const int removed = static_cast<int>(previous->optionValueArrays.size());
            optionArrays.remove(selectPrevious,
                                std::min<qsizetype>(removed, optionArrays.size() - selectPrevious));
            previous->isExpended = false;
            // Rows below the folded option move up. With three values under position 1, a tap on
            // row 5 has n at 6, and after the removal it is 3. A tap above the folded option needs
            // no shift.
            if (r > selectPrevious - 1) {
                r -= removed;
                n -= removed;
            }
        }
        selectPrevious = n;
    }
    globe->selectUrl = tapped->url;
    optionArrays = Select::changeColor(n, optionArrays);
    if (tapped->optionValueArrays.isEmpty()) {
        // With no lines to unfold, the flag alone changes, and with it the enter button comes or
        // goes on repeated taps.
        tapped->isExpended = !tapped->isExpended;
    } else if (tapped->isExpended) {
        optionArrays.remove(n,
                            std::min<qsizetype>(tapped->optionValueArrays.size(), optionArrays.size() - n));
        tapped->isExpended = false;
    } else {
        // Position n, counted from 1, is also the index just after the option: for row 2, n is 3
        // and the values go in at 3, 4 and on, in their own order.
        qsizetype at = n;
        for (const auto& value : tapped->optionValueArrays)
            optionArrays.insert(at++, value);
        tapped->isExpended = true;
    }
    showSelectRows();
}

void ViewController::entButtonEventListener() {
    const QString url = Globe::getInstall()->selectUrl;
    // A cached page is answered from the batch store and sends no request. A page that cannot be
    // read and one that cannot be shown end alike, with the overlay dropped and the cache dialog.
    if (url.startsWith(RequestFlow::cachedPagePrefix)) {
        BatchRstService* service = BatchRstService::getInstall();
        const std::optional<QByteArray> page = service->readCachePage(url);
        if (!page || !service->showCachePage(*page)) {
            dropLoadingOverlay();
            service->showCacheDialog(3);
        }
        return;
    }
    const QString request = setCommitParam(socketClient->setURL(url));
    // setCommitParam can answer with a refusal instead of a request; the press then ends before
    // anything is sent.
    if (request.startsWith(RequestFlow::illegalRequest))
        return;
    RequestFlow::reloadResends();
    submitRequest({request, RequestPurpose::OnlineCommit, url, SubmitOrigin::Button});
}

void ViewController::handleSwipeFrom(bool toLeft) {
    if (!selectTable || Globe::getInstall()->isShowPopup)
        return;
    const QModelIndex top = selectTable->indexAt(QPoint(1, 1));
    const std::shared_ptr<OptionEntity> option =
        top.isValid() && top.row() < optionArrays.size() ? optionOf(optionArrays[top.row()]) : nullptr;
    const auto& options = selectTable->selectEntity->optionArrays;
    if (!option || options.isEmpty())
        return;
    // Paging counts options alone, while optionArrays also holds unfolded value lines, so the
    // target is translated back below. With two values open under the first of three options, the
    // third is option 2 but row 4.
    const int g = static_cast<int>(options.indexOf(option));
    const int t = SelectPaging::topAfterSwipe(g, selectPageSizeHeight, selectNumber, currentPage,
                                              selectTotalPages, toLeft);
    // A target past the last option, or one not among the rows, gives -1 and the list stays where
    // it is.
    const qsizetype row = t < options.size() ? optionArrays.indexOf(options[t]) : -1;
    if (row >= 0)
        selectTable->scrollTo(selectTable->rowsModel()->index(static_cast<int>(row)),
                              QAbstractItemView::PositionAtTop);
}
