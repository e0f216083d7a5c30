/*
 * Runs the communication settings screen: server, time-outs and the network check with its
 * interval row. Text lives in the table's cells and is reached by tag through field. eventFilter
 * turns focus changes into the begin and end of editing, where the scroll content grows and
 * shrinks and Rules corrects or refuses the text. Moving the switch rebuilds the table, so typed
 * texts pass through typedTexts_ into the new cells. backAction checks address and port before it
 * lets the screen go, and viewWillDisappear stores the fields.
 */
#include "settings/SettingCommViewController.h"

#include "controls/ErrorDialog.h"
#include "controls/GroupedTable.h"
#include "controls/ScrollView.h"
#include "controls/SettingSwitch.h"
#include "controls/SettingTableCell.h"
#include "core/Globe.h"
#include "core/Logging.h"
#include "core/Tools.h"
#include "settings/CommSettingFields.h"
#include "settings/CommSettingRules.h"
#include "settings/SettingStore.h"

#include <QAbstractButton>
#include <QEvent>
#include <QFocusEvent>
#include <QLabel>
#include <QLineEdit>
#include <QScrollBar>

namespace {

using Rules = CommSettingRules;

// The field of each row of sections 0 and 1 and of the interval row of section 2.
constexpr int fieldTags[3][3] = {
    {Rules::ipTag, Rules::portTag, Rules::groupTag},
    {Rules::timeoutTag, Rules::uploadTimeoutTag, 0},
    {0, Rules::intervalTag, 0},
};

constexpr const char* headerKeys[] = {"TarvoServer", "timeout_setting", "wlan_detect_title"};
constexpr int allTags[] = {Rules::ipTag,      Rules::portTag,          Rules::groupTag,
                           Rules::timeoutTag, Rules::uploadTimeoutTag, Rules::intervalTag};

int screenHight() {
    return Globe::getInstall()->screenHight;
}

} // namespace

// The interval row exists only while the network check is on, so section 2 starts with two rows or
// one.
SettingCommViewController::SettingCommViewController(QWidget* parent)
    : SettingScreen(QStringLiteral("setting_main_item_communcation"), parent),
      section2cnt(Globe::getInstall()->isOpenCheckNetWork ? 2 : 1) {
    setObjectName(QStringLiteral("SettingCommViewController"));
}

void SettingCommViewController::viewDidLoad() {
    Globe::getInstall()->settingCommController = QPointer<QObject>(this);
    SettingScreen::viewDidLoad();
    settingScrollView()->verticalScrollBar()->setEnabled(true);
    // The viewport and the screen itself are both filtered, so that a press beside the fields on
    // either of them ends the editing.
    settingTable()->viewport()->installEventFilter(this);
    installEventFilter(this);
    layoutContent(screenHight() + keyboardRoom);
}

void SettingCommViewController::viewWillAppear(bool animated) {
    SettingScreen::viewWillAppear(animated);
    Globe* globe = Globe::getInstall();
    globe->isSettingComm = true;
    globe->isGPSSetting = false;
}

void SettingCommViewController::viewWillDisappear(bool animated) {
    CommSettingFields::releaseKeyboard();
    QMap<int, QString> fields;
    // The interval field is missing while the check is off, and its tag is then left out of the
    // map.
    for (int tag : allTags)
        if (QLineEdit* present = field(tag))
            fields.insert(tag, present->text());
    CommSettingFields::store(Rules::leaveWrites(fields, CommSettingFields::inUse()));
    // Comes after the texts are read and stored, as the end of editing can rewrite a field.
    settingTable()->endEditing();
    SettingScreen::viewWillDisappear(animated);
}

void SettingCommViewController::backAction() {
    // Address first, then port: only the first failure is shown, and the screen stays open.
    if (!Rules::isValidAddress(field(Rules::ipTag)->text()))
        return showError(QStringLiteral("ip_input_error"));
    if (const QString error = Rules::portError(field(Rules::portTag)->text()); !error.isEmpty())
        return showError(error);
    popToPosition(1);
}

void SettingCommViewController::screenRotation(float width, float height, int direction) {
    SettingScreen::screenRotation(width, height, direction);
    layoutContent(int(height));
}

void SettingCommViewController::openNetWorkService(bool on) {
    // Ending the edit first lets the field take its corrected text before it is collected below.
    handleSingleTap();
    // A switch the file did not take springs back: it would run only until the terminal quits.
    if (SettingStore::write(QStringLiteral("network_check"),
                            on ? QStringLiteral("1") : QStringLiteral("0"))) {
        // The flag and the row count move together: switchCell reads the one, numberOfRows the
        // other. After a failed write both stay, and the reload draws the switch from the old
        // flag.
        Globe::getInstall()->isOpenCheckNetWork = on;
        section2cnt = on ? 2 : 1;
    }
    // The rows are made again; what was typed and not yet stored stays in them.
    for (int tag : allTags)
        if (QLineEdit* present = field(tag))
            typedTexts_.insert(tag, present->text());
    // Has to follow the collecting, because fieldCell fills the new cells from typedTexts_. An
    // interval typed before the check was switched off stays in there and is handed to the row
    // when it returns.
    settingTable()->reloadData();
}

void SettingCommViewController::handleSingleTap() {
    settingTable()->endEditing();
    layoutContent(screenHight() + keyboardRoom);
    settingScrollView()->verticalScrollBar()->setValue(0);
}

void SettingCommViewController::textFieldDidBeginEditing(QLineEdit* /*field*/) {
    const Globe* globe = Globe::getInstall();
    // With a screen 480 high and a keyboard of 216 the content becomes 696 plus keyboardRoom,
    // which leaves room to scroll the lower rows clear; textFieldDidEndEditing takes the 216 off
    // again once the text is accepted.
    settingScrollView()->setContentSize(
        QSizeF(globe->screenWidth, globe->screenHight + globe->mKeyBoardHeight + keyboardRoom));
}

void SettingCommViewController::textFieldDidEndEditing(QLineEdit* field) {
    const Rules::EndOfEditing end = Rules::endEditing(field->property("tag").toInt(), field->text());
    if (!end.alertKey.isEmpty()) {
        // showError ends the editing itself, which can lead back here; the flag keeps that second
        // pass from raising another alert.
        if (!quietEnd_)
            showError(end.alertKey);
        return;
    }
    if (end.text != field->text())
        field->setText(end.text);
    const Globe* globe = Globe::getInstall();
    settingScrollView()->setContentSize(QSizeF(globe->screenWidth, globe->screenHight + keyboardRoom));
}

int SettingCommViewController::numberOfRows(int section) const {
    switch (section) {
    case 0:
        return 3;
    case 1:
        return 2;
    case 2:
        return section2cnt;
    default:
        return 0;
    }
}

QWidget* SettingCommViewController::cellForRow(GroupedTable* /*table*/, int section, int row) {
    if (section == 2 && row == 0)
        return switchCell();
    return fieldCell(fieldTags[section][row]);
}

QWidget* SettingCommViewController::fieldCell(int tag) {
    SettingTableCell* cell = CommSettingFields::makeCell(tag, typedTexts_.value(tag));
    cell->textField()->installEventFilter(this);
    return cell;
}

QWidget* SettingCommViewController::switchCell() {
    SettingTableCell* cell =
        SettingTableCell::switchCell(Tools::getLocalizedString(QStringLiteral("wlan_detect_open")),
                                     Globe::getInstall()->isOpenCheckNetWork);
    // The table reloads from the switch's own signal; it goes on after the signal.
    connect(
        cell->switchView(), &QAbstractButton::toggled, this, [this](bool on) { openNetWorkService(on); },
        Qt::QueuedConnection);
    return cell;
}

QString SettingCommViewController::titleForHeader(int section) const {
    if (section < 0 || section >= int(std::size(headerKeys)))
        return {};
    return QStringLiteral("   ") + Tools::getLocalizedString(QLatin1String(headerKeys[section]));
}

QWidget* SettingCommViewController::viewForHeader(GroupedTable* table, int section) {
    return GroupedTable::greyHeader(titleForHeader(section), table);
}

QString SettingCommViewController::titleForFooter(int section) const {
    return section == 2 ? Tools::getLocalizedString(QStringLiteral("wlan_detect_description")) : QString();
}

// Taken from the table's current rows: a reload leaves the old cells until they are deleted.
QLineEdit* SettingCommViewController::field(int tag) const {
    // Falls through to nullptr for a tag whose row the table does not have now, so callers that
    // walk allTags test the result.
    for (int section = 0; section < int(std::size(fieldTags)); ++section)
        for (int row = 0; row < int(std::size(fieldTags[section])); ++row)
            if (fieldTags[section][row] == tag)
                if (auto* cell = qobject_cast<SettingTableCell*>(settingTable()->cellForRow(section, row)))
                    return cell->textField();
    return nullptr;
}

void SettingCommViewController::layoutContent(int contentHeight) {
    const int width = Globe::getInstall()->screenWidth;
    settingScrollView()->setContentSize(QSizeF(width, contentHeight));
    // A height smaller than tableShortfall gives a table of height 0 and no negative size.
    settingTable()->setGeometry(0, 0, width, std::max(contentHeight - tableShortfall, 0));
}

void SettingCommViewController::showError(const QString& key) {
    // Set only around endEditing, so a later end of editing alerts as usual.
    quietEnd_ = true;
    settingTable()->endEditing();
    quietEnd_ = false;
    qCInfo(lcSettings) << "communication setting refused:" << key;
    Globe::getInstall()->showAlertDialog(Tools::getLocalizedString(key), QString(), 0, AlertCaller::none);
}

// A tap beside the fields ends the editing; a field's focus starts and ends its editing. Focus that
// leaves with the window or for a pop-up comes back, so it ends nothing.
bool SettingCommViewController::eventFilter(QObject* watched, QEvent* event) {
    auto* edit = qobject_cast<QLineEdit*>(watched);
    if (edit && event->type() == QEvent::FocusIn)
        textFieldDidBeginEditing(edit);
    if (edit && event->type() == QEvent::FocusOut) {
        const Qt::FocusReason reason = static_cast<QFocusEvent*>(event)->reason();
        if (reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason)
            textFieldDidEndEditing(edit);
    }
    // Presses inside a field are left alone, or placing the cursor would end the editing.
    if (!edit && isTapPress(event))
        handleSingleTap();
    return SettingScreen::eventFilter(watched, event);
}
