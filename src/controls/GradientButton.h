#pragma once

#include <QColor>
#include <QGradientStops>
#include <QList>
#include <QPainterPath>
#include <QPushButton>

#include <memory>
#include <optional>

struct ButtonEntity;

// A button with a rounded, stroked gradient body drawn from its entity's background colour, one
// grid row high grown with its font. The eight styles set stored gradient lists, the corner
// radius and the title colours; the drawing uses the two gradients from the background colour.
class GradientButton : public QPushButton {
    Q_OBJECT
public:
    explicit GradientButton(std::shared_ptr<ButtonEntity> entity, QWidget* parent = nullptr);

    void useAlertStyle();
    void useRedDeleteStyle();
    void useWhiteStyle();
    void useBlackStyle();
    void useWhiteActionSheetStyle();
    void useBlackActionSheetStyle();
    void useSimpleOrangeStyle();
    void useGreenConfirmStyle();

    // White at the top to the background colour at the bottom; built once.
    const QGradientStops& normalGradient();
    // The system blue at the top to the background colour near the bottom; built once.
    const QGradientStops& highlightGradient();
    void hesitateUpdate() { update(); }

    QColor titleColor() const;
    Qt::Alignment titleAlignment() const { return titleAlignment_; }
    float fontPoints() const { return fontPoints_; }

    QList<QColor> normalGradientColors;
    QList<qreal> normalGradientLocations;
    QList<QColor> highlightGradientColors;
    QList<qreal> highlightGradientLocations;
    qreal cornerRadius = 0;
    qreal strokeWeight = 0;
    QColor strokeColor;
    std::shared_ptr<ButtonEntity> buttonEntity;
    QString bgcolor;
    QString fgcolor;
    bool isClicked = false;

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    struct Style {
        QList<QColor> normal;
        QList<QColor> highlight;
        std::optional<QColor> normalTitle;
        std::optional<QColor> highlightTitle;
    };

    void useStyle(const Style& style);
    QColor backgroundColor() const;
    QPainterPath bodyPath() const;

    float fontPoints_ = 0;
    Qt::Alignment titleAlignment_ = Qt::AlignCenter;
    QColor layerColor_;
    QColor normalTitle_ = Qt::black;
    std::optional<QColor> highlightTitle_;
    std::optional<QGradientStops> normalGradient_;
    std::optional<QGradientStops> highlightGradient_;
};
