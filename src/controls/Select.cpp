/*
 * Places a list of options on the page grid and turns the options and their value lines into flat
 * arrays of rows: closed, with one option open, or all open. Colours pass down from the list to
 * its options and from these to their lines, so the constructor takes these steps in that order.
 * The row builders work on the entity's own option objects, not on copies, so texts, colours and
 * lines they change stay changed for later calls. Row and option numbers start at 1.
 */
#include "controls/Select.h"

#include "controls/GridGeometry.h"
#include "controls/HPopup.h"
#include "controls/ScrollView.h"
#include "controls/SelectCell.h"
#include "controls/SelectRowsModel.h"
#include "core/Tools.h"
#include "pagelink/SelectEntity.h"
#include "platform/FingerScrolling.h"

#include <QScrollBar>

#include <algorithm>
#include <cmath>

namespace {

// The sub-page pop-up the container is, or whose content it is; nothing on the page itself.
HPopup* popupOf(QWidget* container) {
    // The search begins with the container itself; a null container finds nothing.
    for (QWidget* node = container; node; node = node->parentWidget())
        if (auto* popup = qobject_cast<HPopup*>(node))
            return popup;
    return nullptr;
}

// A page container (the page, a bar or a pop-up) holds its controls in its content view.
QWidget* contentOf(QWidget* container) {
    if (auto* page = qobject_cast<ScrollView*>(container))
        return page->contentView();
    return container;
}

void inherit(QString& own, const QString& from) {
    // Only a text that is given but empty is filled in. A null text counts as not given and stays
    // null, and a text with content wins.
    if (own.isEmpty() && !own.isNull())
        own = from;
}

// An option row shows its first value line's text and, where given, its colours.
void showFirstLine(OptionEntity& option) {
    // There must be at least one line here; both callers come with two or more.
    const OptionValueEntity& first = *option.optionValueArrays.first();
    option.value = first.value;
    if (!first.fgColor.isEmpty())
        option.fgColor = first.fgColor;
    if (!first.bgColor.isEmpty())
        option.bgColor = first.bgColor;
}

} // namespace

Select::Select(std::shared_ptr<SelectEntity> entity, QObject* controller, QWidget* container)
    : QListView(contentOf(container)), selectEntity(std::move(entity)), viewController(controller) {
    model_ = new SelectRowsModel(this);
    setModel(model_);
    // The list is a child of the content view, but its width and the pop-up around it are worked
    // out from the container itself.
    placeOnGrid(container);
    useDefaultColours(*selectEntity);
    dealwithOptionColorAndUrl(*selectEntity);
    dealwithOptionValueColor(*selectEntity);
    // updateGeometries sets the scroll range in pixels, which fits only this mode; scrolling per
    // item would count rows.
    setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    setFrameShape(QFrame::NoFrame);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    FingerScrolling::enable(this);
    if (const std::optional<QColor> background = Tools::colorWithHexString(selectEntity->bgColor)) {
        QPalette look = palette();
        look.setColor(QPalette::Base, *background);
        setPalette(look);
    }
}

void Select::setBottomPadding(int rows) {
    bottomPadding_ = std::max(rows, 0);
    updateGeometries();
}

// The list's own range leaves the padding out and cuts the offset to it; an offset on the last page
// is kept.
void Select::updateGeometries() {
    QScrollBar* bar = verticalScrollBar();
    // Read before the base class cuts it. With 10 rows of 40, a viewport of 200 and a padding of 2
    // rows, the base range ends at 200 and the padded one at 400 + 80 - 200 = 280, so an offset of
    // 260 would otherwise fall back to 200.
    const int offset = bar->value();
    QListView::updateGeometries();
    const int padding = bottomPadding_ * gridSize().height();
    bar->setRange(0, std::max(0, contentsSize().height() + padding - viewport()->height()));
    bar->setValue(offset);
}

void Select::resizeEvent(QResizeEvent* event) {
    QListView::resizeEvent(event);
    // The grid is set only when the width differs, since setting it lays the list out again. The
    // row height stays.
    if (gridSize().isValid() && gridSize().width() != width())
        setGridSize(QSize(width(), gridSize().height()));
    for (int row = 0; row < model_->rowCount(); ++row)
        if (auto* cell = qobject_cast<SelectCell*>(indexWidget(model_->index(row))))
            cell->setRowWidth(width());
}

void Select::placeOnGrid(QWidget* container) {
    const Globe* globe = Globe::getInstall();
    const SelectEntity& e = *selectEntity;
    point_x = static_cast<float>(Tools::getPointx(e.point_x, e.adjustx));
    const double y = Tools::getPointy(e.starty, e.adjusty);

    // Without a width of its own the list reaches to the container's right edge.
    int width = static_cast<int>(container ? container->width() - point_x : 0);
    if (e.width != 0) {
        width = static_cast<int>(e.width * globe->bitmap);
        // A given width is cut at the screen edge: 300 at x = 50 on a screen of 320 becomes 270.
        if (point_x + width > globe->screenWidth)
            width = static_cast<int>(globe->screenWidth - point_x);
    }
    int height =
        static_cast<int>(globe->clospan_height * getSelectHeight(e) * GridGeometry::sizeScale(e.size));
    // Inside a pop-up the list ends at its lower edge: with y = 100, a height of 300 in a pop-up
    // of 350 becomes 250.
    if (const HPopup* popup = popupOf(container); popup && y + height > popup->height())
        height = static_cast<int>(popup->height() - y);
    const QRectF frame(point_x, y, width, height);
    setGeometry(frame.toRect());
    GridGeometry::raiseExtents(frame);
}

// An empty colour text takes white text on black; a missing one stays missing.
void Select::useDefaultColours(SelectEntity& entity) {
    inherit(entity.fgColor, QStringLiteral("ffffff"));
    inherit(entity.bgColor, QStringLiteral("000000"));
}

void Select::dealwithOptionColorAndUrl(SelectEntity& entity) {
    for (const auto& option : entity.optionArrays) {
        inherit(option->bgColor, entity.bgColor);
        inherit(option->fgColor, entity.fgColor);
        inherit(option->url, entity.url);
    }
}

void Select::dealwithOptionValueColor(SelectEntity& entity) {
    for (const auto& option : entity.optionArrays) {
        // A single value line gets no row of its own, so it needs no colours.
        if (option->optionValueArrays.size() < 2)
            continue;
        for (const auto& line : option->optionValueArrays) {
            inherit(line->bgColor, option->bgColor);
            inherit(line->fgColor, option->fgColor);
        }
    }
}

// A default of "#n" that names no option takes the first, as does a default no option holds.
int Select::getSelectDefault(const SelectEntity& entity) {
    const QString& wanted = entity.sDefault;
    const auto& options = entity.optionArrays;
    // The result is an option's number from 1 on, and 1 is also the answer when nothing matches.
    if (wanted.isEmpty())
        return 1;
    if (wanted.startsWith(QLatin1Char('#'))) {
        const QString digits = wanted.mid(1);
        if (!Tools::matchRex(QStringLiteral("([0-9]+$)"), digits))
            return 1;
        bool ok = false;
        const int number = digits.toInt(&ok);
        // With 5 options "#3" gives 3 and "#9" gives 1. A number too large for an int clears ok
        // and gives 1 as well.
        return ok && number >= 1 && number <= options.size() ? number : 1;
    }
    // All option values are compared before any value line, so an option that holds the text wins
    // over a line of an earlier option.
    for (int i = 0; i < options.size(); ++i)
        if (options[i]->value == wanted)
            return i + 1;
    for (int i = 0; i < options.size(); ++i)
        for (const auto& line : options[i]->optionValueArrays)
            if (line->value == wanted)
                return i + 1;
    return 1;
}

PageArray Select::buildSelectData(SelectEntity& entity) {
    selectData.clear();
    for (const auto& option : entity.optionArrays) {
        if (option->optionValueArrays.size() >= 2)
            showFirstLine(*option);
        // The option row already stands for the first line, so lines A, B, C leave A in the option
        // and B, C beneath it. The line leaves the entity for good: a second call would take B as
        // well, and getAllOptionValueNumbers counts fewer rows afterwards.
        if (!option->optionValueArrays.isEmpty())
            option->optionValueArrays.removeFirst();
        selectData.append(option);
    }
    return selectData;
}

// The entity keeps its options only; the rows with option n open come back as a new list.
PageArray Select::dealwithSelectDefault(SelectEntity& entity, int number) {
    PageArray rows(entity.optionArrays.cbegin(), entity.optionArrays.cend());
    if (number < 1 || number > entity.optionArrays.size())
        return rows;
    const std::shared_ptr<OptionEntity>& opened = entity.optionArrays[number - 1];
    opened->isExpended = true;
    // Counted from 0, this is the place just behind the opened option: with options A, B, C and
    // number 2 the lines go between B and C. The first line must already be gone, as after
    // buildSelectData, or it would show twice.
    qsizetype at = number;
    for (const auto& line : opened->optionValueArrays)
        rows.insert(at++, line);
    return rows;
}

PageArray Select::buildSelectAllExpendData(SelectEntity& entity) {
    allExpendData.clear();
    for (const auto& option : entity.optionArrays) {
        const auto& lines = option->optionValueArrays;
        if (lines.size() >= 2)
            showFirstLine(*option);
        allExpendData.append(option);
        for (qsizetype i = 1; lines.size() >= 2 && i < lines.size(); ++i)
            allExpendData.append(lines[i]);
    }
    return allExpendData;
}

PageArray Select::buildSelectDataWithStyle(const PageArray& rows, int) {
    typeData.clear();
    int number = 0;
    for (const auto& row : rows) {
        // Only options are counted, so an opened option's lines keep their text and do not disturb
        // the numbering. The number is written into the option itself: a second pass would give
        // "1.1.", and getSelectDefault would no longer find the option by its plain value.
        if (auto option = std::dynamic_pointer_cast<OptionEntity>(row))
            option->value = QStringLiteral("%1.%2").arg(++number).arg(option->value);
        typeData.append(row);
    }
    return typeData;
}

PageArray Select::changeColor(int row, const PageArray& rows) {
    if (row < 1 || row > rows.size() || !rows[row - 1])
        return rows;
    // Swapping twice restores the colours, so the same call marks a row and unmarks it. An option
    // takes its lines with it, whether they are shown or not.
    const auto swap = [](Component& c) { std::swap(c.fgColor, c.bgColor); };
    swap(*rows[row - 1]);
    if (const auto option = std::dynamic_pointer_cast<OptionEntity>(rows[row - 1]))
        for (const auto& line : option->optionValueArrays)
            swap(*line);
    return rows;
}

int Select::getAllOptionValueNumbers(const SelectEntity& entity) {
    int rows = 0;
    for (const auto& option : entity.optionArrays)
        rows += std::max(1, static_cast<int>(option->optionValueArrays.size()));
    return rows;
}

int Select::getSelectHeight(const SelectEntity& entity) {
    // A given height goes before the page size. With 12 rows, no height and a page size of 5 the
    // result is 5.
    const int perPage = entity.height != 0 ? entity.height : entity.pagesize;
    return std::min(getAllOptionValueNumbers(entity), perPage);
}

int Select::getSelectPages(const SelectEntity& entity) {
    const int perPage = getSelectHeight(entity);
    const int options = static_cast<int>(entity.optionArrays.size());
    // This also keeps a page of 0 rows out of the division below.
    if (perPage <= 0 || perPage >= options)
        return 1;
    // Rounds up over the options, not the rows: 12 options at 5 a page make (12 + 4) / 5 = 3
    // pages.
    return (options + perPage - 1) / perPage;
}

int Select::getSelectNumber() const {
    // The count comes in two parts, the high one worth 256 each: 44 and 1 make 300.
    return selectEntity->numberLow + selectEntity->numberHigh * 256;
}

bool Select::validatorNumber(const SelectEntity& entity) {
    // True when the count stated in the entity equals the number of options it holds.
    return entity.numberLow + entity.numberHigh * 256 == entity.optionArrays.size();
}
