// LocateTagViewController: the power and UII history pickers and the UII box.
#include "devices/LocateTagViewController.h"

#include "devices/DropDownTextField.h"
#include "devices/LocateConstants.h"
#include "devices/LocatePickerPanel.h"
#include "devices/UiiTextView.h"

#include <QEvent>

namespace {

QString powerTitle(int power) {
    return QString::number(power) + QLatin1Char(' ') + AppConstant::powerUnit;
}

} // namespace

void LocateTagViewController::setUpPickers() {
    // Both pickers come from this one builder. The tag is captured by value, so the shared
    // didSelectRow can tell which list a row belongs to, and this owns the panel as its parent.
    const auto panel = [this](int tag, std::function<void()> done) {
        auto* picker = new LocatePickerPanel(
            tag,
            {[this] { cancelAction(); }, std::move(done), [this, tag](int row) { didSelectRow(tag, row); }},
            this);
        picker->hide();
        QStringList titles;
        // Titles come from the same two row methods that reloadUIIHistory uses. With no history
        // loaded yet, the UII picker therefore starts with the one placeholder row.
        for (int row = 0; row < numberOfRowsInComponent(tag); ++row)
            titles.append(titleForRow(tag, row));
        picker->reloadAllComponents(titles);
        return picker;
    };
    pickerViewPowerRead = panel(powerPickerTag, [this] { donePowerReadAction(); });
    pickerViewUII = panel(uiiPickerTag, [this] { doneUIIAction(); });
}

bool LocateTagViewController::eventFilter(QObject* watched, QEvent* event) {
    if (watched == powerReadTextField && event->type() == QEvent::MouseButtonPress) {
        if (powerReadTextField->isEnabled() && textFieldShouldBeginEditing())
            dismissKeyboard();
        // The press is swallowed even when the field is disabled, so the field does not handle it
        // itself; the picker replaces typing.
        return true;
    }
    return BaseViewController::eventFilter(watched, event);
}

bool LocateTagViewController::textFieldShouldBeginEditing() {
    dismissKeyboard();
    // A second press while the picker is up changes nothing. Opening it hides the UII picker, so
    // the two panels do not overlap.
    if (pickerViewPowerRead->isHidden()) {
        pickerViewPowerRead->show();
        pickerViewPowerRead->raise();
        pickerViewUII->hide();
    }
    return true;
}

void LocateTagViewController::reloadUIIHistory() {
    uiiArr = userDefs.value(AppConstant::uiiHistoryKey).toStringList();
    QStringList titles;
    for (int row = 0; row < numberOfRowsInComponent(uiiPickerTag); ++row)
        titles.append(titleForRow(uiiPickerTag, row));
    pickerViewUII->reloadAllComponents(titles);
}

int LocateTagViewController::numberOfRowsInComponent(int tag) const {
    if (tag == powerPickerTag)
        return int(Constant::powerList.size());
    // An empty history still counts as one row, which titleForRow fills with the placeholder text.
    return uiiArr.isEmpty() ? 1 : int(uiiArr.size());
}

QString LocateTagViewController::titleForRow(int tag, int row) const {
    if (tag == powerPickerTag)
        return powerTitle(Constant::powerList.at(std::size_t(row)));
    return uiiArr.isEmpty() ? AppConstant::emptyListText : uiiArr.value(row);
}

// Stores the choice as pending; the text field or box changes when Done runs. On the placeholder
// row of an empty history the test is 0 < 0, so the placeholder text cannot become a UII.
void LocateTagViewController::didSelectRow(int tag, int row) {
    if (tag == powerPickerTag && row < int(Constant::powerList.size()))
        inventoryPickerValue = Constant::powerList.at(std::size_t(row));
    else if (tag == uiiPickerTag && row < uiiArr.size())
        uiiPickerValue = uiiArr.at(row);
}

void LocateTagViewController::donePowerReadAction() {
    // The title is the number, a space and the unit, the same text the picker row shows, so a
    // pending value of 20 gives "20 " plus powerUnit.
    powerReadTextField->setText(powerTitle(inventoryPickerValue));
    cancelAction();
}

void LocateTagViewController::tapUIIButton() {
    reloadUIIHistory();
    dismissKeyboard();
    pickerViewPowerRead->hide();
    pickerViewUII->show();
    pickerViewUII->raise();
    // Takes over the row already selected in the panel, so Done without moving the picker yields
    // the row on show and not an earlier choice.
    if (!uiiArr.isEmpty())
        uiiPickerValue = uiiArr.value(pickerViewUII->selectedRow());
}

void LocateTagViewController::doneUIIAction() {
    uiiTextView->setText(uiiPickerValue);
    cancelAction();
}

void LocateTagViewController::cancelAction() {
    pickerViewPowerRead->hide();
    pickerViewUII->hide();
}

// Starting to edit closes both pickers in two steps: the UII picker here, the power picker in
// textViewDidBeginEditing.
bool LocateTagViewController::textViewShouldBeginEditing() {
    pickerViewUII->hide();
    return true;
}

void LocateTagViewController::textViewDidBeginEditing() {
    pickerViewPowerRead->hide();
}

void LocateTagViewController::textViewDidEndEditing() {
    dismissKeyboard();
}

UiiInput::Edit LocateTagViewController::textViewShouldChangeText(const QString& replacement) {
    return UiiInput::shouldChange(uiiTextView->text(), replacement);
}

void LocateTagViewController::textViewDidChange() {
    uiiTextView->setText(UiiInput::folded(uiiTextView->text()));
}

void LocateTagViewController::addToUIIHistory(const QString& uii) {
    // A key that was never stored is passed on as nullopt, distinct from a stored empty list. When
    // historyWith returns nullopt, the settings stay as they are.
    const QVariant stored = userDefs.value(AppConstant::uiiHistoryKey);
    const std::optional<QStringList> history = UiiInput::historyWith(
        stored.isValid() ? std::optional<QStringList>(stored.toStringList()) : std::nullopt, uii);
    if (history)
        userDefs.setValue(AppConstant::uiiHistoryKey, *history);
}
