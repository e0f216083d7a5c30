/*
 * Draws a white line around a frame and hangs a helper object on it that clips the corners, once
 * at the start and again after each resize.
 */
#include "controls/RoundedFrame.h"

#include <QEvent>
#include <QFrame>
#include <QPainterPath>
#include <QRegion>

namespace {

class CornerMask : public QObject {
public:
    // The frame is the parent and deletes the mask object with itself, so apply keeps no pointer
    // to it.
    CornerMask(QFrame* box, int radius) : QObject(box), box_(box), radius_(radius) {
        box->installEventFilter(this);
        mask();
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched == box_ && event->type() == QEvent::Resize)
            mask();
        // False lets the frame handle its own resize as usual.
        return false;
    }

private:
    void mask() {
        QPainterPath corners;
        corners.addRoundedRect(QRectF(box_->rect()), radius_, radius_);
        // A widget's mask does not grow with the widget, so the region is built anew from the
        // current rectangle.
        box_->setMask(QRegion(corners.toFillPolygon().toPolygon()));
    }

    QFrame* box_;
    int radius_;
};

} // namespace

void RoundedFrame::apply(QFrame* box, int radius) {
    box->setFrameStyle(QFrame::Box | QFrame::Plain);
    box->setLineWidth(1);
    QPalette border = box->palette();
    // A plain box frame is drawn in the WindowText colour, so this colours the border.
    border.setColor(QPalette::WindowText, Qt::white);
    box->setPalette(border);
    new CornerMask(box, radius);
}
