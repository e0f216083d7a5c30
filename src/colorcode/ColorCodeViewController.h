#pragma once

#include <QWidget>

// The colour code camera screen as the page buttons push it. Until its camera and decoder are
// joined to it, it only offers the way back to the page.
class ColorCodeViewController : public QWidget {
    Q_OBJECT
public:
    explicit ColorCodeViewController(QWidget* parent = nullptr);

    // Leaves the screen: pops it off the navigation stack it is on.
    void goBack();
};
