/*
 * Creates the ViewController without a parent, leaving its ownership to the caller.
 */
#include "pagerunner/MainPageController.h"

#include "pagerunner/ViewController.h"

QWidget* makeMainPageController() {
    return new ViewController;
}
