#include "input/DoneButton.h"

#include <QPainter>

DoneButton::DoneButton(QWidget* keyboardWindow) : QAbstractButton(keyboardWindow), window_(keyboardWindow) {
    setWindowFlags(Qt::ToolTip | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint |
                   Qt::WindowDoesNotAcceptFocus);
    setAttribute(Qt::WA_ShowWithoutActivating);
    setFocusPolicy(Qt::NoFocus);
    setObjectName(QStringLiteral("doneButton"));
}

void DoneButton::setFrameInWindow(const QRect& frame) {
    frame_ = frame;
    const QPoint origin = window_ ? window_->mapToGlobal(frame.topLeft()) : frame.topLeft();
    setGeometry(QRect(origin, frame.size()));
}

// The image is not dimmed while pressed: the pressed state has an image of its own.
void DoneButton::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    const QPixmap image(isDown() ? QStringLiteral(":/images/done_down.png")
                                 : QStringLiteral(":/images/done_up.png"));
    painter.drawPixmap(rect(), image);
}
