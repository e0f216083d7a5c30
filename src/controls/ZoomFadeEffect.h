#pragma once

#include <QGraphicsEffect>

// Draws a widget zoomed about its centre and faded, for the pop-ups' zoom-and-fade animation.
class ZoomFadeEffect : public QGraphicsEffect {
    Q_OBJECT
    Q_PROPERTY(qreal zoom READ zoom WRITE setZoom)
    Q_PROPERTY(qreal opacity READ opacity WRITE setOpacity)
public:
    explicit ZoomFadeEffect(QObject* parent = nullptr) : QGraphicsEffect(parent) {}

    qreal zoom() const { return zoom_; }
    void setZoom(qreal zoom);
    qreal opacity() const { return opacity_; }
    void setOpacity(qreal opacity);

protected:
    void draw(QPainter* painter) override;

private:
    qreal zoom_ = 1;
    qreal opacity_ = 1;
};
