#pragma once

#include <QAbstractButton>
#include <QPointer>

#include <memory>

class JSInput;
struct InputEntity;

// The camera input of a page (an input of type 7): a button painted with a grey gradient and a
// camera image; a tap opens the camera through the page controller.
class Input7Type : public QAbstractButton {
    Q_OBJECT
public:
    explicit Input7Type(std::shared_ptr<InputEntity> entity, QWidget* parent = nullptr);

    static QPixmap scaleToSize(const QPixmap& image, int width, int height);
    // Asks for a repaint, so that the look follows the end of a press.
    void hesitateUpdate() { update(); }
    // The top colour of the gradient: white, blue while pressed.
    QColor gradientTopColor() const;
    QSize sizeHint() const override { return size(); }
    const QPixmap& image() const { return image_; }

    std::shared_ptr<InputEntity> inputEntity;
    QPointer<JSInput> jsInput;

protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    void placeOnGrid();

    QPixmap image_;
};
