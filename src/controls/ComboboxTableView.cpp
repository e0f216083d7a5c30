/*
 * Shows the long option list as a screen of its own and returns the choice to the combobox.
 * Buttons and swipes both end in changePage, which scrolls the table; the scroll bar's signal then
 * brings the navigation title up to date, as it does for scrolling by finger. A choice sets the
 * combobox's option and pops the navigation stack before the script callbacks run. The combobox is
 * held by a guarded pointer and checked between these steps, because it may go away with its page.
 */
#include "controls/ComboboxTableView.h"

#include "controls/BaseNavigationController.h"
#include "controls/Combobox.h"
#include "controls/ComboboxOptionTable.h"
#include "controls/NavigationBar.h"
#include "controls/NavigationItem.h"
#include "controls/SwipeRecognizer.h"

#include <QHBoxLayout>
#include <QScrollBar>
#include <QShowEvent>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>

ComboboxTableView::ComboboxTableView(Combobox* owner, const QList<std::shared_ptr<Option>>& list,
                                     QWidget* parent)
    : QWidget(parent), options(list), selectDelegate(owner) {
    setObjectName(QStringLiteral("ComboboxTableView"));
    auto* layout = new QVBoxLayout(this);
    // The navigation bar lies over the screen's top.
    layout->setContentsMargins(0, NavigationBar::bottom, 0, 0);
    layout->setSpacing(0);
    table_ = new ComboboxOptionTable(options, ComboboxOptionTable::longListLook(), this);
    // The rows are chosen by touch; the list marks no row as the keyboard's.
    table_->setFocusPolicy(Qt::NoFocus);
    layout->addWidget(table_);
    // Ten options fill a single page of pageRows, so the paging buttons, and the swipe below,
    // start at eleven. The number matches Combobox::longListThreshold.
    if (options.size() >= 11)
        NavigationItem::of(this)->setRightBarCustomView(pager());
    connect(table_, &ComboboxOptionTable::rowChosen, this, &ComboboxTableView::didSelectRow);
    connect(table_, &ComboboxOptionTable::radioChosen, this, &ComboboxTableView::selectButtonClick);
    connect(table_->verticalScrollBar(), &QScrollBar::valueChanged, this,
            &ComboboxTableView::scrollViewDidScroll);
    if (options.size() >= 11)
        connect(new SwipeRecognizer(this), &SwipeRecognizer::swiped, this,
                &ComboboxTableView::handleSwipeFrom);
    if (selectDelegate)
        selectDelegate->update();
    // Nothing has scrolled yet, so the first title is set by hand.
    scrollViewDidScroll();
}

// "<" then ">", the right items of the navigation bar, which keeps them shown as they are made.
QWidget* ComboboxTableView::pager() {
    auto* buttons = new QWidget(this);
    auto* row = new QHBoxLayout(buttons);
    row->setContentsMargins(0, 0, 0, 0);
    for (const auto& [text, tag] : {std::pair{"<", backTag}, std::pair{">", forwardTag}}) {
        auto* button = new QToolButton(buttons);
        button->setText(QLatin1String(text));
        button->setProperty("tag", tag);
        button->setAutoRaise(true);
        button->setFocusPolicy(Qt::NoFocus);
        button->setMinimumSize(pagerButtonSide, pagerButtonSide);
        // The init capture copies the tag, since a structured binding cannot be captured directly
        // before C++20.
        connect(button, &QToolButton::clicked, this, [this, tag = tag] { changePage(tag); });
        row->addWidget(button);
    }
    // The list's own layout does not hold this widget, so it takes its size from its two buttons
    // here.
    buttons->adjustSize();
    buttons->show();
    return buttons;
}

// Shown, the list shows the navigation bar with its title, its paging buttons and the standard
// back button, which leaves the list with nothing chosen.
void ComboboxTableView::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    if (BaseNavigationController* navigation = navigationControllerOf(this))
        navigation->setNavigationBarHidden(false);
}

// The step is clamped to 0 through lastPagedRow, then to the last row there is. Of 25 rows,
// forward from 20 gives 30 and ends at 24; back from 5 gives -5 and ends at 0. Forward from 45 in
// a list of 60 stops at 49. An empty list gives 0.
int ComboboxTableView::pagedRow(int firstVisibleRow, bool forward, int rowCount) {
    const int step = forward ? pageRows : -pageRows;
    const int row = std::clamp(firstVisibleRow + step, 0, lastPagedRow);
    return std::max(0, std::min(row, rowCount - 1));
}

QString ComboboxTableView::pageTitle(int firstVisibleRow, int rowCount) {
    const int page = std::max((firstVisibleRow + pageRows - 1) / pageRows, 1);
    // Rounds up, so a part-filled last page counts: 25 rows give 34 / 10 = 3.
    const int pages = (rowCount + pageRows - 1) / pageRows;
    return QStringLiteral("%1 / %2").arg(page).arg(pages);
}

// Climbs the parent chain, starting with the object itself, and answers the nearest navigation
// controller.
BaseNavigationController* ComboboxTableView::navigationControllerOf(QObject* controller) {
    for (QObject* node = controller; node; node = node->parent())
        if (auto* navigation = qobject_cast<BaseNavigationController*>(node))
            return navigation;
    return nullptr;
}

int ComboboxTableView::firstVisibleRow() const {
    // rowAt answers -1 when no row lies at the top edge, as in an empty table; that counts as row
    // 0. A row partly scrolled off the top is still the first visible one.
    return std::max(table_->rowAt(0), 0);
}

QString ComboboxTableView::title() const {
    return NavigationItem::of(const_cast<ComboboxTableView*>(this))->title();
}

// Any tag other than forwardTag pages back. The table cannot scroll past its end, so a row near
// the end may come to rest below the top.
void ComboboxTableView::changePage(int tag) {
    const int row = pagedRow(firstVisibleRow(), tag == forwardTag, static_cast<int>(options.size()));
    if (!options.isEmpty())
        table_->scrollTo(table_->model()->index(row, 0), QAbstractItemView::PositionAtTop);
}

void ComboboxTableView::handleSwipeFrom(bool toLeft) {
    changePage(toLeft ? forwardTag : backTag);
}

void ComboboxTableView::scrollViewDidScroll() {
    const QString title = pageTitle(firstVisibleRow(), static_cast<int>(options.size()));
    // This runs on every change of the scroll position, so the title is set only when its text
    // differs.
    if (title != this->title())
        NavigationItem::of(this)->setTitle(title);
}

void ComboboxTableView::popToFirstScreen() {
    // The controller is looked up once, before the first pop, because the search climbs from this
    // list, which the pops take off the stack. The loop ends when a pop answers that nothing was
    // removed.
    if (BaseNavigationController* navigation = navigationControllerOf(this))
        while (navigation->popViewControllerAnimated(true)) {
        }
}

QPointer<Combobox> ComboboxTableView::choose(int row) {
    const QPointer<Combobox> owner = selectDelegate;
    if (row < 0 || row >= options.size() || !owner)
        return nullptr;
    // The option is set before the stack is popped, so the page comes back with the new choice in
    // place.
    owner->selectOption(options[row]);
    popToFirstScreen();
    return owner;
}

void ComboboxTableView::didSelectRow(int row) {
    const QPointer<Combobox> owner = choose(row);
    if (!owner)
        return;
    // Here the linked button is pressed after the list has been popped, whereas the short list
    // presses it before closing.
    fun21Action();
    if (owner)
        owner->jsItemSelected();
    if (owner)
        owner->jsClickCallBack();
}

// A tap on the radio image selects and leaves the list, but neither presses the linked button nor
// calls jsItemSelected; in the short list the button is pressed for both kinds of tap.
void ComboboxTableView::selectButtonClick(int row) {
    if (const QPointer<Combobox> owner = choose(row))
        owner->jsClickCallBack();
}

void ComboboxTableView::fun21Action() {
    if (selectDelegate)
        selectDelegate->fun21Action();
}
