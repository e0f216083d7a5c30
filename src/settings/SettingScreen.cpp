/*
 * Gives the settings screens their shared frame: a title, a back button, and a table inside a
 * scroll view that fills the area below the navigation bar. viewDidLoad() builds the views and
 * layoutArea() sizes them, there and on rotation. A derived screen must run the base viewDidLoad()
 * before it touches the table or the scroll view, as both are null until then. The helpers for
 * pushing and popping look the navigation stack up at each call and cope with there being none.
 * followKeyboard() turns keyboard notifications into keyboardChanged() calls while the screen is
 * visible.
 */
#include "settings/SettingScreen.h"

#include "controls/BaseNavigationController.h"
#include "controls/ComboboxTableView.h"
#include "controls/GroupedTable.h"
#include "controls/NavigationBar.h"
#include "controls/NavigationItem.h"
#include "controls/ScrollView.h"
#include "core/Globe.h"
#include "core/Logging.h"
#include "core/NotificationCenter.h"
#include "core/Tools.h"
#include "platform/KeyboardNotifications.h"
#include "platform/TapOrDrag.h"

#include <QScrollBar>

#include <algorithm>

SettingScreen::SettingScreen(const QString& titleKey, QWidget* parent)
    : BaseViewController(parent), titleKey_(titleKey) {}

SettingScreen::~SettingScreen() {
    // The observers of followKeyboard() capture this, so a later notification would otherwise call
    // into a destroyed screen.
    NotificationCenter::defaultCenter().removeObserver(this);
}

void SettingScreen::viewDidLoad() {
    if (BaseNavigationController* navigation = navigationController())
        navigation->setNavigationBarHidden(false);
    settingScrollView_ = new ScrollView(this);
    settingScrollView_->setShowsScrollIndicators(false);
    settingScrollView_->verticalScrollBar()->setEnabled(false);
    settingTable_ = new GroupedTable(this, settingScrollView_->contentView());
    NavigationItem::of(this)->setTitle(Tools::getLocalizedString(titleKey_));
    const Globe* globe = Globe::getInstall();
    layoutArea(globe->screenWidth, globe->screenHight);
    settingTable_->reloadData();
    // Made while the screen shows already.
    settingTable_->show();
    settingScrollView_->show();
}

void SettingScreen::viewWillAppear(bool animated) {
    if (BaseNavigationController* navigation = navigationController())
        navigation->setNavigationBarHidden(false);
    NavigationItem::of(this)->setLeftBarButton(
        Tools::getLocalizedString(QStringLiteral("back_button_content")), [this] { backAction(); });
    BaseViewController::viewWillAppear(animated);
}

void SettingScreen::screenRotation(float width, float height, int /*direction*/) {
    layoutArea(int(width), int(height));
}

int SettingScreen::supportedInterfaceOrientations() const {
    return InterfaceOrientationMask::portrait;
}

// The screen's frames are taken inside the area below the navigation bar.
void SettingScreen::layoutArea(int width, int height) {
    // A rotation before viewDidLoad() finds no views to place; the load lays them out itself.
    if (!settingScrollView_)
        return;
    const int areaHeight = std::max(height - NavigationBar::bottom, 0);
    settingScrollView_->setGeometry(0, NavigationBar::bottom, width, areaHeight);
    // Content as large as the view leaves nothing to scroll. A screen that needs more room must
    // set its own content size after this call, and again after each rotation.
    settingScrollView_->setContentSize(QSizeF(width, areaHeight));
    settingTable_->setGeometry(0, 0, width, areaHeight);
}

BaseNavigationController* SettingScreen::navigationController() const {
    return ComboboxTableView::navigationControllerOf(const_cast<SettingScreen*>(this));
}

void SettingScreen::popToPosition(int position) {
    if (BaseNavigationController* navigation = navigationController())
        navigation->popToViewController(position + (Globe::getInstall()->isInBatchSendController ? 1 : 0),
                                        true);
}

// The caller must not count on the pointer afterwards: without a stack the screen is already
// deleted.
void SettingScreen::push(QWidget* screen) {
    BaseNavigationController* navigation = navigationController();
    if (!navigation) {
        qCWarning(lcSettings) << "no navigation stack to show" << screen->objectName();
        delete screen;
        return;
    }
    navigation->pushViewController(screen, true);
}

void SettingScreen::popScreen() {
    BaseNavigationController* navigation = navigationController();
    // Without the check for the top, a call while another screen lies above would pop that one
    // instead.
    if (navigation && navigation->topViewController() == this)
        navigation->popViewControllerAnimated(true);
}

bool SettingScreen::isTapPress(const QEvent* event) {
    return event->type() == QEvent::MouseButtonPress && !TapOrDrag::pressGivesNoFocus();
}

void SettingScreen::followKeyboard() {
    NotificationCenter& center = NotificationCenter::defaultCenter();
    center.addObserver(this, KeyboardNotifications::keyboardDidShow, [this](const Notification& shown) {
        if (isVisible())
            keyboardChanged(
                std::max(shown.userInfo.value(KeyboardNotifications::keyboardHeightKey).toInt(), 0));
    });
    center.addObserver(this, KeyboardNotifications::keyboardWillHide, [this](const Notification&) {
        if (isVisible())
            keyboardChanged(0);
    });
}

// In a window 568 high, a keyboard of 216 gives a frame that starts at 568 - 216 = 352 and ends at
// the window's foot.
QRect SettingScreen::keyboardFrame(int height) const {
    const QWidget* screen = window();
    return {0, screen->height() - height, screen->width(), height};
}
