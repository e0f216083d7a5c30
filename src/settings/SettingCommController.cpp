/*
 * Builds one of two tables, picked by rowIndex, and stores what changed when the screen goes. With
 * rowIndex 0 the rows are text fields whose tags come from fieldTags; with 1 they are code page
 * rows. The cells themselves hold the edits, so viewWillDisappear reads them back from the table,
 * stores them and then fits the page view to the screen again. rowIndex has to be set before
 * viewDidLoad, because the table is loaded there.
 */
#include "settings/SettingCommController.h"

#include "controls/GroupedTable.h"
#include "controls/NavigationItem.h"
#include "controls/ScrollView.h"
#include "controls/SettingTableCell.h"
#include "core/Globe.h"
#include "core/RWFile.h"
#include "core/Tools.h"
#include "settings/CommSettingFields.h"
#include "settings/CommSettingRules.h"
#include "settings/SettingStore.h"

#include <QEvent>
#include <QLabel>
#include <QLineEdit>

namespace {

using Rules = CommSettingRules;

// Indexed by section and row. The 0 fills a slot that numberOfRows keeps out of reach: section 1
// has two rows.
constexpr int fieldTags[2][3] = {
    {Rules::ipTag, Rules::portTag, Rules::groupTag},
    {Rules::timeoutTag, Rules::uploadTimeoutTag, 0},
};

QString stored(const QString& key) {
    return RWFile::getInstance()->readSiglePropertiesFromFile(key).toString();
}

} // namespace

SettingCommController::SettingCommController(QWidget* parent) : BaseViewController(parent) {
    setObjectName(QStringLiteral("SettingCommController"));
}

void SettingCommController::viewDidLoad() {
    Globe* globe = Globe::getInstall();
    globe->isSettingComm = true;
    globe->settingCommController = QPointer<QObject>(this);
    NavigationItem::of(this)->setTitle(
        Tools::getLocalizedString(QStringLiteral("setting_main_item_communcation")));
    table_ = new GroupedTable(this, this);
    table_->setGeometry(rect());
    table_->reloadData();
    table_->show();
}

void SettingCommController::viewWillAppear(bool /*animated*/) {
    Globe::getInstall()->isSettingKeyBoard = true;
    // Queued, so viewDidAppear clears isGotoContentView only after control is back in the event
    // loop.
    QMetaObject::invokeMethod(this, &SettingCommController::viewDidAppear, Qt::QueuedConnection);
}

void SettingCommController::viewDidAppear() {
    Globe::getInstall()->isGotoContentView = false;
}

void SettingCommController::viewWillDisappear(bool /*animated*/) {
    CommSettingFields::releaseKeyboard();
    // Any other rowIndex stores nothing.
    if (rowIndex == 1)
        writeCodePage();
    else if (rowIndex == 0)
        writeFields();
    if (lastTouched_)
        lastTouched_->clearFocus();
    fitPageContent();
}

void SettingCommController::writeCodePage() {
    auto* cell = qobject_cast<SettingTableCell*>(table_->cellForRow(0, 0));
    Globe* globe = Globe::getInstall();
    QLabel* value = cell ? cell->valueLabel() : nullptr;
    // An unchanged code page neither sets isGotoContentView nor touches the file.
    if (!value || value->text() == globe->code.get())
        return;
    globe->isGotoContentView = true;
    SettingStore::write(QStringLiteral("content_code"), value->text());
}

void SettingCommController::writeFields() {
    QMap<int, QString> fields;
    QList<QLineEdit*> edits;
    for (int section = 0; section < numberOfSections(); ++section)
        for (int row = 0; row < numberOfRows(section); ++row)
            if (auto* cell = qobject_cast<SettingTableCell*>(table_->cellForRow(section, row))) {
                // The same array of tags made the cells, so each text lands under the tag its
                // field was built with.
                fields.insert(fieldTags[section][row], cell->textField()->text());
                edits.append(cell->textField());
            }
    // The flag is only raised here, not cleared: a store that returns false leaves it as it was.
    if (CommSettingFields::store(
            Rules::leaveWrites(fields, CommSettingFields::inUse(), Rules::AddressWrite::whenChanged)))
        Globe::getInstall()->isGotoContentView = true;
    for (QLineEdit* edit : edits)
        edit->clearFocus();
}

void SettingCommController::fitPageContent() {
    const Globe* globe = Globe::getInstall();
    auto* page = qobject_cast<ScrollView*>(globe->contentView.get());
    // The content view may be empty or of another kind; then there is nothing to fit.
    if (!page)
        return;
    page->setGeometry(0, 0, globe->screenWidth, globe->screenHight);
    page->setContentSize(QSizeF(page->width(), globe->highestUI));
}

int SettingCommController::supportedInterfaceOrientations() const {
    return InterfaceOrientationMask::portrait;
}

int SettingCommController::numberOfRows(int section) const {
    // A section past 1 has no rows, which also keeps fieldTags within its bounds.
    return section == 0 ? 3 : section == 1 ? 2 : 0;
}

QString SettingCommController::titleForHeader(int section) const {
    return section == 0 ? QStringLiteral("@TarvoServer")
                        : Tools::getLocalizedString(QStringLiteral("timeout_setting"));
}

QWidget* SettingCommController::cellForRow(GroupedTable* /*table*/, int section, int row) {
    if (rowIndex == 1) {
        SettingTableCell* cell = SettingTableCell::codeSettingCell(
            QString(), Tools::getLocalizedString(QStringLiteral("setting_code_title_code")), true);
        cell->valueLabel()->setText(stored(QStringLiteral("content_code")));
        return cell;
    }
    SettingTableCell* cell = CommSettingFields::makeCell(fieldTags[section][row]);
    // Lets eventFilter note the field as last touched, which viewWillDisappear uses to take the
    // focus away.
    cell->textField()->installEventFilter(this);
    return cell;
}

// Any touch of a field makes it the last touched one.
bool SettingCommController::eventFilter(QObject* watched, QEvent* event) {
    auto* edit = qobject_cast<QLineEdit*>(watched);
    if (edit && (event->type() == QEvent::MouseButtonPress || event->type() == QEvent::FocusIn))
        lastTouched_ = edit;
    return BaseViewController::eventFilter(watched, event);
}

void SettingCommController::resizeEvent(QResizeEvent* event) {
    BaseViewController::resizeEvent(event);
    // A resize can come before viewDidLoad has made the table.
    if (table_)
        table_->setGeometry(rect());
}
