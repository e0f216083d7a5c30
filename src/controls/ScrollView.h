#pragma once

#include <QBrush>
#include <QPointer>
#include <QScrollArea>

class QEasingCurve;
class QVariantAnimation;

// A scrolling container with an explicit content size, the way page containers are sized from the
// page extents: controls go into contentView() at their grid frames. The content size only sets
// how far it scrolls: content never shows smaller than the container itself.
class ScrollView : public QScrollArea {
    Q_OBJECT
public:
    explicit ScrollView(QWidget* parent = nullptr);

    QWidget* contentView() const { return widget(); }
    void setContentSize(const QSizeF& size);
    // The content size at once; when that leaves the view scrolled past the new end, the offset
    // glides back to the end along the curve instead of jumping, and the content keeps its room
    // until it is there.
    void glideToContentSize(const QSizeF& size, int milliseconds, const QEasingCurve& curve);
    // The glide of the offset while one runs.
    QVariantAnimation* glide() const;
    QSizeF contentSize() const { return contentSize_; }
    void setShowsScrollIndicators(bool shows);
    // The background behind the content; a clear brush lets what lies below show through.
    void setBackground(const QBrush& brush);
    QBrush background() const { return background_; }

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void fitContent();
    void stopGlide();
    void scrollTo(const QPoint& offset);

    QSizeF contentSize_;
    // The content's size while the offset glides back into it.
    QSize glideRoom_;
    QPointer<QVariantAnimation> glide_;
    QBrush background_ = Qt::transparent;
};
