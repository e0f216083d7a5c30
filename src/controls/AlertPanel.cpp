/*
 * Builds an alert from a fixed-width box inside a cover that fills the host's window. The
 * constructor stacks title, message, caller's content and buttons in one column, and callers then
 * add actions and present it. Changes to texts or content go through recentre(), which fits the
 * margins, sizes the box and places it clear of the on-screen keyboard. Dismissing also releases
 * the alert, so a pointer to it must not be kept afterwards.
 */
#include "controls/AlertPanel.h"

#include "controls/AlertBox.h"
#include "controls/AlertText.h"
#include "controls/GridGeometry.h"
#include "platform/CoveredKeys.h"
#include "platform/KeyboardPanel.h"
#include "platform/OnScreenKeyboard.h"

#include <QEvent>
#include <QPainter>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>

namespace {

constexpr int boxWidth = 270;
constexpr int titleSize = 17;
constexpr int textSize = 14;
constexpr int textTop = 16;
constexpr int gapAboveButtons = 10;

QFont boxFont(int size, bool bold) {
    QFont font = GridGeometry::font(size);
    font.setBold(bold);
    return font;
}

} // namespace

AlertPanel::AlertPanel(const QString& title, const QString& message, QWidget* parent)
    : QWidget(parent), box_(new AlertBox(this)) {
    setAttribute(Qt::WA_DeleteOnClose);
    box_->setObjectName(QStringLiteral("alertBox"));
    column_ = new QVBoxLayout(box_);
    column_->setContentsMargins(0, textTop, 0, 0);
    column_->setSpacing(6);
    title_ = new AlertText(title, boxFont(titleSize, true), box_);
    message_ = new AlertText(message, boxFont(textSize, false), box_);
    column_->addWidget(title_);
    column_->addWidget(message_);
    content_ = new QVBoxLayout();
    content_->setContentsMargins(30, 0, 30, 0);
    column_->addLayout(content_);
    buttons_ = new QVBoxLayout();
    buttons_->setSpacing(0);
    // The column owns the spacer once it is added; the pointer is kept so that fitTextArea() can
    // resize it.
    aboveButtons_ = new QSpacerItem(0, gapAboveButtons, QSizePolicy::Minimum, QSizePolicy::Fixed);
    column_->addItem(aboveButtons_);
    column_->addLayout(buttons_);
    box_->setFixedWidth(boxWidth);
}

// Adds the button without laying the box out again; present() does that for the actions added
// before it.
void AlertPanel::addAction(const QString& title, std::function<void()> action, AlertActionStyle style) {
    auto* button = new AlertButton(title, style, box_);
    button->setFont(boxFont(titleSize, style == AlertActionStyle::cancel));
    connect(button, &QPushButton::clicked, this, [this, action = std::move(action)] {
        // Closing merely schedules the deletion, so this handler and the action it holds still
        // exist when the action runs.
        dismiss();
        if (action)
            action();
    });
    buttons_->addWidget(button);
}

void AlertPanel::addContent(QWidget* view) {
    view->setParent(box_);
    content_->addWidget(view);
    recentre();
}

void AlertPanel::setTitle(const QString& title) {
    title_->setText(title);
    // A hidden label takes no room in the column, so an empty title leaves no gap.
    title_->setVisible(!title.isEmpty());
    recentre();
}

void AlertPanel::setMessage(const QString& message) {
    message_->setText(message);
    message_->setVisible(!message.isEmpty());
    recentre();
}

// An alert of buttons alone starts with its first button, with no empty band where texts would stand.
void AlertPanel::fitTextArea() {
    // This looks at the texts and not at visibility, since the labels also count as not visible
    // before the alert is first shown.
    const bool texts = !title_->text().isEmpty() || !message_->text().isEmpty() || !content_->isEmpty();
    column_->setContentsMargins(0, texts ? textTop : 0, 0, 0);
    aboveButtons_->changeSize(0, texts ? gapAboveButtons : 0, QSizePolicy::Minimum, QSizePolicy::Fixed);
    // A spacer already in a layout can change size unnoticed; the layout has to be invalidated to
    // measure it again.
    column_->invalidate();
}

// A message of many lines wraps within the box's width, and the box grows to hold all of it.
void AlertPanel::recentre() {
    fitTextArea();
    // This comes before measuring, so that fonts and heights set by a subclass count in the box's
    // size.
    layoutSubviews();
    box_->adjustSize();
    if (const int height = box_->heightForWidth(box_->width()); height > box_->height())
        box_->resize(box_->width(), height);
    // Over the part of the window that the on-screen keyboard leaves.
    const QRect keyboard = OnScreenKeyboard::instance().frame();
    // With a height of 800, a keyboard top at 500 and a box 200 high, the box goes to (500 - 200)
    // / 2 = 150. The clamp holds a keyboard top outside the cover to its edges, and a box taller
    // than the free part starts at 0.
    const int free = keyboard.isEmpty() ? height() : std::clamp(keyboard.top(), 0, height());
    box_->move((width() - box_->width()) / 2, std::max(0, (free - box_->height()) / 2));
}

void AlertPanel::present(QWidget* host) {
    QWidget* window = host ? host->window() : nullptr;
    if (window) {
        setParent(window);
        KeyboardPanel::keepAbove(this);
        setGeometry(window->rect());
        // The cover is not in a layout of the window, so it has to watch for the window's resizes
        // itself.
        window->installEventFilter(this);
        CoveredKeys::add(this);
    } else {
        resize(boxWidth + 40, 240);
    }
    recentre();
    // Setting a new parent hides a widget, so it is shown after that, and raised over its
    // siblings.
    show();
    raise();
}

// Hiding takes the alert off the screen at once; closing then has it deleted through
// WA_DeleteOnClose when control is back in the event loop.
void AlertPanel::dismiss() {
    hide();
    close();
}

bool AlertPanel::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::Resize && watched == parentWidget()) {
        setGeometry(parentWidget()->rect());
        recentre();
    }
    // The event is left for the window to handle as well.
    return false;
}

void AlertPanel::paintEvent(QPaintEvent*) {
    QPainter(this).fillRect(rect(), QColor(0, 0, 0, 100));
}

QString AlertPanel::title() const {
    return title_->text();
}

QString AlertPanel::message() const {
    return message_->text();
}

QStringList AlertPanel::actionTitles() const {
    QStringList titles;
    for (int i = 0; i < buttons_->count(); ++i) {
        if (const auto* button = qobject_cast<QPushButton*>(buttons_->itemAt(i)->widget()))
            titles << button->text();
    }
    return titles;
}
