// ViewController: the input side's keyboard, scroll and camera members that the page build calls.
#include "pagerunner/ViewController.h"

#include "controls/ScrollView.h"
#include "core/Globe.h"
#include "core/Logging.h"

void ViewController::scanButtonTapped(QWidget* /*input*/) {
    qCInfo(lcInput) << "the camera reader is not built yet";
}

void ViewController::colseCarema() {
    Globe::getInstall()->isOpenZbarScan = false;
}

void ViewController::changeScrolView() {
    qCInfo(lcInput) << "keyboard scrolling is not built yet";
}

// Without a keyboard the page sits between the header and footer bars.
void ViewController::restoreScrolView() {
    if (!contentView_)
        return;
    Globe* globe = Globe::getInstall();
    const float top = globe->ios7StartPos + globe->mHeaderViewHeight;
    const float height = globe->screenHight - top - globe->mFooterViewHeight;
    contentView_->setGeometry(0, qRound(top), globe->screenWidth, qRound(height));
}
