#pragma once

#include "core/Globe.h"
#include "pagerunner/ViewController.h"

// A page controller that starts without sending the start request, so that pages reach it only
// from the test or the benchmark.
class QuietViewController : public ViewController {
public:
    void viewDidLoad() override {
        Globe::getInstall()->viewController = QPointer<QObject>(this);
        createContentView();
        registerPageArrival();
    }
};
