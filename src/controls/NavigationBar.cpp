/*
 * Shows a screen's title and its left and right controls in a bar it paints itself. showItem is
 * the way in: it takes texts and actions from the item, hands the right side to showRightItem and
 * then lays out the bar. It makes a button visible just when its action is set, and a click runs a
 * copy of that action. The right side holds either the button or a custom view wrapped in a holder
 * widget; resizeEvent repeats the layout without touching the content.
 */
#include "controls/NavigationBar.h"

#include "controls/NavigationItem.h"
#include "platform/ShownControls.h"

#include <QLabel>
#include <QPainter>
#include <QPointer>
#include <QPushButton>

namespace {

void styleBarButton(QPushButton* button) {
    button->setFlat(true);
    button->setStyleSheet(QStringLiteral("QPushButton { color: #007aff; border: none; font-size: 17px; }"));
    button->setCursor(Qt::PointingHandCursor);
    // A bar button leaves the field being edited as it is; the screen decides what to do with it.
    button->setFocusPolicy(Qt::NoFocus);
}

constexpr int barMargin = 4;

} // namespace

NavigationBar::NavigationBar(QWidget* parent)
    : QWidget(parent), title_(new QLabel(this)), left_(new QPushButton(this)), right_(new QPushButton(this)) {
    setObjectName(QStringLiteral("NavigationBar"));
    QFont bold = title_->font();
    bold.setPixelSize(17);
    bold.setBold(true);
    title_->setFont(bold);
    title_->setAlignment(Qt::AlignCenter);
    styleBarButton(left_);
    styleBarButton(right_);
    right_->hide();
    // An action may pop the screen and with it this bar's item; each runs a copy.
    connect(left_, &QPushButton::clicked, this, [this] {
        if (const std::function<void()> action = leftAction_)
            action();
    });
    connect(right_, &QPushButton::clicked, this, [this] {
        if (const std::function<void()> action = rightAction_)
            action();
    });
}

void NavigationBar::showItem(const NavigationItem* item, std::function<void()> standardBack) {
    // Showing the same item again, for instance after its title changed, refreshes the bar without
    // counting as a new screen.
    if (item != shownItem_) {
        // The buttons stay where they stood, but belong to another screen: a finger that comes back
        // to them lands on other controls.
        shownItem_ = item;
        ++screensShown_;
        for (QWidget* button : {static_cast<QWidget*>(left_), static_cast<QWidget*>(right_)})
            ShownControls::setDrawnSet(button, screensShown_);
    }
    title_->setText(item ? item->title() : QString());
    if (item && item->hasLeftBarButton()) {
        left_->setText(item->leftBarButtonTitle());
        // The guarded pointer turns a click into nothing when the item has been deleted since it
        // was shown. An item's own button also takes precedence over standardBack.
        leftAction_ = [item = QPointer<const NavigationItem>(item)] {
            if (item)
                item->triggerLeftBarButton();
        };
    } else if (standardBack) {
        left_->setText(QStringLiteral("‹ Back"));
        leftAction_ = std::move(standardBack);
    } else {
        leftAction_ = nullptr;
    }
    // Visibility has to be settled before layoutBar, which gives a hidden button no width. The old
    // text stays on a hidden button, so leftButtonTitle checks for that first.
    left_->setVisible(static_cast<bool>(leftAction_));
    showRightItem(item);
    layoutBar();
}

void NavigationBar::showRightItem(const NavigationItem* item) {
    // The previous holder is hidden, not deleted: it still contains its view, and holderOf finds
    // it again when that view comes back.
    if (rightHolder_)
        rightHolder_->hide();
    rightHolder_ = nullptr;
    rightAction_ = nullptr;
    if (item && item->rightBarCustomView()) {
        rightHolder_ = holderOf(item->rightBarCustomView());
        rightHolder_->show();
    } else if (item && item->hasRightBarButton()) {
        right_->setText(item->rightBarButtonTitle());
        rightAction_ = [item = QPointer<const NavigationItem>(item)] {
            if (item)
                item->triggerRightBarButton();
        };
    }
    right_->setVisible(static_cast<bool>(rightAction_));
}

QWidget* NavigationBar::holderOf(QWidget* view) {
    // A view already wrapped for this bar is known by its grandparent, which saves a second holder
    // each time the item is shown.
    if (QWidget* holder = view->parentWidget(); holder && holder->parentWidget() == this)
        return holder;
    auto* holder = new QWidget(this);
    holder->setObjectName(QStringLiteral("rightBarHolder"));
    // A new parent hides a widget; the view keeps the visibility it had.
    const bool hidden = view->isHidden();
    view->setParent(holder);
    view->move(0, 0);
    view->setVisible(!hidden);
    holder->resize(view->size());
    // The holder has no use without its view, so it goes when the view is destroyed.
    connect(view, &QObject::destroyed, holder, &QObject::deleteLater);
    return holder;
}

QString NavigationBar::rightButtonTitle() const {
    // isHidden tells only whether the button itself was hidden, so the answer is right even while
    // the bar is not yet on screen.
    return right_->isHidden() ? QString() : right_->text();
}

QWidget* NavigationBar::rightView() const {
    if (!rightHolder_)
        return nullptr;
    const QList<QWidget*> views = rightHolder_->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly);
    // value(0) answers null for an empty holder, whose view may have been moved elsewhere.
    return views.value(0);
}

QString NavigationBar::title() const {
    return title_->text();
}

QString NavigationBar::leftButtonTitle() const {
    return left_->isHidden() ? QString() : left_->text();
}

void NavigationBar::paintEvent(QPaintEvent* /*event*/) {
    QPainter painter(this);
    painter.fillRect(rect(), QColor(0xf7, 0xf7, 0xf7));
    painter.setPen(QColor(0xb2, 0xb2, 0xb2));
    painter.drawLine(0, height() - 1, width(), height() - 1);
}

void NavigationBar::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    layoutBar();
}

void NavigationBar::layoutBar() {
    const int buttonWidth = left_->isHidden() ? 0 : left_->sizeHint().width() + 8;
    left_->setGeometry(barMargin, statusBand, buttonWidth, barHeight);
    int rightWidth = 0;
    if (rightHolder_) {
        rightWidth = rightHolder_->width();
        rightHolder_->move(width() - barMargin - rightWidth,
                           statusBand + (barHeight - rightHolder_->height()) / 2);
    } else if (!right_->isHidden()) {
        rightWidth = right_->sizeHint().width() + 8;
        right_->setGeometry(width() - barMargin - rightWidth, statusBand, rightWidth, barHeight);
    }
    // Both sides get the wider side's room, at least 60, which keeps the title centred in the bar.
    // With a left button 70 wide and nothing on the right, side is 74, and a bar of 320 leaves the
    // title 172. In a very narrow bar its width stops at 0.
    const int side = std::max({buttonWidth + barMargin, rightWidth + barMargin, 60});
    title_->setGeometry(side, statusBand, std::max(width() - 2 * side, 0), barHeight);
}
