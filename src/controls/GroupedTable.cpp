/*
 * Builds a scrolling table of sections from what a GroupedTableSource answers, and gives that
 * interface its default header and footer heights. reloadData asks the source for headers, cells
 * and footers and keeps them by section; layoutSections then stacks them from the top, asking for
 * the heights anew. A resize repeats just the layout. A tap reaches the table through an event
 * filter on the cells and goes back to the source as a chosen row. The source is held as a plain
 * pointer, so it must live as long as the table uses it.
 */
#include "controls/GroupedTable.h"

#include "controls/GroupedTableSource.h"
#include "platform/FingerScrolling.h"

#include <QApplication>
#include <QFontMetrics>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QScrollBar>

#include <algorithm>

namespace {

constexpr int headerHeight = 50;
constexpr int groundGrey = 0xefeff4;

// Measuring and showing a footer share this font; if they differed, the wrapped text might not fit
// the height set aside for it.
QFont footerFont() {
    QFont font = QApplication::font();
    font.setPixelSize(GroupedTable::footerFontSize);
    return font;
}

} // namespace

int GroupedTableSource::heightForHeader(int /*section*/) const {
    return headerHeight;
}

// A section without a footer text still gets the margin, 0 + 20, as a gap before the next one.
int GroupedTableSource::heightForFooter(int section, int tableWidth) const {
    return GroupedTable::footerTextHeight(titleForFooter(section), tableWidth) + GroupedTable::footerMargin;
}

GroupedTable::GroupedTable(GroupedTableSource* source, QWidget* parent)
    : QScrollArea(parent), source_(source), content_(new QWidget) {
    setObjectName(QStringLiteral("GroupedTable"));
    setFrameShape(QFrame::NoFrame);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    content_->setAutoFillBackground(true);
    QPalette ground = content_->palette();
    ground.setColor(QPalette::Window, QColor(QRgb(groundGrey)));
    content_->setPalette(ground);
    // The scroll area owns the content from here on; it was made without a parent.
    setWidget(content_);
    FingerScrolling::enable(this);
}

int GroupedTable::footerTextHeight(const QString& text, int width) {
    if (text.isEmpty())
        return 0;
    // The 40 is the footer label's margin of 20 on both sides. The 100000 leaves the text room to
    // wrap downwards, and the minimum of 1 keeps the rectangle valid in a very narrow table.
    const QRect bounds =
        QFontMetrics(footerFont())
            .boundingRect(QRect(0, 0, std::max(width - 40, 1), 100000), Qt::TextWordWrap, text);
    return bounds.height();
}

QLabel* GroupedTable::greyHeader(const QString& text, QWidget* parent) {
    auto* label = new QLabel(text, parent);
    label->setStyleSheet(QStringLiteral("color: grey; font-family: Helvetica; font-size: 14px;"));
    label->setAlignment(Qt::AlignLeft | Qt::AlignBottom);
    return label;
}

QLabel* GroupedTable::headerLabel(const QString& text, QWidget* parent) const {
    auto* label = new QLabel(text, parent);
    label->setStyleSheet(QStringLiteral("color: #6d6d72; font-size: 14px;"));
    label->setAlignment(Qt::AlignLeft | Qt::AlignBottom);
    return label;
}

QLabel* GroupedTable::footerLabel(const QString& text, QWidget* parent) const {
    auto* label = new QLabel(text, parent);
    label->setFont(footerFont());
    label->setStyleSheet(QStringLiteral("color: #6d6d72;"));
    label->setWordWrap(true);
    label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    return label;
}

void GroupedTable::reloadData() {
    // deleteLater leaves the child list unchanged during the loop and lets a cell whose own signal
    // led here finish its work first.
    for (QObject* child : content_->children())
        if (child->isWidgetType())
            child->deleteLater();
    sections_.clear();
    for (int section = 0; section < source_->numberOfSections(); ++section) {
        Section built;
        // The source's own header view goes before the title; with neither, the section keeps its
        // header height but shows nothing there.
        built.header = source_->viewForHeader(this, section);
        if (!built.header && !source_->titleForHeader(section).isEmpty())
            built.header = headerLabel(source_->titleForHeader(section), content_);
        if (built.header) {
            built.header->setParent(content_);
            built.header->show();
        }
        for (int row = 0; row < source_->numberOfRows(section); ++row) {
            QWidget* cell = source_->cellForRow(this, section, row);
            // setParent hides a widget, so the cell needs the show below.
            cell->setParent(content_);
            cell->installEventFilter(this);
            cell->show();
            built.cells.append(cell);
        }
        if (const QString footer = source_->titleForFooter(section); !footer.isEmpty()) {
            built.footer = footerLabel(footer, content_);
            built.footer->show();
        }
        sections_.append(built);
    }
    layoutSections();
}

void GroupedTable::layoutSections() {
    const int width = viewport()->width();
    int y = 0;
    for (int section = 0; section < sections_.size(); ++section) {
        const Section& built = sections_[section];
        const int header = source_->heightForHeader(section);
        if (built.header) {
            // Bottom-aligned text a line high, reaching above a low header.
            const int textHeight = std::max(header - 6, 22);
            // A header of 50 gives text 44 high from y; one of 10 gives text 22 high from y - 18.
            built.header->setGeometry(15, y + header - 6 - textHeight, width - 30, textHeight);
        }
        y += header;
        for (int row = 0; row < built.cells.size(); ++row) {
            const int height = source_->heightForRow(section, row);
            // A cell deleted elsewhere has gone null in its QPointer; its row still takes up its
            // height.
            if (built.cells[row])
                built.cells[row]->setGeometry(0, y, width, height);
            y += height;
        }
        const int footerHeight = source_->heightForFooter(section, width);
        if (built.footer)
            built.footer->setGeometry(20, y + 6, width - 40, footerHeight - 6);
        y += footerHeight;
    }
    // At least the viewport's height, so that the grey ground also fills the table below a few
    // short rows.
    content_->resize(width, std::max(y, viewport()->height()));
    // The scroll range follows the content at once: the area's own resize took it from the content
    // as it stood before, and a content that kept its size after a turn tells the area nothing.
    verticalScrollBar()->setRange(0, std::max(0, content_->height() - viewport()->height()));
}

QWidget* GroupedTable::cellForRow(int section, int row) const {
    if (section < 0 || section >= sections_.size() || row < 0 || row >= sections_[section].cells.size())
        return nullptr;
    return sections_[section].cells[row];
}

void GroupedTable::selectRow(int section, int row) {
    source_->didSelectRow(section, row);
}

void GroupedTable::endEditing() {
    for (QLineEdit* field : content_->findChildren<QLineEdit*>())
        field->clearFocus();
}

QWidget* GroupedTable::viewWithTag(QWidget* root, int tag) {
    if (!root)
        return nullptr;
    // A missing property converts to 0, so validity is checked too; otherwise a search for tag 0
    // would match the first untagged widget.
    const QVariant own = root->property("tag");
    if (own.isValid() && own.toInt() == tag)
        return root;
    for (QWidget* child : root->findChildren<QWidget*>()) {
        const QVariant value = child->property("tag");
        if (value.isValid() && value.toInt() == tag)
            return child;
    }
    return nullptr;
}

// The scroll area watches its content too: rows made anew bring the scroll range along.
bool GroupedTable::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() != QEvent::MouseButtonRelease)
        return QScrollArea::eventFilter(watched, event);
    auto* cell = static_cast<QWidget*>(watched);
    // A finger lifted outside the cell it pressed chooses nothing.
    if (!cell->rect().contains(static_cast<QMouseEvent*>(event)->position().toPoint()))
        return false;
    for (int section = 0; section < sections_.size(); ++section) {
        // The scroll area watches its content widget as well; a release there is in no section's
        // cells, so nothing is chosen.
        const int row = int(sections_[section].cells.indexOf(cell));
        if (row < 0)
            continue;
        // The choice may rebuild or close the table; go on from a queued call.
        QMetaObject::invokeMethod(
            this, [this, section, row] { selectRow(section, row); }, Qt::QueuedConnection);
        return false;
    }
    return false;
}

void GroupedTable::resizeEvent(QResizeEvent* event) {
    QScrollArea::resizeEvent(event);
    // A turned or resized screen keeps what its cells hold: typed text, the focus, switches.
    layoutSections();
}
