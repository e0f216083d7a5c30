/*
 * Shows the GPS settings in four sections and puts the state of its two switches into Globe at
 * once. Rows are built with tagged controls, which are looked up by tag when needed, so no
 * pointers to them have to outlive a reload. The automatic sending switch changes the row count of
 * the first section, and typed_ carries unsaved text across the reload. Either switch being on
 * opens the update interval and accuracy rows to touches. Focus changes and taps arrive through
 * eventFilter, which adjusts the scrolled content.
 */
#include "settings/GPSSettingViewController.h"

#include "controls/BaseNavigationController.h"
#include "controls/GroupedTable.h"
#include "controls/InputKeyboard.h"
#include "controls/ScrollView.h"
#include "controls/SettingSwitch.h"
#include "controls/SettingTableCell.h"
#include "core/Globe.h"
#include "core/RWFile.h"
#include "core/Tools.h"
#include "settings/GPSAccuracyViewController.h"

#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QScrollBar>

namespace {

struct TaggedPlace {
    int tag;
    int section;
    int row;
};

// Where each tagged control sits. This must agree with the rows cellForRow builds: after moving a
// row there, change it here too, or viewWithTag searches the wrong cell.
constexpr TaggedPlace places[] = {
    {GPSSettingViewController::sendSwitchTag, GPSSettingViewController::sendSection, 0},
    {GPSSettingViewController::sendTimeTag, GPSSettingViewController::sendSection, 1},
    {GPSSettingViewController::urlTag, GPSSettingViewController::sendSection, 2},
    {GPSSettingViewController::submitSwitchTag, GPSSettingViewController::submitSection, 0},
    {GPSSettingViewController::updateTimeTag, GPSSettingViewController::updateSection, 0},
    {GPSSettingViewController::accuracyRowTag, GPSSettingViewController::accuracySection, 0},
};

// Indexed by section number, so the order must follow the sections.
constexpr const char* headers[] = {"setting_gps_send_header", "setting_gps_tosubmit",
                                   "setting_gps_update_title", "setting_gps_accuracy_title"};

QString stored(const char* key) {
    return RWFile::getInstance()->readSiglePropertiesFromFile(QString::fromLatin1(key)).toString();
}

// The send interval of "send:update"; all of it when there is no ":".
QString storedSendTime() {
    return stored("GPS_SendTime").section(QLatin1Char(':'), 0, 0);
}

QString localised(const char* key) {
    return Tools::getLocalizedString(QString::fromLatin1(key));
}

} // namespace

GPSSettingViewController::GPSSettingViewController(QWidget* parent)
    : SettingScreen(QStringLiteral("setting_gps_title"), parent) {
    setObjectName(QStringLiteral("GPSSettingViewController"));
    // The switch alone, or the switch with the send interval and the address. numberOfRows answers
    // from this count, so it is set before the table loads.
    section0cnt = Globe::getInstall()->isAutoSentGps ? 3 : 1;
}

void GPSSettingViewController::viewDidLoad() {
    Globe* globe = Globe::getInstall();
    // The guarded pointer turns null by itself when this screen is destroyed, so Globe is not left
    // with a dangling one.
    globe->gpsSettingViewController = QPointer<QObject>(this);
    SettingScreen::viewDidLoad();
    setScrolling(true, globe->screenHight + scrollRoom);
    // Mouse presses in a scroll area arrive at its viewport, so the filter for taps beside the
    // rows goes there.
    settingTable()->viewport()->installEventFilter(this);
}

void GPSSettingViewController::viewWillAppear(bool animated) {
    SettingScreen::viewWillAppear(animated);
    applyTouches();
    Globe* globe = Globe::getInstall();
    // Set at each appearance rather than once at load, so they hold again on return from the
    // accuracy list.
    globe->isSettingComm = false;
    globe->isGPSSetting = true;
}

void GPSSettingViewController::backAction() {
    // Positions count from 0 and this screen is at 2, so this goes to the second screen of the
    // stack.
    popToPosition(1);
}

int GPSSettingViewController::numberOfRows(int section) const {
    return section == sendSection ? section0cnt : 1;
}

QString GPSSettingViewController::titleForHeader(int section) const {
    // A section without an entry gets an empty title instead of a read past the array.
    return section >= 0 && section < int(std::size(headers)) ? localised(headers[section]) : QString();
}

QWidget* GPSSettingViewController::cellForRow(GroupedTable* /*table*/, int section, int row) {
    const Globe* globe = Globe::getInstall();
    switch (section) {
    case sendSection:
        if (row == 0) {
            gpsBool = globe->isAutoSentGps;
            return switchRow("setting_gps_open", gpsBool, sendSwitchTag,
                             &GPSSettingViewController::openGpsService);
        }
        // Rows 1 and 2 are there only while section0cnt is 3.
        return row == 1 ? fieldRow("setting_gps_sendtime", sendTimeTag, storedSendTime())
                        : fieldRow("setting_gps_url", urlTag, globe->gpsRequestUrl.get());
    case submitSection:
        return switchRow("setting_gps_submit", globe->isNeedSendGpsByUrl, submitSwitchTag,
                         &GPSSettingViewController::appendGpsInfoInUrl);
    case updateSection:
        return fieldRow("setting_gps_updatetime", updateTimeTag, stored("GPS_InterTime"));
    default: {
        SettingTableCell* cell = SettingTableCell::codeSettingCell(QStringLiteral("set_code.png"),
                                                                   localised("setting_gps_accuracy"), true);
        // The tag is on the cell itself, not on a control inside it, which is why
        // accuracyValueLabel casts the found widget to a cell.
        cell->setProperty("tag", accuracyRowTag);
        cell->valueLabel()->setText(stored("gps_accuracy_curent"));
        return cell;
    }
    }
}

QWidget* GPSSettingViewController::switchRow(const char* label, bool on, int tag,
                                             void (GPSSettingViewController::*action)(bool)) {
    SettingTableCell* cell = SettingTableCell::switchCell(localised(label), on);
    cell->switchView()->setProperty("tag", tag);
    // The connection ends with the switch or with this screen, whichever goes first, so rebuilt
    // rows leave no old connections behind.
    connect(cell->switchView(), &SettingSwitch::toggled, this, action);
    return cell;
}

QWidget* GPSSettingViewController::fieldRow(const char* label, int tag, const QString& stored) {
    // Text kept by reloadKeepingTyped wins over the stored value, which shows only while typed_
    // has no entry for the tag.
    SettingTableCell* cell = SettingTableCell::editCell(localised(label), typed_.value(tag, stored));
    QLineEdit* field = cell->textField();
    field->setProperty("tag", tag);
    // The intervals are stored only when they are all digits.
    if (tag != urlTag)
        field->setInputMethodHints(InputKeyboard::hintsFor(KeyboardKind::NumberPad, false));
    // Each rebuilt field needs the filter again, or its focus changes would no longer resize the
    // content.
    field->installEventFilter(this);
    return cell;
}

// Searches only the cell that `places` names for the tag. An unknown tag gives null, and callers
// also check for a row that is not shown.
QWidget* GPSSettingViewController::viewWithTag(int tag) const {
    for (const TaggedPlace& place : places)
        if (place.tag == tag)
            return GroupedTable::viewWithTag(settingTable()->cellForRow(place.section, place.row), tag);
    return nullptr;
}

QLineEdit* GPSSettingViewController::field(int tag) const {
    // qobject_cast passes null through, so a missing row and a widget of another type both end as
    // null.
    return qobject_cast<QLineEdit*>(viewWithTag(tag));
}

QLabel* GPSSettingViewController::accuracyValueLabel() const {
    auto* cell = qobject_cast<SettingTableCell*>(viewWithTag(accuracyRowTag));
    return cell ? cell->valueLabel() : nullptr;
}

bool GPSSettingViewController::optionsTakeTouches() {
    const Globe* globe = Globe::getInstall();
    return globe->isAutoSentGps || globe->isNeedSendGpsByUrl;
}

void GPSSettingViewController::applyTouches() {
    const bool take = optionsTakeTouches();
    // Rows that take no touches are drawn dimmed, so that they do not look as if they would.
    for (const int section : {int(updateSection), int(accuracySection)})
        if (QWidget* cell = settingTable()->cellForRow(section, 0)) {
            // Set in both directions, because the same cells are used again when a switch is
            // turned back on.
            cell->setAttribute(Qt::WA_TransparentForMouseEvents, !take);
            cell->setEnabled(take);
        }
    if (QLineEdit* update = field(updateTimeTag))
        update->setFocusPolicy(take ? Qt::StrongFocus : Qt::NoFocus);
}

void GPSSettingViewController::openGpsService(bool on) {
    Globe* globe = Globe::getInstall();
    gpsBool = on;
    globe->isAutoSentGps = on;
    // The count must change before the reload, which builds as many rows as numberOfRows tells it.
    section0cnt = on ? 3 : 1;
    reloadKeepingTyped();
    // Follows the reload because that makes new cells, which do not carry the dimmed state of the
    // old ones.
    applyTouches();
    if (on)
        setScrolling(true, globe->screenHight + scrollRoom);
    else
        setScrolling(false, globe->screenHight);
}

void GPSSettingViewController::appendGpsInfoInUrl(bool on) {
    // This switch does not change the number of rows, so the touch state is updated without a
    // reload.
    Globe::getInstall()->isNeedSendGpsByUrl = on;
    applyTouches();
}

// The rows are made anew; what was typed and not yet stored stays in the fields.
void GPSSettingViewController::reloadKeepingTyped() {
    // Read before reloadData replaces the fields. A row that is not shown is passed over and keeps
    // its earlier entry, so an address typed before sending was switched off comes back when it is
    // switched on.
    for (const int tag : {int(sendTimeTag), int(urlTag), int(updateTimeTag)})
        if (QLineEdit* typed = field(tag))
            typed_.insert(tag, typed->text());
    settingTable()->reloadData();
}

void GPSSettingViewController::setScrolling(bool on, int contentHeight) {
    ScrollView* scroll = settingScrollView();
    scroll->verticalScrollBar()->setEnabled(on);
    scroll->setContentSize(QSizeF(Globe::getInstall()->screenWidth, contentHeight));
}

void GPSSettingViewController::textFieldDidBeginEditing() {
    const Globe* globe = Globe::getInstall();
    // The content grows by the keyboard's height, so that the lower fields can be scrolled clear
    // of it.
    setScrolling(true, int(float(globe->screenHight + editingRoom) + globe->mKeyBoardHeight));
}

void GPSSettingViewController::textFieldDidEndEditing() {
    // Takes the keyboard's height off again but keeps the editing room.
    setScrolling(true, Globe::getInstall()->screenHight + editingRoom);
}

void GPSSettingViewController::handleSingleTap() {
    // Comes first because a field losing focus runs textFieldDidEndEditing, which sets its own
    // content size; done last, it would undo the size set below.
    settingTable()->endEditing();
    ScrollView* scroll = settingScrollView();
    scroll->setContentSize(
        QSizeF(Globe::getInstall()->screenWidth, Globe::getInstall()->screenHight + scrollRoom));
    scroll->verticalScrollBar()->setValue(0);
}

void GPSSettingViewController::didSelectRow(int section, int /*row*/) {
    // The switches are asked again here, so a selection that comes other than by touching the row
    // is refused as well.
    if (section != accuracySection || !optionsTakeTouches())
        return;
    Globe::getInstall()->isGotoContentView = true;
    auto* list = new GPSAccuracyViewController;
    QStringList names;
    for (const QVariant& name :
         RWFile::getInstance()->readArrayPropertiesFromFile(QStringLiteral("gps_Accuracys")))
        names.append(name.toString());
    // The names and this screen's value label are handed over before the push, so the list has
    // both when it loads.
    list->setDataArray(names);
    list->setValueLabel(accuracyValueLabel());
    if (BaseNavigationController* navigation = navigationController())
        navigation->pushViewController(list, true);
}

// Focus on a field is its editing; a tap beside the rows ends it.
bool GPSSettingViewController::eventFilter(QObject* watched, QEvent* event) {
    if (qobject_cast<QLineEdit*>(watched)) {
        if (event->type() == QEvent::FocusIn)
            textFieldDidBeginEditing();
        else if (event->type() == QEvent::FocusOut)
            textFieldDidEndEditing();
    } else if (watched == settingTable()->viewport() && isTapPress(event)) {
        // childAt gives null over empty space, so the loop is skipped and the tap ends editing.
        // Otherwise the walk goes up through the parents, and meeting a SettingTableCell means the
        // press was on a row, which leaves editing alone.
        QWidget* touched =
            settingTable()->viewport()->childAt(static_cast<QMouseEvent*>(event)->position().toPoint());
        for (QWidget* up = touched; up; up = up->parentWidget())
            if (qobject_cast<SettingTableCell*>(up))
                return SettingScreen::eventFilter(watched, event);
        handleSingleTap();
    }
    // Events are only observed here and go on to the base filter, so fields and rows can still
    // react to them.
    return SettingScreen::eventFilter(watched, event);
}
