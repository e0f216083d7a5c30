/*
 * Builds the two-column table that shows an option list: the text in a stretching column and a
 * radio image in a narrow fixed one. The caller picks a row look for its kind of list, and the
 * constructor makes the cells once from the options it is given. Taps on the text pass through the
 * label to the table and come out as rowChosen, while the radio buttons take their own clicks and
 * emit radioChosen.
 */
#include "controls/ComboboxOptionTable.h"

#include "controls/BundleImage.h"
#include "controls/GridGeometry.h"
#include "controls/ScrollIndicators.h"
#include "core/Globe.h"
#include "platform/FingerScrolling.h"

#include <QHeaderView>
#include <QLabel>
#include <QToolButton>

#include <algorithm>

namespace {

constexpr int radioColumnWidth = 44;

bool onTablet() {
    return Globe::getInstall()->isIpad;
}

} // namespace

ComboboxOptionTable::RowLook ComboboxOptionTable::shortListLook() {
    return onTablet() ? RowLook{60, QRect(10, 5, 400, 40), 42} : RowLook{40, QRect(10, 0, 200, 40), 20};
}

ComboboxOptionTable::RowLook ComboboxOptionTable::longListLook() {
    return onTablet() ? RowLook{85, QRect(10, 15, 400, 40), 42} : RowLook{40, QRect(10, 0, 200, 40), 20};
}

ComboboxOptionTable::ComboboxOptionTable(const QList<std::shared_ptr<Option>>& options, const RowLook& look,
                                         QWidget* parent)
    : QTableWidget(static_cast<int>(options.size()), 2, parent) {
    horizontalHeader()->hide();
    verticalHeader()->hide();
    verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    // The fixed mode keeps every row at this height; ComboboxSimple1::placeTable relies on it when
    // it multiplies rowHeight by the number of options.
    verticalHeader()->setDefaultSectionSize(look.rowHeight);
    horizontalHeader()->setSectionResizeMode(0, QHeaderView::Stretch);
    horizontalHeader()->setSectionResizeMode(1, QHeaderView::Fixed);
    horizontalHeader()->resizeSection(1, radioColumnWidth);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setSelectionMode(QAbstractItemView::NoSelection);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    ScrollIndicators::makeThin(this);
    setShowGrid(false);
    FingerScrolling::enable(this);
    for (int row = 0; row < options.size(); ++row) {
        // The table owns its cell widgets. The radio image is read from the option here and is not
        // refreshed if the option's selected flag changes later.
        setCellWidget(row, 0, labelCell(options[row]->value, look));
        setCellWidget(row, 1, radioCell(options[row]->selected, row));
    }
    // Clicks in column 1 that miss the radio button still reach the table, and are dropped here.
    connect(this, &QTableWidget::cellClicked, this, [this](int row, int column) {
        if (column == 0)
            emit rowChosen(row);
    });
}

// The label lets touches through to the row, so that a tap on the text chooses it.
QWidget* ComboboxOptionTable::labelCell(const QString& text, const RowLook& look) {
    auto* cell = new QWidget();
    cell->setAttribute(Qt::WA_TransparentForMouseEvents);
    auto* label = new QLabel(text, cell);
    label->setFont(GridGeometry::font(static_cast<float>(look.fontPoints)));
    // A font taller than the frame keeps its descenders: the label grows about the frame's middle.
    QRect frame = look.labelFrame;
    // With a font 50 high and the frame (10, 5, 400, 40), grown is 10 and the label becomes 50
    // high with its top at 0. A frame already at the top would go negative, so moveTop shifts it
    // down without changing its height.
    if (const int grown = label->fontMetrics().height() - frame.height(); grown > 0) {
        frame.adjust(0, -grown / 2, 0, grown - grown / 2);
        frame.moveTop(std::max(0, frame.top()));
    }
    label->setGeometry(frame);
    return cell;
}

QWidget* ComboboxOptionTable::radioCell(bool selected, int row) {
    const QPixmap image =
        BundleImage::pixmap(selected ? QStringLiteral("rb_true.png") : QStringLiteral("rb_false.png"));
    auto* button = new QToolButton();
    button->setAutoRaise(true);
    button->setIcon(image);
    button->setIconSize(image.size());
    button->setFixedSize(image.size());
    button->setProperty("tag", row);
    // The row number is captured by value, so it holds only while rows are neither moved nor
    // removed.
    connect(button, &QToolButton::clicked, this, [this, row] { emit radioChosen(row); });
    return button;
}
