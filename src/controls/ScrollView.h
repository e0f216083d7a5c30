#pragma once

#include <QBrush>
#include <QScrollArea>

// A scrolling container with an explicit content size, the way page containers are sized from the
// page extents: controls go into contentView() at their grid frames.
class ScrollView : public QScrollArea {
    Q_OBJECT
public:
    explicit ScrollView(QWidget* parent = nullptr);

    QWidget* contentView() const { return widget(); }
    void setContentSize(const QSizeF& size);
    QSizeF contentSize() const { return contentView()->size(); }
    void setShowsScrollIndicators(bool shows);
    // The background behind the content; a clear brush lets what lies below show through.
    void setBackground(const QBrush& brush);
    QBrush background() const { return background_; }

private:
    QBrush background_ = Qt::transparent;
};
