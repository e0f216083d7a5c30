#pragma once

#include "controls/ScreenRotation.h"

#include <QSize>
#include <QWidget>

// The base of the page controllers and the settings screens. The start (viewDidLoad) runs once,
// when the screen is first shown or asked for its view; appearing and disappearing follow the
// screen's show and hide. A size change (the window turned or resized) stores the new screen size
// and hands it to screenRotation(); a screen that was below takes the size when it shows again.
class BaseViewController : public QWidget, public ScreenRotation {
    Q_OBJECT
public:
    static constexpr int portrait = 1;
    static constexpr int landscape = 2;

    explicit BaseViewController(QWidget* parent = nullptr);

    // Runs the start once; later calls do nothing.
    void loadViewIfNeeded();
    bool isViewLoaded() const { return viewLoaded_; }

    virtual void viewDidLoad() {}
    virtual void viewWillAppear(bool /*animated*/) {}
    virtual void viewWillDisappear(bool /*animated*/) {}

    void viewWillTransitionToSize(const QSize& size);
    // The window turned or resized while another screen was on top. Shown again, this one lays
    // itself out for the window even where it is back at the size it had: what ran meanwhile (a
    // keyboard that went on the screen above) laid it out for the size of that moment.
    void screenChangedBelow();
    // Lays the screen out for the new size; direction 1 portrait, 2 landscape. Nothing here.
    virtual void screenRotation(float width, float height, int direction);
    // The screens follow the device when bit 0 or bit 2 of Globe.act_Array is set.
    bool shouldAutorotate() const override;
    int supportedInterfaceOrientations() const override;
    int direction() const { return direction_; }
    void setDirection(int direction) { direction_ = direction; }

protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    bool viewLoaded_ = false;
    int direction_ = portrait;
    QSize laidOutFor_;
    bool missedScreenChange_ = false;
};
