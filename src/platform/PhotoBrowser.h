#pragma once

#include <QPixmap>
#include <QPointer>
#include <QWidget>

// The full-screen viewer of one picture: it opens over the key window from its source view, shows
// the picture fitted to the screen, and is dragged away to dismiss or goes with its source view; it
// reports its coming dismissal before it goes.
class PhotoBrowser : public QWidget {
    Q_OBJECT
public:
    static constexpr int dismissDragDistance = 80;

    PhotoBrowser(const QPixmap& picture, QWidget* sourceView);

    void present();
    void dismiss();
    const QPixmap& picture() const { return picture_; }
    QWidget* sourceView() const { return sourceView_; }

signals:
    void willDismiss();

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    QPixmap picture_;
    QPointer<QWidget> sourceView_;
    QPointF pressedAt_;
    qreal dragged_ = 0;
};
