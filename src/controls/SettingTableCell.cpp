/*
 * Builds the rows of the settings tables. Each static factory makes a cell, adds the parts its
 * kind needs and calls layoutCell(), which places the parts that are there and runs again on every
 * resize. A part that a kind lacks stays null, and so its accessor returns null. The parts are
 * children of their cell and are deleted with it, while the cell itself comes without a parent, so
 * the caller has to give it one or delete it.
 */
#include "controls/SettingTableCell.h"

#include "controls/BundleImage.h"
#include "controls/SettingSwitch.h"

#include <QLabel>
#include <QLineEdit>
#include <QPainter>

namespace {

constexpr int imageSide = 29;
constexpr int rightMargin = 15;

// A row that takes no touches shows its texts dimmed.
QString labelLook(const char* colour) {
    return QStringLiteral("QLabel { font-size: 17px; color: %1; } QLabel:disabled { color: #c7c7cc; }")
        .arg(QLatin1String(colour));
}

QLabel* taggedLabel(QWidget* parent, int tag) {
    auto* label = new QLabel(parent);
    label->setProperty("tag", tag);
    label->setStyleSheet(labelLook("black"));
    return label;
}

} // namespace

SettingTableCell::SettingTableCell(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("SettingTableCell"));
}

SettingTableCell* SettingTableCell::codeSettingCell(const QString& image, const QString& text,
                                                    bool withValue) {
    auto* cell = new SettingTableCell;
    if (!image.isEmpty()) {
        cell->image_ = new QLabel(cell);
        cell->image_->setProperty("tag", imageTag);
        // Shown aspect-fit inside its frame.
        const QPixmap picture = BundleImage::pixmap(image);
        // A null picture is passed on as it is, because scaling one makes Qt print a warning. A
        // picture of 290 by 100 becomes 29 by 10.
        cell->image_->setPixmap(picture.isNull() ? picture
                                                 : picture.scaled(imageSide, imageSide, Qt::KeepAspectRatio,
                                                                  Qt::SmoothTransformation));
        cell->image_->setAlignment(Qt::AlignCenter);
    }
    cell->label_ = taggedLabel(cell, labelTag);
    cell->label_->setText(text);
    if (withValue) {
        // The value starts out empty. Its frame depends on the label's text and the cell's size,
        // not on its own text, so it can be filled in later without a new layout.
        cell->value_ = taggedLabel(cell, valueTag);
        cell->value_->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        cell->value_->setStyleSheet(labelLook("#8e8e93"));
    }
    cell->disclosure_ = new QLabel(QStringLiteral("›"), cell);
    cell->disclosure_->setStyleSheet(QStringLiteral("font-size: 24px; color: #c7c7cc;"));
    cell->layoutCell();
    return cell;
}

SettingTableCell* SettingTableCell::editCell(const QString& text, const QString& value) {
    auto* cell = new SettingTableCell;
    cell->label_ = taggedLabel(cell, editLabelTag);
    cell->label_->setText(text);
    cell->field_ = new QLineEdit(value, cell);
    cell->field_->setProperty("tag", editFieldTag);
    cell->field_->setFrame(false);
    cell->field_->setStyleSheet(QStringLiteral("font-size: 17px;"));
    // Return ends the editing, which runs the screen's check of the field.
    connect(cell->field_, &QLineEdit::returnPressed, cell->field_,
            [field = cell->field_] { field->clearFocus(); });
    cell->layoutCell();
    return cell;
}

SettingTableCell* SettingTableCell::detailCell(const QString& text, const QString& detail) {
    auto* cell = new SettingTableCell;
    cell->label_ = taggedLabel(cell, labelTag);
    cell->label_->setText(text);
    // This sheet replaces the whole look from taggedLabel(), its rule for disabled labels
    // included, so the title stays black in a disabled row.
    cell->label_->setStyleSheet(QStringLiteral("font-size: 14px; color: black;"));
    cell->value_ = taggedLabel(cell, valueTag);
    cell->value_->setText(detail);
    cell->value_->setStyleSheet(QStringLiteral("font-size: 12px; color: black;"));
    cell->value_->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    cell->layoutCell();
    return cell;
}

SettingTableCell* SettingTableCell::checkCell(const QString& text, bool checked) {
    auto* cell = new SettingTableCell;
    cell->label_ = taggedLabel(cell, labelTag);
    cell->label_->setText(text);
    cell->checked_ = checked;
    // The mark takes the disclosure label's place. The label is made even for an unchecked row, so
    // that the text gets the same width either way.
    cell->disclosure_ = new QLabel(checked ? QStringLiteral("✓") : QString(), cell);
    cell->disclosure_->setStyleSheet(QStringLiteral("font-size: 20px; color: #007aff;"));
    cell->layoutCell();
    return cell;
}

SettingTableCell* SettingTableCell::switchCell(const QString& text, bool on) {
    auto* cell = new SettingTableCell;
    cell->label_ = taggedLabel(cell, switchLabelTag);
    cell->label_->setText(text);
    cell->switch_ = new SettingSwitch(cell);
    cell->switch_->setProperty("tag", switchTag);
    // Set before the caller has the cell, so no outside handler of toggled() hears of the starting
    // state.
    cell->switch_->setChecked(on);
    cell->layoutCell();
    return cell;
}

SettingTableCell* SettingTableCell::uiEditCell(const QString& text, const QString& value, bool withSwitch) {
    SettingTableCell* cell = editCell(text, value);
    // Overwrites the tags that editCell() gave, so these parts no longer answer to the edit row's
    // tags.
    cell->label_->setProperty("tag", uiLabelTag);
    cell->field_->setProperty("tag", uiFieldTag);
    if (withSwitch) {
        cell->switch_ = new SettingSwitch(cell);
        cell->switch_->setProperty("tag", uiSwitchTag);
    }
    // editCell() has already laid out the row without a switch; this second pass shortens the
    // field to make room for one.
    cell->layoutCell();
    return cell;
}

void SettingTableCell::paintEvent(QPaintEvent* /*event*/) {
    QPainter painter(this);
    painter.fillRect(rect(), Qt::white);
    painter.setPen(QColor(0xc8, 0xc7, 0xcc));
    // The separator starts 15 in, level with the row's first part, and takes the lowest line of
    // the cell.
    painter.drawLine(15, height() - 1, width(), height() - 1);
}

void SettingTableCell::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    layoutCell();
}

// Chooses between three layouts: with a switch, with a field alone, and all others. The switch has
// to be tested first, because a uiEditCell() row can have a field as well. label_ is used without
// a null check, so a factory must create it before calling this.
void SettingTableCell::layoutCell() {
    const int h = height();
    int x = 15;
    if (image_) {
        image_->setGeometry(x, (h - imageSide) / 2, imageSide, imageSide);
        // After an image the texts start at 15 + 29 + 15 = 59.
        x += imageSide + 15;
    }
    if (switch_) {
        const int right = layoutSwitch();
        // In a cell 375 wide, right is 301. A label alone is stretched over 286; beside a field it
        // keeps its natural width, and at 100 wide it leaves the field 178, starting at 123.
        const int labelWidth = field_ ? label_->sizeHint().width() : std::max(right - x, 0);
        label_->setGeometry(x, 0, labelWidth, h);
        if (field_)
            field_->setGeometry(x + labelWidth + 8, 0, std::max(right - x - labelWidth - 8, 0), h);
        return;
    }
    if (field_) {
        const int labelWidth = label_->sizeHint().width();
        label_->setGeometry(x, 0, labelWidth, h);
        // The 23 is the gap of 8 after the label plus a right margin of 15. The width is held at 0
        // when a long label leaves no room.
        field_->setGeometry(x + labelWidth + 8, 0, std::max(width() - x - labelWidth - 23, 0), h);
        return;
    }
    // The 30 holds the mark: a gap of 8, a label 20 wide and 2 left over at the edge.
    const int right = width() - (disclosure_ ? 30 : rightMargin);
    if (disclosure_)
        disclosure_->setGeometry(right + 8, 0, 20, h);
    if (value_) {
        // The label gets at most half the room, so that a long one cannot push the value out: 375
        // wide with a mark and no image, that is 165 for the label and at least 157 for the value.
        const int labelWidth = std::min(label_->sizeHint().width(), (right - x) / 2);
        label_->setGeometry(x, 0, labelWidth, h);
        value_->setGeometry(x + labelWidth + 8, 0, std::max(right - x - labelWidth - 8, 0), h);
    } else {
        label_->setGeometry(x, 0, std::max(right - x, 0), h);
    }
}

int SettingTableCell::layoutSwitch() {
    const int x = width() - rightMargin - SettingSwitch::switchWidth;
    switch_->setGeometry(x, (height() - SettingSwitch::switchHeight) / 2, SettingSwitch::switchWidth,
                         SettingSwitch::switchHeight);
    // The 8 is the gap between the switch and the part before it.
    return x - 8;
}
