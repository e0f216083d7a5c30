#include "platform/PhotoBrowser.h"

#include "platform/MainScreen.h"
#include "platform/ResizeFollower.h"
#include "platform/TapOrDrag.h"

#include <QMouseEvent>
#include <QPainter>

PhotoBrowser::PhotoBrowser(const QPixmap& picture, QWidget* sourceView)
    : QWidget(MainScreen::keyWindow()), picture_(picture), sourceView_(sourceView) {
    setAttribute(Qt::WA_DeleteOnClose);
    // A drag down dismisses it.
    TapOrDrag::setFollowsFinger(this, true);
    // The picture is fitted again to a turned or resized window.
    ResizeFollower::cover(parentWidget(), this);
    // It belongs to the page that opened it: when that page goes, a splash moving on included, it
    // goes too rather than covering the next one.
    if (sourceView)
        connect(sourceView, &QObject::destroyed, this, &PhotoBrowser::dismiss);
}

void PhotoBrowser::present() {
    if (!parentWidget())
        setGeometry(MainScreen::bounds().toRect());
    show();
    raise();
}

void PhotoBrowser::dismiss() {
    emit willDismiss();
    close();
}

void PhotoBrowser::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.fillRect(rect(), Qt::black);
    if (picture_.isNull())
        return;
    QSizeF fitted = picture_.size().scaled(size(), Qt::KeepAspectRatio);
    QRectF area(QPointF(), fitted);
    area.moveCenter(QRectF(rect()).center() + QPointF(0, dragged_));
    painter.drawPixmap(area, picture_, QRectF(picture_.rect()));
}

void PhotoBrowser::mousePressEvent(QMouseEvent* event) {
    pressedAt_ = event->position();
}

void PhotoBrowser::mouseMoveEvent(QMouseEvent* event) {
    dragged_ = event->position().y() - pressedAt_.y();
    update();
}

void PhotoBrowser::mouseReleaseEvent(QMouseEvent*) {
    if (std::abs(dragged_) >= dismissDragDistance) {
        dismiss();
        return;
    }
    dragged_ = 0;
    update();
}
