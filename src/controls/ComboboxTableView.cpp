#include "controls/ComboboxTableView.h"

#include "controls/BaseNavigationController.h"
#include "controls/Combobox.h"
#include "controls/ComboboxOptionTable.h"
#include "controls/SwipeRecognizer.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QScrollBar>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>

ComboboxTableView::ComboboxTableView(Combobox* owner, const QList<std::shared_ptr<Option>>& list,
                                     QWidget* parent)
    : QWidget(parent), options(list), selectDelegate(owner) {
    setObjectName(QStringLiteral("ComboboxTableView"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(navigationBar());
    table_ = new ComboboxOptionTable(options, ComboboxOptionTable::longListLook(), this);
    layout->addWidget(table_);
    connect(table_, &ComboboxOptionTable::rowChosen, this, &ComboboxTableView::didSelectRow);
    connect(table_, &ComboboxOptionTable::radioChosen, this, &ComboboxTableView::selectButtonClick);
    connect(table_->verticalScrollBar(), &QScrollBar::valueChanged, this,
            &ComboboxTableView::scrollViewDidScroll);
    if (options.size() >= 11)
        connect(new SwipeRecognizer(this), &SwipeRecognizer::swiped, this,
                &ComboboxTableView::handleSwipeFrom);
    if (selectDelegate)
        selectDelegate->update();
    scrollViewDidScroll();
}

QWidget* ComboboxTableView::navigationBar() {
    auto* bar = new QWidget(this);
    auto* row = new QHBoxLayout(bar);
    title_ = new QLabel(bar);
    title_->setAlignment(Qt::AlignCenter);
    row->addWidget(title_, 1);
    if (options.size() >= 11) {
        for (const auto& [text, tag] : {std::pair{"<", backTag}, std::pair{">", forwardTag}}) {
            auto* button = new QToolButton(bar);
            button->setText(QLatin1String(text));
            button->setProperty("tag", tag);
            connect(button, &QToolButton::clicked, this, [this, tag = tag] { changePage(tag); });
            row->addWidget(button);
        }
    }
    return bar;
}

int ComboboxTableView::pagedRow(int firstVisibleRow, bool forward, int rowCount) {
    const int step = forward ? pageRows : -pageRows;
    const int row = std::clamp(firstVisibleRow + step, 0, lastPagedRow);
    return std::max(0, std::min(row, rowCount - 1));
}

QString ComboboxTableView::pageTitle(int firstVisibleRow, int rowCount) {
    const int page = std::max((firstVisibleRow + pageRows - 1) / pageRows, 1);
    const int pages = (rowCount + pageRows - 1) / pageRows;
    return QStringLiteral("%1 / %2").arg(page).arg(pages);
}

BaseNavigationController* ComboboxTableView::navigationControllerOf(QObject* controller) {
    for (QObject* node = controller; node; node = node->parent())
        if (auto* navigation = qobject_cast<BaseNavigationController*>(node))
            return navigation;
    return nullptr;
}

int ComboboxTableView::firstVisibleRow() const {
    return std::max(table_->rowAt(0), 0);
}

QString ComboboxTableView::title() const {
    return title_->text();
}

void ComboboxTableView::changePage(int tag) {
    const int row = pagedRow(firstVisibleRow(), tag == forwardTag, static_cast<int>(options.size()));
    if (!options.isEmpty())
        table_->scrollTo(table_->model()->index(row, 0), QAbstractItemView::PositionAtTop);
}

void ComboboxTableView::handleSwipeFrom(bool toLeft) {
    changePage(toLeft ? forwardTag : backTag);
}

void ComboboxTableView::scrollViewDidScroll() {
    title_->setText(pageTitle(firstVisibleRow(), static_cast<int>(options.size())));
}

void ComboboxTableView::popToFirstScreen() {
    if (BaseNavigationController* navigation = navigationControllerOf(this))
        while (navigation->popViewControllerAnimated(true)) {
        }
}

QPointer<Combobox> ComboboxTableView::choose(int row) {
    const QPointer<Combobox> owner = selectDelegate;
    if (row < 0 || row >= options.size() || !owner)
        return nullptr;
    owner->selectOption(options[row]);
    popToFirstScreen();
    return owner;
}

void ComboboxTableView::didSelectRow(int row) {
    const QPointer<Combobox> owner = choose(row);
    if (!owner)
        return;
    fun21Action();
    if (owner)
        owner->jsItemSelected();
    if (owner)
        owner->jsClickCallBack();
}

void ComboboxTableView::selectButtonClick(int row) {
    if (const QPointer<Combobox> owner = choose(row))
        owner->jsClickCallBack();
}

void ComboboxTableView::fun21Action() {
    if (selectDelegate)
        selectDelegate->fun21Action();
}
