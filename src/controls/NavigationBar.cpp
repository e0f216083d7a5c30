#include "controls/NavigationBar.h"

#include "controls/NavigationItem.h"

#include <QLabel>
#include <QPainter>
#include <QPointer>
#include <QPushButton>

NavigationBar::NavigationBar(QWidget* parent)
    : QWidget(parent), title_(new QLabel(this)), left_(new QPushButton(this)) {
    setObjectName(QStringLiteral("NavigationBar"));
    QFont bold = title_->font();
    bold.setPixelSize(17);
    bold.setBold(true);
    title_->setFont(bold);
    title_->setAlignment(Qt::AlignCenter);
    left_->setFlat(true);
    left_->setStyleSheet(QStringLiteral("QPushButton { color: #007aff; border: none; font-size: 17px; }"));
    left_->setCursor(Qt::PointingHandCursor);
    // A bar button leaves the field being edited as it is; the screen decides what back does with it.
    left_->setFocusPolicy(Qt::NoFocus);
    connect(left_, &QPushButton::clicked, this, [this] {
        // The action may pop the screen and with it this bar's item; run a copy.
        if (const std::function<void()> action = leftAction_)
            action();
    });
}

void NavigationBar::showItem(const NavigationItem* item, std::function<void()> standardBack) {
    title_->setText(item ? item->title() : QString());
    if (item && item->hasLeftBarButton()) {
        left_->setText(item->leftBarButtonTitle());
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
    left_->setVisible(static_cast<bool>(leftAction_));
    layoutBar();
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
    left_->setGeometry(4, statusBand, buttonWidth, barHeight);
    const int side = std::max(buttonWidth + 4, 60);
    title_->setGeometry(side, statusBand, std::max(width() - 2 * side, 0), barHeight);
}
