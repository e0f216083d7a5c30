#pragma once

#include <QPointer>
#include <QWidget>

class QColor;

// One item of a grid: a white box of the item's size holding the slot's text field or nested
// control at its top left, cut at the item's edges. What it holds covers the whole item. It does not scroll,
// so it is a plain widget: a scroll area per item was most of the time spent building a large grid.
class GridCell : public QWidget {
    Q_OBJECT
public:
    explicit GridCell(QWidget* parent = nullptr);

    // Takes the widget in, in place of what it held.
    void setContent(QWidget* content);
    QWidget* content() const { return content_; }
    // Fills the item and what it holds.
    void setBackground(const QColor& colour);

protected:
    // The table sizes its items once it lays them out, after their content went in.
    void resizeEvent(QResizeEvent* event) override;

private:
    QPointer<QWidget> content_;
};
