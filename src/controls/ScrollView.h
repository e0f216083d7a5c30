#pragma once

#include <QBrush>
#include <QScrollArea>

// A scrolling container with an explicit content size, the way page containers are sized from the
// page extents: controls go into contentView() at their grid frames. The content size only sets
// how far it scrolls: content never shows smaller than the container itself.
class ScrollView : public QScrollArea {
    Q_OBJECT
public:
    explicit ScrollView(QWidget* parent = nullptr);

    QWidget* contentView() const { return widget(); }
    void setContentSize(const QSizeF& size);
    QSizeF contentSize() const { return contentSize_; }
    void setShowsScrollIndicators(bool shows);
    // The background behind the content; a clear brush lets what lies below show through.
    void setBackground(const QBrush& brush);
    QBrush background() const { return background_; }

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void fitContent();

    QSizeF contentSize_;
    QBrush background_ = Qt::transparent;
};
