/*
 * Builds a scrollable table of slots from a grid entity, lets the user type in the editable ones
 * and joins their texts into one value. Regions are applied in list order to the shared slot
 * array, so a later region overrides an earlier one, and the text fields are made only from the
 * final result. The slots then give the sizes of the content, rows and columns, and each field
 * moves into a table cell. While running, an event filter on the fields handles Tab and focus, and
 * keyboard notifications resize and scroll the page so that the field being edited stays visible.
 */
#include "controls/Grid.h"

#include "controls/GridCell.h"
#include "controls/GridGeometry.h"
#include "controls/ScrollIndicators.h"
#include "core/Globe.h"
#include "core/Logging.h"
#include "core/NotificationCenter.h"
#include "core/Tools.h"
#include "pagelink/GridEntity.h"
#include "platform/KeyboardNotifications.h"
#include "platform/MainScreen.h"

#include <QEvent>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QScrollArea>
#include <QScrollBar>
#include <QTableView>

#include <algorithm>
#include <cmath>

namespace {

// Rows of a region's value text split at ";" and columns at ":", padded to the region's size.
QList<QStringList> splitValue(const QString& value, int rows, int columns) {
    // For 2 rows and 2 columns "a:b;c" gives a, b and then c and an empty text. Rows are padded
    // before columns so that added rows get their columns too; surplus parts are kept.
    QList<QStringList> table;
    for (const QString& row : value.split(QLatin1Char(';')))
        table << row.split(QLatin1Char(':'));
    while (table.size() < rows)
        table << QStringList();
    for (QStringList& row : table)
        while (row.size() < columns)
            row << QString();
    return table;
}

QString textOf(const Component& slot) {
    if (const auto* field = qobject_cast<const QLineEdit*>(slot.textField.data()))
        return field->text();
    return {};
}

} // namespace

Grid::Grid(std::shared_ptr<GridEntity> entity, QWidget* parent)
    : ScrollView(parent), gridEntity(std::move(entity)) {
    ScrollIndicators::makeThin(this);
    // The order of these calls matters: regions need the slots, fields need the looks the regions
    // leave, placing needs the final slot sizes, the table needs the content size worked out
    // there, and showing needs both table and fields. The loop after them collects the fields row
    // by row, which becomes the Tab order.
    makeSlots();
    fillRegions();
    makeFields();
    placeOnGrid();
    buildCollectionView();
    showSlots();
    for (const auto& row : dataArray)
        for (const auto& slot : row)
            if (auto* field = qobject_cast<QLineEdit*>(slot->textField.data()))
                allInputArray << field;
    NotificationCenter& center = NotificationCenter::defaultCenter();
    center.addObserver(this, KeyboardNotifications::keyboardWillShow,
                       [this](const Notification& n) { keyboardWillShow(n); });
    center.addObserver(this, KeyboardNotifications::keyboardWillHide,
                       [this](const Notification&) { keyboardWillhide(); });
}

Grid::~Grid() {
    // The observers registered in the constructor capture this, so they must be gone before the
    // grid is.
    NotificationCenter::defaultCenter().removeObserver(this);
}

void Grid::makeSlots() {
    for (int r = 0; r < gridEntity->rows; ++r) {
        // Inside this class the plain name Component means the two methods, so the type has to be
        // written with a leading "::".
        QList<std::shared_ptr<::Component>> row;
        for (int c = 0; c < gridEntity->cols; ++c) {
            auto slot = std::make_shared<::Component>();
            Component(slot, *gridEntity, 0);
            Component(slot, QString());
            row << slot;
        }
        dataArray << row;
    }
}

void Grid::Component(const std::shared_ptr<::Component>& slot, const ::Component& source, int number) {
    // Number 0 copies both sizes, 1 only the height and 2 only the width. With any other number
    // the source's sizes are ignored, and sizes still at zero are taken from the grid entity.
    // Empty colours leave the slot's own, while editable and property are overwritten every time.
    if (number == 0 || number == 2)
        slot->cellwidth = source.cellwidth;
    if (number == 0 || number == 1)
        slot->cellheight = source.cellheight;
    if (number != 0 && number != 1 && number != 2) {
        if (slot->cellwidth == 0 || slot->cellheight == 0) {
            slot->cellwidth = slot->cellwidth == 0 ? gridEntity->cellwidth : slot->cellwidth;
            slot->cellheight = slot->cellheight == 0 ? gridEntity->cellheight : slot->cellheight;
        }
    }
    if (!source.bgColor.isEmpty())
        slot->bgColor = source.bgColor;
    if (!source.fgColor.isEmpty())
        slot->fgColor = source.fgColor;
    slot->editable = source.editable;
    slot->property = source.property;
}

void Grid::Component(const std::shared_ptr<::Component>& slot, const QString& text) {
    const Globe* globe = Globe::getInstall();
    // Creates the slot's look or replaces it. Colour, editability and size are read from the slot,
    // so the other overload has to run first.
    FieldLook& look = fieldLooks_[slot.get()];
    look.text = text;
    look.colour = Tools::colorWithHexString(slot->fgColor);
    look.editable = slot->editable == 2;
    look.alignment = gridEntity->position != 0 ? positionAlignment() : alignmentByCodes();
    look.frame =
        QRectF(0, 0, slot->cellwidth * globe->bitmap, slot->cellheight * globe->clospan_height).toRect();
}

void Grid::makeFields() {
    const QFont font =
        GridGeometry::font(Globe::getInstall()->fontSize * GridGeometry::sizeScale(gridEntity->size));
    for (const auto& row : dataArray) {
        for (const auto& slot : row) {
            // A slot given a nested entity has had its look erased, so it gets no field.
            const auto look = fieldLooks_.find(slot.get());
            if (look == fieldLooks_.end())
                continue;
            auto* field = new QLineEdit(look->second.text, this);
            field->hide();
            field->setFont(font);
            field->setFrame(false);
            if (look->second.colour) {
                QPalette palette = field->palette();
                palette.setColor(QPalette::Text, *look->second.colour);
                field->setPalette(palette);
            }
            const bool editable = look->second.editable;
            field->setReadOnly(!editable);
            // A read-only field takes neither focus nor mouse events. The no-focus policy is also
            // the mark by which editableFieldBeside() skips it.
            field->setFocusPolicy(editable ? Qt::StrongFocus : Qt::NoFocus);
            field->setAttribute(Qt::WA_TransparentForMouseEvents, !editable);
            field->setAlignment(look->second.alignment);
            field->setGeometry(look->second.frame);
            connect(field, &QLineEdit::returnPressed, this, [this, field] { textFieldShouldReturn(field); });
            field->installEventFilter(this);
            slot->textField = field;
        }
    }
    fieldLooks_.clear();
}

QString Grid::lookText(const ::Component& slot) const {
    const auto look = fieldLooks_.find(&slot);
    return look == fieldLooks_.end() ? QString() : look->second.text;
}

Qt::Alignment Grid::alignmentByCodes() const {
    // Reads the codes that fillRegions() sets for the current region. While they are empty, as in
    // makeSlots(), or for any pair other than "00" and "11", the text is centred.
    Qt::Alignment h = Qt::AlignHCenter;
    Qt::Alignment v = Qt::AlignVCenter;
    if (horizontal == QLatin1String("00"))
        h = Qt::AlignLeft;
    else if (horizontal == QLatin1String("11"))
        h = Qt::AlignRight;
    if (vertical == QLatin1String("00"))
        v = Qt::AlignTop;
    else if (vertical == QLatin1String("11"))
        v = Qt::AlignBottom;
    return h | v;
}

Qt::Alignment Grid::positionAlignment() const {
    const AlignmentCode code = GridGeometry::alignmentCode(gridEntity->position);
    return GridGeometry::horizontal(code.horizontal, Qt::AlignLeft) |
           GridGeometry::vertical(code.vertical, Qt::AlignTop);
}

QString Grid::convertBinarySystemFromDecimalSystem(const QString& decimal) {
    // Only the low four bits count, and text that is no number counts as 0. "3" gives "0011",
    // which fillRegions() splits into "00" for top and "11" for right; "20" is cut to 4 and gives
    // "0100".
    const int value = decimal.trimmed().toInt() & 0xF;
    return QStringLiteral("%1").arg(value, 4, 2, QLatin1Char('0'));
}

std::shared_ptr<::Component> Grid::tarvoControl(const std::shared_ptr<::Component>& slot,
                                                const std::shared_ptr<::Component>& nested) {
    // Without its look the slot gets no text field in makeFields(). The nested entity's own
    // position is overwritten with 1, 1.
    fieldLooks_.erase(slot.get());
    nested->point_x = 1;
    nested->point_y = 1;
    slot->subGridComponent = nested;
    return slot;
}

void Grid::fillRegions() {
    const int rows = gridEntity->rows;
    const int cols = gridEntity->cols;
    for (const auto& region : gridEntity->cellArray) {
        // The codes must be set before any text goes into a slot, since the text's alignment is
        // worked out from them at that moment.
        const QString bits = convertBinarySystemFromDecimalSystem(region->property);
        vertical = bits.left(2);
        horizontal = bits.right(2);
        const QList<QStringList> values =
            splitValue(region->value, region->y2 - region->y1 + 1, region->x2 - region->x1 + 1);
        // A region spanning one whole row may set the row's height, and one spanning a whole
        // column the column's width. Any other region only fills in zero sizes. In a grid of one
        // column, a single-slot region counts as a row.
        int number = 3;
        if (region->x1 == 1 && region->x2 == cols && region->y1 == region->y2)
            number = 1;
        else if (region->y1 == 1 && region->y2 == rows && region->x1 == region->x2)
            number = 2;
        // Regions reaching outside the grid fill only the slots inside it.
        for (int r = std::max(region->y1, 1); r <= std::min(region->y2, rows); ++r) {
            for (int c = std::max(region->x1, 1); c <= std::min(region->x2, cols); ++c) {
                const std::shared_ptr<::Component>& slot = dataArray[r - 1][c - 1];
                Component(slot, *region, number);
                if (!region->cellComArray.isEmpty()) {
                    // A region nested in this one came first and put its own control in the slot.
                    const std::shared_ptr<::Component>& nested = region->cellComArray.last();
                    if (!std::dynamic_pointer_cast<GridCellsEntity>(nested))
                        tarvoControl(slot, nested);
                    continue;
                }
                // Indexed from the region's own corner, not the grid's: for a region starting at
                // row 0, grid row 1 takes the second row of values, and the first is dropped
                // instead of shifted in.
                const QString value = values[r - region->y1][c - region->x1];
                // An empty value keeps the slot's earlier text but renews its look with the new
                // colour, size and alignment. If a nested entity had erased the look, only a value
                // that is not empty brings a text back.
                if (!value.isEmpty() || fieldLooks_.count(slot.get()))
                    Component(slot, value.isEmpty() ? lookText(*slot) : value);
                slot->subGridComponent.reset();
            }
        }
    }
    horizontal.clear();
    vertical.clear();
}

void Grid::placeOnGrid() {
    const Globe* globe = Globe::getInstall();
    const GridEntity& e = *gridEntity;
    double widthCells = 0;
    double heightRows = 0;
    // The first row stands for all column widths and the first slot of each row for its height.
    // The totals are rounded up so that a fraction of a point is not cut off.
    if (!dataArray.isEmpty())
        for (const auto& slot : dataArray.first())
            widthCells += slot->cellwidth;
    for (const auto& row : dataArray)
        if (!row.isEmpty())
            heightRows += row.first()->cellheight;
    content_ = QSize(static_cast<int>(std::ceil(widthCells * globe->bitmap)),
                     static_cast<int>(std::ceil(heightRows * globe->clospan_height)));

    const QPointF origin = GridGeometry::origin(e.point_x, e.adjustx, e.point_y, e.adjusty);
    const double requestedWidth = e.width != 0 ? e.width * globe->bitmap : content_.width();
    const double requestedHeight = e.height != 0 ? e.height * globe->clospan_height : content_.height();
    double width = requestedWidth;
    // Only the width is cut at the screen's edge. From x 200 on a screen 400 wide, a requested 300
    // becomes 200, and content wider than that scrolls.
    if (origin.x() + width > globe->screenWidth)
        width = globe->screenWidth - origin.x();
    setGeometry(QRectF(origin.x(), origin.y(), std::min<double>(content_.width(), width),
                       std::min<double>(content_.height(), requestedHeight))
                    .toRect());
    setContentSize(QSizeF(content_));
    builtContentWidth_ = content_.width();
    Globe* state = Globe::getInstall();
    // These page extents only ever grow here, and they take the requested size, not the one cut to
    // the screen.
    if (origin.y() + requestedHeight > state->highestUI)
        state->highestUI = static_cast<float>(origin.y() + requestedHeight);
    if (origin.x() + requestedWidth > state->widthestUI)
        state->widthestUI = static_cast<float>(origin.x() + requestedWidth);
}

void Grid::buildCollectionView() {
    model_ = new GridSlotsModel(dataArray, gridEntity->cols, this);
    collectionView = new QTableView(contentView());
    collectionView->setModel(model_);
    collectionView->horizontalHeader()->hide();
    collectionView->verticalHeader()->hide();
    collectionView->setShowGrid(false);
    // The table is as large as its whole content, so scrolling is left to the surrounding scroll
    // view.
    collectionView->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    collectionView->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    collectionView->setSelectionMode(QAbstractItemView::NoSelection);
    collectionView->setEditTriggers(QAbstractItemView::NoEditTriggers);
    collectionView->setGeometry(QRect(QPoint(0, 0), content_));
    // The frame draws in the table's window text colour; the cells set their own text colour back.
    collectionView->setFrameStyle(QFrame::Box | QFrame::Plain);
    collectionView->setLineWidth(gridEntity->border);
    QPalette palette = collectionView->palette();
    palette.setColor(QPalette::Base, Qt::white);
    palette.setColor(QPalette::WindowText,
                     Tools::colorWithHexString(gridEntity->bordercolor).value_or(QColor(Qt::transparent)));
    collectionView->setPalette(palette);
}

// One item per slot, sized by its slot; a text slot's field goes into the item's scroll view.
void Grid::showSlots() {
    const Globe* globe = Globe::getInstall();
    for (int r = 0; r < dataArray.size(); ++r) {
        if (!dataArray[r].isEmpty())
            collectionView->setRowHeight(
                r, static_cast<int>(dataArray[r].first()->cellheight * globe->clospan_height));
        for (int c = 0; c < dataArray[r].size(); ++c) {
            const std::shared_ptr<::Component>& slot = dataArray[r][c];
            if (r == 0) {
                // The whole-number widths are kept because spreadColumns() starts from them each
                // time.
                builtColumnWidths_ << static_cast<int>(slot->cellwidth * globe->bitmap);
                collectionView->setColumnWidth(c, builtColumnWidths_.constLast());
            }
            auto* cell = new GridCell(collectionView->viewport());
            // With editable at 1 the cell and the field in it let mouse events through to what
            // lies beneath.
            cell->setAttribute(Qt::WA_TransparentForMouseEvents, slot->editable == 1);
            if (const std::optional<QColor> colour = Tools::colorWithHexString(slot->bgColor))
                cell->setBackground(*colour);
            if (QWidget* field = slot->textField)
                cell->setContent(field);
            collectionView->setIndexWidget(model_->index(r, c), cell);
        }
    }
}

void Grid::spreadColumns(double factor, int builtLeft) {
    // Running edges are rounded, not single widths, so rounding errors do not add up. With
    // builtLeft 10, three columns of 15 and a factor of 1.5, the edges 10, 25, 40 and 55 land on
    // 15, 38, 60 and 83, giving widths of 23, 22 and 23. Starting from the built widths keeps
    // repeated calls from compounding.
    const int left = static_cast<int>(std::lround(builtLeft * factor));
    int builtEdge = builtLeft;
    int edge = left;
    for (int c = 0; c < builtColumnWidths_.size(); ++c) {
        builtEdge += builtColumnWidths_[c];
        const int next = static_cast<int>(std::lround(builtEdge * factor));
        collectionView->setColumnWidth(c, next - edge);
        edge = next;
    }
    content_.setWidth(static_cast<int>(std::lround((builtLeft + builtContentWidth_) * factor)) - left);
    collectionView->resize(content_);
    setContentSize(QSizeF(content_));
}

GridCell* Grid::cellAt(int row, int column) const {
    if (row < 0 || column < 0 || row >= model_->rowCount() || column >= model_->columnCount())
        return nullptr;
    return qobject_cast<GridCell*>(collectionView->indexWidget(model_->index(row, column)));
}

QString Grid::valueText() const {
    QStringList rows;
    for (const auto& row : dataArray) {
        QStringList columns;
        // A nested slot or a failed encoding still adds an empty column, so positions hold: a and
        // b over c and a nested slot give "a:b;c:".
        for (const auto& slot : row)
            columns << (slot->subGridComponent ? QString()
                                               : Tools::encodeURL(textOf(*slot)).value_or(QString()));
        rows << columns.join(QLatin1Char(':'));
    }
    return rows.join(QLatin1Char(';'));
}

bool Grid::textFieldShouldReturn(QLineEdit* field) {
    if (!allInputArray.contains(field))
        return true;
    // Return moves on to the next editable field; after the last one it drops the focus, whereas
    // Tab stays.
    if (QLineEdit* next = editableFieldBeside(field, 1))
        next->setFocus(Qt::TabFocusReason);
    else
        field->clearFocus();
    return true;
}

QLineEdit* Grid::editableFieldBeside(QLineEdit* field, int step) const {
    const qsizetype at = allInputArray.indexOf(field);
    if (at < 0)
        return nullptr;
    // The step must not be 0, or the index would never move. Fields already destroyed read as null
    // and are passed over.
    for (qsizetype i = at + step; i >= 0 && i < allInputArray.size(); i += step) {
        QLineEdit* other = allInputArray[i];
        if (other && other->focusPolicy() != Qt::NoFocus)
            return other;
    }
    return nullptr;
}

// Tab and Shift+Tab go from slot to slot in row order; past the last or the first they stay.
bool Grid::tabPressed(QLineEdit* field, const QKeyEvent& key) {
    const bool tab = key.key() == Qt::Key_Tab || key.key() == Qt::Key_Backtab;
    if (!tab || (key.modifiers() & (Qt::ControlModifier | Qt::AltModifier)))
        return false;
    const bool forward = key.key() == Qt::Key_Tab && !(key.modifiers() & Qt::ShiftModifier);
    if (QLineEdit* other = editableFieldBeside(field, forward ? 1 : -1))
        other->setFocus(forward ? Qt::TabFocusReason : Qt::BacktabFocusReason);
    // Reported as handled even when there is no field to go to, so Qt's own focus chain does not
    // take the key.
    return true;
}

void Grid::textFieldDidBeginEditing(QLineEdit*) {
    // Before the first keyboard notification the height is 0, and keyboardWillShow() does the
    // scrolling instead.
    if (keyboardHeight_Float > 0)
        preventsKeyboardBlockingTextField();
}

QLineEdit* Grid::currentTextField() const {
    for (const QPointer<QLineEdit>& field : allInputArray)
        if (field && field->hasFocus())
            return field;
    return nullptr;
}

QObject* Grid::currentViewController() const {
    return Globe::getInstall()->viewController.get();
}

void Grid::keyboardWillShow(const Notification& notification) {
    auto* page = qobject_cast<ScrollView*>(Globe::getInstall()->contentView.get().data());
    // The page's height is remembered only once, so a repeated notification does not take the
    // enlarged page for the original.
    if (contentViewHeight == 0 && page)
        contentViewHeight = static_cast<float>(page->contentSize().height());
    keyboardHeight_Float = notification.userInfo.value(KeyboardNotifications::keyboardHeightKey).toFloat();
    preventsKeyboardBlockingTextField();
}

void Grid::keyboardWillhide() {
    if (auto* page = qobject_cast<ScrollView*>(Globe::getInstall()->contentView.get().data()))
        page->setContentSize(QSizeF(MainScreen::bounds().width(), contentViewHeight));
}

// The editing slot comes to rest on the keyboard's top edge.
void Grid::preventsKeyboardBlockingTextField() {
    auto* page = qobject_cast<ScrollView*>(Globe::getInstall()->contentView.get().data());
    if (!page)
        return;
    // The page grows before it scrolls, because a scroll bar clamps its value to its range. The
    // sum starts from the remembered height, so repeated calls do not add up.
    page->setContentSize(QSizeF(MainScreen::bounds().width(), contentViewHeight + keyboardHeight_Float));
    QLineEdit* field = currentTextField();
    if (!field)
        return;
    const qreal keyboardTop = MainScreen::bounds().height() - keyboardHeight_Float;
    const QPointF bottomLeft(0, field->height());
    // This test uses window coordinates, as the keyboard's edge does, and a field already above
    // that edge causes no scroll.
    if (field->mapTo(field->window(), bottomLeft).y() <= keyboardTop)
        return;
    // The target is measured in the page's content, which must be an ancestor of the field. On a
    // screen 800 high with a keyboard of 300 the edge is at 500, so a field ending at 900 scrolls
    // the page to 400 plus ios7StartPos.
    const qreal bottom = field->mapTo(page->contentView(), bottomLeft).y();
    page->verticalScrollBar()->setValue(
        static_cast<int>(bottom - keyboardTop + Globe::getInstall()->ios7StartPos));
}

bool Grid::eventFilter(QObject* watched, QEvent* event) {
    auto* field = qobject_cast<QLineEdit*>(watched);
    // The focus event is only observed and still goes on to the base class, while a handled Tab
    // press stops here.
    if (field && event->type() == QEvent::FocusIn)
        textFieldDidBeginEditing(field);
    if (field && event->type() == QEvent::KeyPress && tabPressed(field, *static_cast<QKeyEvent*>(event)))
        return true;
    return ScrollView::eventFilter(watched, event);
}
