/*
 * Passes the page script's operations on to the ViewController it was built with, call for call
 * and with the arguments unchanged. Its only state of its own is a reference to that controller,
 * which must therefore outlive it. Whatever an operation checks, delays or refuses is decided in
 * the controller.
 */
#include "pagerunner/ViewControllerScriptHost.h"

#include "pagerunner/ViewController.h"

ViewControllerScriptHost::ViewControllerScriptHost(ViewController& page)
    : PageScriptHost(&page), page_(page) {}

QWidget* ViewControllerScriptHost::pageView() {
    return &page_;
}

void ViewControllerScriptHost::completePageBuild() {
    page_.completePageBuild();
}

// Hands out a reference, not a copy, so the caller sees the lists change as the page does.
const PageControls& ViewControllerScriptHost::controls() const {
    return page_.controls();
}

// Null when no control has the focus or the one that had it is deleted.
QWidget* ViewControllerScriptHost::focusView() const {
    return page_.focusView.data();
}

void ViewControllerScriptHost::cancelLastControlsTheFocus(QWidget* control) {
    page_.cancelLastControlsTheFocus(control);
}

void ViewControllerScriptHost::jsButtonRequest(Button* button) {
    page_.jsButtonRequest(button);
}

void ViewControllerScriptHost::jsRequestURL(const QString& url, int kind) {
    page_.jsRequestURL(url, kind);
}

void ViewControllerScriptHost::jsImageRequestUrl(const std::shared_ptr<ImageEntity>& image) {
    page_.jsImageRequestUrl(image);
}

void ViewControllerScriptHost::jsPlayHint(const std::shared_ptr<HintEntity>& hint) {
    page_.jsPlayHint(hint);
}

void ViewControllerScriptHost::jsDownloadFile(const QList<std::shared_ptr<File>>& files) {
    page_.jsDownloadFile(files);
}

void ViewControllerScriptHost::jsOpenScanCarema() {
    page_.jsOpenScanCarema();
}

void ViewControllerScriptHost::jsCloseScanCarema() {
    page_.jsCloseScanCarema();
}

bool ViewControllerScriptHost::jsCaremaISShow() const {
    return page_.jsCaremaISShow();
}
