/*
 * Opens the colour code screen over the page and passes its confirmed codes on as a notice. Both
 * ways in first ask whether a screen is waiting or shown, then make a hidden one as a child of
 * this controller and push it onto the navigation stack, at once or after a delay. A confirmed
 * hint goes through the same notice call as a camera read.
 */
#include "colorcode/ColorCodeViewController.h"
#include "controls/BaseNavigationController.h"
#include "core/Logging.h"
#include "input/PageReaders.h"
#include "pagelink/HintEntity.h"
#include "pagerunner/ViewController.h"

#include <QTimer>

namespace {

BaseNavigationController* navigationOf(QWidget* view) {
    for (QWidget* at = view; at; at = at->parentWidget()) {
        if (auto* navigation = qobject_cast<BaseNavigationController*>(at))
            return navigation;
    }
    return nullptr;
}

} // namespace

void ViewController::scanColorCode() {
    if (colorCodeScreenOpen())
        return;
    ColorCodeViewController* screen = newColorCodeScreen();
    // The screen is the timer's context, so the push is dropped if the screen is destroyed during
    // the delay.
    QTimer::singleShot(colorCodeOpenDelayMs, screen, [this, screen] { pushColorCodeScreen(screen, true); });
}

void ViewController::pushColorCode() {
    if (!colorCodeScreenOpen())
        pushColorCodeScreen(newColorCodeScreen(), false);
}

void ViewController::sendValueAndPlayZbarNoticeVoice(const std::shared_ptr<HintEntity>& hint) {
    qCInfo(lcInput) << "colour codes confirmed:" << hint->barcode;
    playZbarNoticeVoice(hint);
}

// One screen at a time: the one waiting to be pushed (a child of this controller) or the one shown.
bool ViewController::colorCodeScreenOpen() {
    if (findChild<ColorCodeViewController*>(QString(), Qt::FindDirectChildrenOnly))
        return true;
    BaseNavigationController* navigation = navigationOf(this);
    return navigation && navigation->viewControllerOfClass("ColorCodeViewController");
}

ColorCodeViewController* ViewController::newColorCodeScreen() {
    auto* screen = new ColorCodeViewController(nullptr, this);
    screen->hide();
    screen->colorCodeDelegate = &readers().colorCode();
    return screen;
}

void ViewController::pushColorCodeScreen(ColorCodeViewController* screen, bool animated) {
    BaseNavigationController* navigation = navigationOf(screenHost());
    if (!navigation) {
        qCWarning(lcInput) << "no navigation stack for the colour code screen";
        // Unpushed, the screen would stay a child here and make colorCodeScreenOpen refuse later
        // requests.
        screen->deleteLater();
        return;
    }
    navigation->pushViewController(screen, animated);
}
