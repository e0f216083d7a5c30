/*
 * Builds the framed reader panel and shows, hides or fades it as a whole through one opacity
 * effect. Both showLines and hideNow first end a fade in progress, which also runs the steps
 * waiting for it, and only then set their own state. The button does nothing but call the block
 * its owner has set. Child positions are computed from the panel's size, at construction and at
 * each resize.
 */
#include "settings/BluetoothInfoFooterView.h"

#include "core/Tools.h"

#include <QGraphicsOpacityEffect>
#include <QLabel>
#include <QPropertyAnimation>
#include <QPushButton>

namespace {

constexpr int margin = 10;
constexpr int titleWidth = 110;

QLabel* panelLabel(const QString& text, QWidget* parent) {
    auto* label = new QLabel(text, parent);
    label->setStyleSheet(QStringLiteral("font-size: 15px; color: black; border: none;"));
    return label;
}

} // namespace

BluetoothInfoFooterView::BluetoothInfoFooterView(const QRect& frame, QWidget* parent)
    : QWidget(parent), opacity_(new QGraphicsOpacityEffect(this)) {
    setObjectName(QStringLiteral("BluetoothInfoFooterView"));
    // The widget takes ownership of the effect, which also covers the children, so the box, labels
    // and button fade together.
    setGraphicsEffect(opacity_);
    baseView = new QWidget(this);
    // The style sheet below selects by this name, which keeps the frame off the labels and the
    // button inside.
    baseView->setObjectName(QStringLiteral("baseView"));
    baseView->setAttribute(Qt::WA_StyledBackground);
    baseView->setStyleSheet(QStringLiteral("#baseView { border: 1px solid black; background: white; }"));
    title_Label1 = panelLabel(Tools::getLocalizedString(QStringLiteral("bluetooth_info")), baseView);
    title_Label1->setStyleSheet(QStringLiteral("font-size: 17px; font-weight: bold; border: none;"));
    title_Label2 =
        panelLabel(Tools::getLocalizedString(QStringLiteral("UF2200_bluetooth_scanner_type")), baseView);
    title_Label3 = panelLabel(Tools::getLocalizedString(QStringLiteral("bluetooth_number")), baseView);
    content_Label1 = panelLabel(QString(), baseView);
    content_Label2 = panelLabel(QString(), baseView);
    disconnect_Btn =
        new QPushButton(Tools::getLocalizedString(QStringLiteral("UF2200_bluetooth_Disconnect")), baseView);
    disconnect_Btn->setStyleSheet(
        QStringLiteral("QPushButton { color: white; background: #ff3b30; border: none; border-radius: 5px;"
                       " font-size: 17px; }"));
    connect(disconnect_Btn, &QPushButton::clicked, this, &BluetoothInfoFooterView::btn);
    setGeometry(frame);
    // Qt holds back the resize event of a widget that is not yet shown, so the first layout is
    // done directly.
    layoutPanel();
}

void BluetoothInfoFooterView::btn() {
    // Calling an empty std::function throws, so a press without a block set is ignored.
    if (breakDeviceBlock)
        breakDeviceBlock();
}

void BluetoothInfoFooterView::showLines(const ReaderPanelLines& lines) {
    // Must come first: ending a fade hides the panel and runs its waiting steps, which would
    // otherwise undo the showing below.
    finishFade();
    content_Label1->setText(lines.type);
    content_Label2->setText(lines.number);
    opacity_->setOpacity(1.0);
    show();
    raise();
}

void BluetoothInfoFooterView::hideNow() {
    finishFade();
    opacity_->setOpacity(0.0);
    hide();
}

void BluetoothInfoFooterView::fadeOut(std::function<void()> done) {
    // Queued before the test for a running fade, so a second request joins that fade. Asked for
    // 200 ms into it, its step runs at the 500 ms end, not at 700.
    if (done)
        fadeDone_.push_back(std::move(done));
    if (fade_)
        return;
    fade_ = new QPropertyAnimation(opacity_, "opacity", this);
    fade_->setDuration(fadeMilliseconds);
    // With no start value set, the fade begins at the current opacity.
    fade_->setEndValue(0.0);
    connect(fade_, &QPropertyAnimation::finished, this, &BluetoothInfoFooterView::finishFade);
    fade_->start(QAbstractAnimation::DeleteWhenStopped);
}

// Reached both from the animation's finished signal and from showLines or hideNow cutting it
// short. With no fade in progress it changes nothing.
void BluetoothInfoFooterView::finishFade() {
    if (!fade_)
        return;
    // Stopping deletes the animation; finished is not sent again by a stopped one.
    QPointer<QPropertyAnimation> running = fade_;
    // Cleared before stopping and before the steps run, so a nested call returns at the guard and
    // a step may start a new fade.
    fade_ = nullptr;
    if (running && running->state() != QAbstractAnimation::Stopped)
        running->stop();
    // A fade cut short at, say, 0.6 jumps to its end value here.
    opacity_->setOpacity(0.0);
    hide();
    // The queue is emptied before its steps run, in the order they were asked for. A step that
    // calls fadeOut thus queues for the next fade and does not alter the list being walked.
    const std::vector<std::function<void()>> done = std::exchange(fadeDone_, {});
    for (const auto& step : done)
        step();
}

qreal BluetoothInfoFooterView::opacity() const {
    return opacity_->opacity();
}

void BluetoothInfoFooterView::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    layoutPanel();
}

void BluetoothInfoFooterView::layoutPanel() {
    // The margin counts twice, around the box and inside it. A panel of 320 by 180 gives a box of
    // 300 by 160, lines of 40 and an inner width of 280; values start at x 120 and are 170 wide.
    const int w = width() - 2 * margin;
    const int h = height() - 2 * margin;
    // Clamped because a panel narrower or lower than its margins would give negative sizes.
    baseView->setGeometry(margin, margin, std::max(w, 0), std::max(h, 0));
    // A header line, two lines of a title and its value, and the button: a quarter each.
    const int line = std::max(h / 4, 1);
    const int inner = std::max(w - 2 * margin, 0);
    title_Label1->setGeometry(margin, 0, inner, line);
    title_Label2->setGeometry(margin, line, titleWidth, line);
    content_Label1->setGeometry(margin + titleWidth, line, std::max(inner - titleWidth, 0), line);
    title_Label3->setGeometry(margin, 2 * line, titleWidth, line);
    content_Label2->setGeometry(margin + titleWidth, 2 * line, std::max(inner - titleWidth, 0), line);
    // The button is inset by an eighth of its quarter above and below: with lines of 40 it starts
    // at y 125 and is 30 high.
    disconnect_Btn->setGeometry(margin, 3 * line + line / 8, inner, line - line / 4);
}
