#pragma once

#include <QColor>
#include <QPixmap>
#include <QPointer>
#include <QPushButton>

#include <memory>

class JSButton;
struct ButtonEntity;

// The page button: shows its entity's title on the page grid, paints itself in the configured
// gradient style and shows the focus colour while pressed or holding the page focus. What a tap
// does is the page runner's business (clicked() goes to its button action).
class Button : public QPushButton {
    Q_OBJECT
public:
    explicit Button(std::shared_ptr<ButtonEntity> entity, QWidget* parent = nullptr);

    void setButtonHighlighted();
    void setCancelButtonHighlighted();
    bool isSelectedState() const { return selected_; }
    void showPosition();
    void setTheDefaultForegroundColor();
    void setTheDefaultBackgroundColor();
    void shadowColor();
    QRectF gradientColor(QPainter& painter, const QRectF& rect);
    QPixmap ColorConversionImage(const QColor& color) const;
    // A linear gradient between two colours from the start point to the end point, over the rect.
    static void DrawGradientColor(QPainter& painter, const QRectF& rect, const QPointF& start,
                                  const QPointF& end, const QColor& startColor, const QColor& endColor);
    void hesitateUpdate() { update(); }

    // The size scale with the font adjust code, and the font's size in points.
    float sizeScale() const { return scale_; }
    float fontPoints() const { return fontPoints_; }
    Qt::Alignment titleAlignment() const { return titleAlignment_; }
    bool wrapsTitle() const { return wraps_; }
    QColor titleColor() const;
    QColor layerColor() const { return layerColor_; }

    std::shared_ptr<ButtonEntity> buttonEntity;
    QString bgcolor;
    QString fgcolor;
    QColor selectColor;
    QPointer<JSButton> jsButton;
    bool isClicked = false;

protected:
    bool event(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void changeEvent(QEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    void placeOnGrid();
    static QString gradientStyle();
    bool castsShadowIn(const QString& style) const;
    void followShadow();
    void paintBody(QPainter& painter);
    void paintTitle(QPainter& painter);
    bool showsFocusLook() const { return isDown() || selected_; }

    float scale_ = 1;
    float fontPoints_ = 0;
    float width_ = 0;
    bool wraps_ = false;
    bool selected_ = false;
    Qt::Alignment titleAlignment_ = Qt::AlignCenter;
    QColor titleColor_ = Qt::white;
    QColor layerColor_;
    QPixmap backgroundImage_;
};
