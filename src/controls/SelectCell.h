#pragma once

#include <QLabel>
#include <QPoint>
#include <QPushButton>
#include <QWidget>

// One row of a select list as the page controller fills it: the expand mark of an option row at
// the left, the row's text, and the enter button that sends the chosen option's request. A tap on
// the row outside the enter button chooses it; a drag (a swipe over the list) does not.
class SelectCell : public QWidget {
    Q_OBJECT
public:
    explicit SelectCell(QWidget* parent = nullptr);
    // The row as wide as its list, its enter button kept at the right edge.
    void setRowWidth(int width);

    QLabel* leftImage = nullptr;
    QLabel* valueLabel = nullptr;
    QPushButton* ent = nullptr;

signals:
    void tapped();

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    QPoint pressedAt_;
};
