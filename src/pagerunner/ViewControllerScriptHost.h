#pragma once

#include "script/PageScriptHost.h"

class ViewController;

// The page controller's side of the page script: the script's page operations run on the
// controller that owns this part.
class ViewControllerScriptHost final : public PageScriptHost {
public:
    explicit ViewControllerScriptHost(ViewController& page);

    QWidget* pageView() override;
    void completePageBuild() override;
    const PageControls& controls() const override;
    QWidget* focusView() const override;
    void cancelLastControlsTheFocus(QWidget* control) override;
    void jsButtonRequest(Button* button) override;
    void jsRequestURL(const QString& url, int kind) override;
    void jsImageRequestUrl(const std::shared_ptr<ImageEntity>& image) override;
    void jsPlayHint(const std::shared_ptr<HintEntity>& hint) override;
    void jsDownloadFile(const QList<std::shared_ptr<File>>& files) override;
    void jsOpenScanCarema() override;
    void jsCloseScanCarema() override;
    bool jsCaremaISShow() const override;

private:
    ViewController& page_;
};
