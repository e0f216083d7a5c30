#pragma once

#include <QWidget>

class QScrollArea;

// One item of a grid: a white scroll view of the item's size holding the slot's text field or
// nested control.
class GridCell : public QWidget {
    Q_OBJECT
public:
    explicit GridCell(QWidget* parent = nullptr);

    QScrollArea* scrollView = nullptr;

protected:
    void resizeEvent(QResizeEvent* event) override;
};
