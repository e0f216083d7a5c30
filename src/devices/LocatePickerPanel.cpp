/*
 * Builds a picker panel from a tool bar with two buttons and a list of centred rows below it. User
 * input leaves through the three actions given at construction: cancel, done and select. Reloading
 * the rows keeps the selection where it can and stays silent, whereas selecting a row, by hand or
 * by code, reports it.
 */
#include "devices/LocatePickerPanel.h"

#include "devices/LocateConstants.h"
#include "platform/FingerScrolling.h"

#include <QHBoxLayout>
#include <QListWidget>
#include <QPushButton>
#include <QResizeEvent>

namespace {

// The bar becomes the button's parent and so owns it.
QPushButton* toolBarButton(const QString& title, QWidget* bar) {
    auto* button = new QPushButton(title, bar);
    button->setFlat(true);
    button->setStyleSheet(
        QStringLiteral("QPushButton { color: red; border: none; font-size: 17px; padding: 0 12px; }"));
    return button;
}

} // namespace

LocatePickerPanel::LocatePickerPanel(int tag, Actions actions, QWidget* parent)
    : QWidget(parent), tag_(tag), toolBar_(new QWidget(this)), picker_(new QListWidget(this)) {
    QWidget* toolBar = toolBar_;
    toolBar->setObjectName(QStringLiteral("pickerToolBar"));
    toolBar->setStyleSheet(QStringLiteral("#pickerToolBar { background: rgb(92, 216, 255); }"));
    toolBar->setAttribute(Qt::WA_StyledBackground);
    cancel_ = toolBarButton(AppConstant::cancelText, toolBar);
    done_ = toolBarButton(AppConstant::confirmText, toolBar);
    auto* row = new QHBoxLayout(toolBar);
    row->setContentsMargins(0, 0, 0, 0);
    row->addWidget(cancel_);
    row->addStretch();
    row->addWidget(done_);
    picker_->setStyleSheet(QStringLiteral("QListWidget { background: white; font-size: 20px; }"));
    picker_->setObjectName(QStringLiteral("picker"));
    FingerScrolling::enable(picker_);
    // The connections hold copies of the actions, so the caller's object need not outlive the
    // constructor.
    connect(cancel_, &QPushButton::clicked, this, [cancel = actions.cancel] { cancel(); });
    connect(done_, &QPushButton::clicked, this, [done = actions.done] { done(); });
    connect(picker_, &QListWidget::currentRowChanged, this, [select = actions.select](int picked) {
        // Qt reports row -1 when no row is current; that is not a choice and is not passed on.
        if (picked >= 0)
            select(picked);
    });
    toolBar->raise();
}

// The bar keeps a fixed height at the top and the list takes the rest, so the children follow each
// resize without a layout.
void LocatePickerPanel::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    toolBar_->setGeometry(0, 0, width(), toolBarHeight);
    picker_->setGeometry(0, toolBarHeight, width(), height() - toolBarHeight);
}

void LocatePickerPanel::reloadAllComponents(const QStringList& titles) {
    // Must be read before clear(), which leaves no current row.
    const int kept = picker_->currentRow();
    // Without the blocker, clearing and refilling would call the select action. The caller must
    // therefore read selectedRow() if the kept row has moved.
    const QSignalBlocker quiet(picker_);
    picker_->clear();
    for (const QString& title : titles) {
        auto* item = new QListWidgetItem(title, picker_);
        item->setTextAlignment(Qt::AlignCenter);
    }
    // With three titles, a kept row 5 becomes 2, and -1, no row yet, becomes 0.
    picker_->setCurrentRow(qBound(0, kept, int(titles.size()) - 1));
}

// No current row also reads as 0, so a result of 0 does not prove that the list has rows.
int LocatePickerPanel::selectedRow() const {
    return qMax(0, picker_->currentRow());
}

// Signals are not blocked here, so a change of row calls the select action; choosing the current
// row again does not.
void LocatePickerPanel::selectRow(int row) {
    picker_->setCurrentRow(row);
}

QStringList LocatePickerPanel::rowTitles() const {
    QStringList titles;
    for (int i = 0; i < picker_->count(); ++i)
        titles.append(picker_->item(i)->text());
    return titles;
}
