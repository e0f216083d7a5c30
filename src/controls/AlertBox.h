#pragma once

#include "controls/AlertPanel.h"

#include <QPushButton>
#include <QWidget>

// The alert's box and its buttons paint their looks themselves: a style sheet per alert made Qt
// polish every child of the box again, which cost more than the rest of showing an alert.

// A light grey panel with rounded corners.
class AlertBox : public QWidget {
public:
    explicit AlertBox(QWidget* parent);

protected:
    void paintEvent(QPaintEvent* event) override;
};

// A flat button across the box: a thin line over it unless it is the box's first line, its title in
// the colour of its style, grey while held down.
class AlertButton : public QPushButton {
public:
    AlertButton(const QString& title, AlertActionStyle style, QWidget* parent);

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    AlertActionStyle style_;
};
