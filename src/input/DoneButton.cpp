#include "input/DoneButton.h"

#include "controls/BundleImage.h"
#include "platform/KeyboardPanel.h"

#include <QPainter>

DoneButton::DoneButton(QWidget* keyboardWindow) : QAbstractButton(keyboardWindow) {
    setFocusPolicy(Qt::NoFocus);
    setObjectName(QStringLiteral("doneButton"));
    KeyboardPanel::keepAbove(this);
}

void DoneButton::setFrameInWindow(const QRect& frame) {
    setGeometry(frame);
}

// The image is not dimmed while pressed: the pressed state has an image of its own.
void DoneButton::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    const QPixmap image =
        BundleImage::pixmap(isDown() ? QStringLiteral("done_down.png") : QStringLiteral("done_up.png"));
    painter.drawPixmap(rect(), image);
}
