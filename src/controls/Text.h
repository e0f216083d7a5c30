#pragma once

#include "controls/SingleLine.h"
#include "controls/TextLines.h"

#include <QLabel>
#include <QPointer>
#include <QStringList>

#include <memory>

class JSText;
struct TextEntity;

// The page's static text, placed on the page grid. A name beginning with "=" shows a value of the
// previous batch page, a name on a pop-up shows that pop-up's parameter, and the name "DRAWBELT"
// makes a belt: a band across the whole screen width.
class Text : public QLabel {
    Q_OBJECT
public:
    explicit Text(std::shared_ptr<TextEntity> entity, QWidget* parent = nullptr);

    void showPosition();
    void setVerticalAlignment(int alignment);
    int verticalAlignment() const { return verticalAlignment_; }
    QRectF textRectForBounds(const QRectF& bounds) const;

    float sizeScale() const { return scale_; }
    float fontPoints() const { return fontPoints_; }
    bool isBelt() const { return belt_; }
    QColor textColor() const { return textColor_; }
    QColor backgroundColor() const { return background_.color(); }
    // A script's colours, in place of the entity's.
    void setTextColor(const QColor& color);
    void setBackgroundColor(const QColor& color);

    std::shared_ptr<TextEntity> textEntity;
    QStringList typeArray;
    QPointer<JSText> jsText;
    bool isShow = false;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    struct Measure {
        qreal width = 0;
        qreal height = 0;
        int lines = 1;
    };

    QString shownText() const;
    Measure measure(const QString& text) const;
    QRectF frameFor(const QPointF& origin, const Measure& size) const;
    void paintBackground(const QPixmap& picture);
    void drawBeltText(QPainter& painter);
    void drawLines(QPainter& painter, const QRect& exposed);
    // The shown text's lines at the width, kept while the text and width stay.
    const TextLines& linesAt(qreal width) const;
    // A belt's text at the width, kept while the text and width stay.
    const SingleLine& singleLineOf(const QString& text, qreal width) const;

    float scale_ = 1;
    float fontPoints_ = 0;
    bool belt_ = false;
    bool isBgImg_ = false;
    int verticalAlignment_ = 0;
    Qt::Alignment lineAlignment_ = Qt::AlignLeft;
    QColor textColor_ = Qt::white;
    QBrush background_ = Qt::transparent;
    mutable TextLines lines_;
    mutable SingleLine singleLines_[2];
};
