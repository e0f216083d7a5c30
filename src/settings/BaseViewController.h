#pragma once

#include <QWidget>

// The base of the page controllers and the settings screens. The start (viewDidLoad) runs once,
// when the screen is first shown or asked for its view; appearing and disappearing follow the
// screen's show and hide.
class BaseViewController : public QWidget {
    Q_OBJECT
public:
    explicit BaseViewController(QWidget* parent = nullptr);

    // Runs the start once; later calls do nothing.
    void loadViewIfNeeded();
    bool isViewLoaded() const { return viewLoaded_; }

    virtual void viewDidLoad() {}
    virtual void viewWillAppear(bool /*animated*/) {}
    virtual void viewWillDisappear(bool /*animated*/) {}

protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    bool viewLoaded_ = false;
};
