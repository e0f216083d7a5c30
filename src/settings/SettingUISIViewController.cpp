/*
 * Shows the terminal's identifiers in a table and lets the operator change one of them, the UI.
 * The switch in its row sets editing_, and showEditing() carries that state to the field, the two
 * buttons and the scroll bar. Typing or a scanned barcode only fills the field; nothing is stored
 * until saveUI() writes the text to the keychain and then to Globe. The event filter ends the
 * editing on a tap in the table and turns presses and moves on the camera panel into a drag.
 */
#include "settings/SettingUISIViewController.h"

#include "controls/GroupedTable.h"
#include "controls/ScrollView.h"
#include "controls/SettingSwitch.h"
#include "controls/SettingTableCell.h"
#include "controls/UIToast.h"
#include "core/Globe.h"
#include "core/Logging.h"
#include "core/Tools.h"

#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QScrollBar>

#include <algorithm>

namespace {

constexpr int toastSeconds = 2;
constexpr int buttonFontSize = 18;

} // namespace

SettingUISIViewController::SettingUISIViewController(QWidget* parent)
    : SettingScreen(QStringLiteral("setting_uisi_title"), parent) {
    setObjectName(QStringLiteral("SettingUISIViewController"));
}

// The base call comes first because it makes the table and the scroll view used here. The cells
// may be built during that call, when the buttons do not exist yet, so showEditing() runs once
// more at the end to bring the buttons in line with the switch.
void SettingUISIViewController::viewDidLoad() {
    SettingScreen::viewDidLoad();
    followKeyboard();
    settingTable()->viewport()->installEventFilter(this);
    // A tap on the buttons, or beside them, leaves the field's editing as it is: the keyboard stays,
    // and nothing moves under the finger before the tap ends.
    settingScrollView()->setFocusPolicy(Qt::NoFocus);
    saveBt = addButton("save_ui_bt", saveButtonY);
    connect(saveBt, &QPushButton::clicked, this, &SettingUISIViewController::saveUI);
    openCaremaBt = addButton("scan_ui", scanButtonY);
    connect(openCaremaBt, &QPushButton::clicked, this, &SettingUISIViewController::scanUI);
    layoutButtons(Globe::getInstall()->screenWidth);
    showEditing();
}

void SettingUISIViewController::screenRotation(float width, float height, int direction) {
    // The base sets the content size back to the bare area, so layoutButtons() has to follow it to
    // restore the room for the buttons and the keyboard.
    SettingScreen::screenRotation(width, height, direction);
    layoutButtons(int(width));
    layOutCameraPanel();
}

void SettingUISIViewController::layoutButtons(int width) {
    for (QPushButton* button : {saveBt.data(), openCaremaBt.data()})
        if (button)
            button->setGeometry(buttonX, button->y(), width - 2 * buttonX, buttonHeight);
    ScrollView* scroll = settingScrollView();
    // The lower button ends the content: max(280, 360) + 44 + 10 = 414. A scroll view 504 high is
    // taller than that, so with a keyboard of 216 the content becomes 504 + 216 = 720 and can
    // scroll by the keyboard's height.
    const int buttonsBottom = std::max(scanButtonY, saveButtonY) + buttonHeight + buttonX;
    scroll->setContentSize(QSizeF(width, std::max(scroll->height(), buttonsBottom) + keyboardRoom_));
}

// The keyboard lies at the window's foot, as wide as the window.
void SettingUISIViewController::keyboardChanged(int height) {
    // The room is added before the edited field is brought into view, as that scrolling may need
    // it.
    keyboardRoom_ = height;
    layoutButtons(Globe::getInstall()->screenWidth);
    showEditedField(keyboardFrame(keyboardRoom_));
}

QPushButton* SettingUISIViewController::addButton(const char* titleKey, int y) {
    auto* button = new QPushButton(Tools::getLocalizedString(QString::fromLatin1(titleKey)),
                                   settingScrollView()->contentView());
    // Only the y set here lasts: layoutButtons() reads it back and sets x, width and height.
    button->move(buttonX, y);
    button->setStyleSheet(QStringLiteral("QPushButton { color: black; font-size: %1px; background: white;"
                                         " border: 1px solid #dddddd; border-radius: 5px; }"
                                         " QPushButton:pressed { border-image: url(:/images/btn.png); }")
                              .arg(buttonFontSize));
    button->setFocusPolicy(Qt::NoFocus);
    button->hide();
    return button;
}

void SettingUISIViewController::backAction() {
    // Cleared before the pop, because SettingMainController reads the flag as it disappears and
    // shows the failure again only while it is false.
    Globe::getInstall()->isGotoContentView = false;
    popToPosition(1);
}

void SettingUISIViewController::handleSingleTap() {
    settingTable()->endEditing();
}

QString SettingUISIViewController::titleForHeader(int section) const {
    return Tools::getLocalizedString(section == siSection ? QStringLiteral("si_info")
                                                          : QStringLiteral("ui_info"));
}

QWidget* SettingUISIViewController::cellForRow(GroupedTable* /*table*/, int section, int row) {
    const Globe* globe = Globe::getInstall();
    SettingTableCell* cell = nullptr;
    if (section == siSection) {
        cell = SettingTableCell::uiEditCell(QStringLiteral("SI:"), QStringLiteral("ia") + globe->si.get(),
                                            false);
    } else if (row == 0) {
        // A rebuilt table keeps what was typed and the switch's state.
        const QString shown = uiValue ? uiValue->text() : globe->ui.get();
        cell = SettingTableCell::uiEditCell(QStringLiteral("UI:"), shown, true);
        cell->textField()->setProperty("tag", uiFieldTag);
        uiValue = cell->textField();
        // Set before the connection is made, so that restoring the state does not run editUI().
        cell->switchView()->setChecked(editing_);
        connect(cell->switchView(), &SettingSwitch::toggled, this, &SettingUISIViewController::editUI);
    } else {
        cell = SettingTableCell::uiEditCell(QStringLiteral("Prefix:"), globe->uiPrefixValue.get(), false);
        prefixValue = cell->textField();
    }
    // Each field starts out read-only and grey; showEditing() below then opens the UI field if the
    // switch is on, so it must come after these lines.
    cell->textField()->setReadOnly(true);
    cell->textField()->setStyleSheet(QStringLiteral("font-size: 17px; color: grey;"));
    if (section == uiSection && row == 0)
        showEditing();
    return cell;
}

void SettingUISIViewController::editUI(bool on) {
    editing_ = on;
    showEditing();
}

// The UI field, the buttons and the scrolling follow the switch.
void SettingUISIViewController::showEditing() {
    if (uiValue) {
        uiValue->setReadOnly(!editing_);
        uiValue->setStyleSheet(
            QStringLiteral("font-size: 17px; color: %1;").arg(editing_ ? "#007aff" : "grey"));
    }
    for (QPushButton* button : {saveBt.data(), openCaremaBt.data()})
        if (button)
            button->setVisible(editing_);
    settingScrollView()->verticalScrollBar()->setEnabled(editing_);
}

// The keychain item takes the new UI first; Globe follows only what was stored.
void SettingUISIViewController::saveUI() {
    Globe* globe = Globe::getInstall();
    const QString typed = uiValue ? uiValue->text() : QString();
    // An unchanged UI ends here, without a keychain write or a toast.
    if (typed == globe->ui.get())
        return;
    // After a failed write Globe keeps the old UI and the field keeps the typed text. The two
    // still differ, so another press of the button tries again.
    const bool saved = Tools::keyChainSaveUI(typed);
    if (saved)
        globe->ui = typed;
    else
        qCWarning(lcSettings) << "the UI of" << typed.size() << "characters was not stored";
    const QString message =
        saved ? QStringLiteral("save_ui_notice_success") : QStringLiteral("save_ui_notice_failer");
    UIToast::initWithWindow(window(), Tools::getLocalizedString(message), toastSeconds)->show();
}

bool SettingUISIViewController::eventFilter(QObject* watched, QEvent* event) {
    const auto* mouse = dynamic_cast<QMouseEvent*>(event);
    if (watched == settingTable()->viewport() && event->type() == QEvent::MouseButtonPress) {
        if (isTapPress(event))
            handleSingleTap();
    } else if (mouse && watched == cameraPanel() && event->type() == QEvent::MouseButtonPress)
        touchesBegan(mouse->position());
    else if (mouse && watched == cameraPanel() && event->type() == QEvent::MouseMove)
        touchesMoved(mouse->position());
    else
        return SettingScreen::eventFilter(watched, event);
    // True consumes the panel's press or move, so it goes no further. A press in the table gives
    // false and still reaches the table after the editing has ended.
    return watched == cameraPanel();
}
