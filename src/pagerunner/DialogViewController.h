#pragma once

#include "pagerunner/ViewController.h"

// The controller of a dialog page, over the main page. It starts on the dialog copy of Globe and
// shows the dialog page it is handed with the main controller's page build.
class DialogViewController : public ViewController {
    Q_OBJECT
public:
    explicit DialogViewController(QWidget* parent = nullptr);

    void viewDidLoad() override;

protected:
    bool handsOverDialogPages() const override { return false; }
    bool ownsPageFrame() const override { return false; }
    bool drivesSP1Sled() const override { return false; }
};
