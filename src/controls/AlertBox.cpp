#include "controls/AlertBox.h"

#include "controls/TextMeasures.h"

#include <QApplication>
#include <QPainter>
#include <QPainterPath>
#include <QStyleOptionButton>

namespace {

const QColor boxColour(0xf2, 0xf2, 0xf2);
constexpr qreal cornerRadius = 12;
const QColor lineColour(0xc8, 0xc8, 0xc8);
const QColor titleColour(0x00, 0x7a, 0xff);
const QColor destructiveColour(0xff, 0x3b, 0x30);
const QColor heldColour(0xdc, 0xdc, 0xdc);
constexpr int lineWidth = 1;
constexpr int padding = 10;

} // namespace

// What the box holds keeps the application's colours and font whatever the page's under it.
AlertBox::AlertBox(QWidget* parent) : QWidget(parent) {
    QPalette look = QApplication::palette();
    look.setResolveMask(~QPalette::ResolveMask(0));
    setPalette(look);
    QFont text = QApplication::font();
    text.setResolveMask(QFont::AllPropertiesResolved);
    setFont(text);
}

void AlertBox::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath outline;
    outline.addRoundedRect(QRectF(rect()), cornerRadius, cornerRadius);
    painter.fillPath(outline, boxColour);
}

// A tap on the button leaves the focus where it was: the input under the alert goes on being edited,
// with its keyboard and its reader, once the alert has gone.
AlertButton::AlertButton(const QString& title, AlertActionStyle style, QWidget* parent)
    : QPushButton(title, parent), style_(style) {
    setFocusPolicy(Qt::NoFocus);
}

// The title's size, or that of a few letters for none, with the padding and the line around it.
// Layouts ask for it many times over, and alerts show the same few titles: it is kept across buttons.
QSize AlertButton::sizeHint() const {
    static TextMeasures measures(32);
    ensurePolished();
    return measures.of(text(), font(), 0, [this] {
        const QString shown = text().isEmpty() ? QStringLiteral("XXXX") : text();
        const QSize title = fontMetrics().size(Qt::TextShowMnemonic, shown);
        return QSize(title.width() + 2 * padding, title.height() + 2 * padding + lineWidth);
    });
}

void AlertButton::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    if (isDown())
        painter.fillRect(rect(), heldColour);
    // The line parts the button from what stands above it; at the top of the box nothing does.
    if (y() > 0)
        painter.fillRect(0, 0, width(), lineWidth, lineColour);
    QStyleOptionButton option;
    initStyleOption(&option);
    option.rect = rect().adjusted(padding, lineWidth + padding, -padding, -padding);
    option.palette.setColor(QPalette::ButtonText,
                            style_ == AlertActionStyle::destructive ? destructiveColour : titleColour);
    style()->drawControl(QStyle::CE_PushButtonLabel, &option, &painter, this);
}
