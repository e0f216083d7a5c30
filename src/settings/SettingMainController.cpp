/*
 * Shows the main settings list, opens the screen behind a row and reads a configuration QR code.
 * The rows of the first section come from one table; selecting one pushes a screen, except the QR
 * row, which lays a camera reader over this screen. An accepted code stores the address, port and
 * group at once but puts the code page only into the row's label, which the code page list is
 * given too. The reader is found by its tag; closeQRScan() ends it and resets the state kept for
 * one scan, and appearing and rotating call it as well.
 */
#include "settings/SettingMainController.h"

#include "controls/BaseNavigationController.h"
#include "controls/GroupedTable.h"
#include "controls/ScrollView.h"
#include "controls/SettingTableCell.h"
#include "core/Globe.h"
#include "core/Logging.h"
#include "core/RWFile.h"
#include "core/Tools.h"
#include "pagelink/RequestFlow.h"
#include "platform/CameraFrameSource.h"
#include "settings/BluetoothInfoViewController.h"
#include "settings/ConfigQRCode.h"
#include "settings/GPSSettingViewController.h"
#include "settings/MutiOptionController.h"
#include "settings/SettingCommViewController.h"
#include "settings/SettingStore.h"
#include "settings/SettingUISIViewController.h"

#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QScrollBar>
#include <QTimer>

namespace {

// A row's place in mainRows is its row number, so the order has to agree with the row constants
// used in didSelectRow(). The label is a localisation key, or the text itself where localised is
// false, as for "QR Setting".
struct MainRow {
    const char* image;
    const char* label;
    bool localised;
};

// Section 0 of the table, in row order.
constexpr MainRow mainRows[] = {
    {"set_communication.png", "setting_main_item_communcation", true},
    {"set_code.png", "setting_main_item_code", true},
    {"set_communication.png", "setting_gps_title", true},
    {"set_communication.png", "setting_uisi_title", true},
    {"set_communication.png", "setting_bluetooth_title", true},
    {"QR_Scan.png", "QR Setting", false},
};

constexpr int firstSectionHeader = 50;
constexpr int secondSectionHeader = 17;

QStringList codePageNames() {
    QStringList names;
    for (const QVariant& name :
         RWFile::getInstance()->readArrayPropertiesFromFile(QStringLiteral("language_code")))
        names.append(name.toString());
    return names;
}

// A QLabel has no click signal; the screen's event filter turns the mouse release on it into the
// action.
QLabel* blueLabel(const QString& text, int pixelSize, QWidget* parent) {
    auto* label = new QLabel(text, parent);
    label->setStyleSheet(QStringLiteral("color: #007aff; font-size: %1px;").arg(pixelSize));
    label->setAlignment(Qt::AlignCenter);
    label->setCursor(Qt::PointingHandCursor);
    return label;
}

} // namespace

SettingMainController::SettingMainController(QWidget* parent)
    : SettingScreen(QStringLiteral("setting_main_title"), parent) {
    setObjectName(QStringLiteral("SettingMainController"));
}

void SettingMainController::viewDidLoad() {
    SettingScreen::viewDidLoad();
    // Mouse presses on a scroll area arrive at its viewport, so the filter for taps beside the
    // rows sits there.
    settingTable()->viewport()->installEventFilter(this);
    followKeyboard();
}

void SettingMainController::viewWillAppear(bool animated) {
    SettingScreen::viewWillAppear(animated);
    closeQRScan();
}

void SettingMainController::backAction() {
    popToPosition(0);
    RequestFlow::dropParkedForSettings();
}

void SettingMainController::screenRotation(float width, float height, int direction) {
    // The reader is placed once, from the screen size at its opening, so it is closed rather than
    // left off centre after the turn.
    closeQRScan();
    SettingScreen::screenRotation(width, height, direction);
}

// The list reaches its foot before the keyboard's top only once its area scrolls on over the keys.
void SettingMainController::keyboardChanged(int height) {
    ScrollView* scroll = settingScrollView();
    // With a height of 600 and a keyboard of 250 the content becomes 850, which leaves 250 to
    // scroll; at 0 it fits again and the scroll bar is disabled.
    scroll->setContentSize(QSizeF(scroll->width(), scroll->height() + height));
    scroll->verticalScrollBar()->setEnabled(height > 0);
    showEditedField(keyboardFrame(height));
}

void SettingMainController::handleSingleTap() {
    settingTable()->endEditing();
}

// A tap beside the rows ends the editing; a tap on a row selects it.
bool SettingMainController::eventFilter(QObject* watched, QEvent* event) {
    // The press is not consumed here, so it can still select a row.
    if (watched == settingTable()->viewport() && isTapPress(event))
        handleSingleTap();
    auto* label = qobject_cast<QLabel*>(watched);
    // Only labels lying directly on the open reader are meant. Their release is consumed, as it
    // has been dealt with here.
    if (event->type() == QEvent::MouseButtonRelease && label && label->parent() == qrReader()) {
        // Closing deletes the label under the event; it runs after the event.
        if (label->objectName() == QLatin1String("closeQRScan"))
            QMetaObject::invokeMethod(this, &SettingMainController::closeQRScan, Qt::QueuedConnection);
        else
            torch(label);
        return true;
    }
    return SettingScreen::eventFilter(watched, event);
}

int SettingMainController::numberOfRows(int section) const {
    return section == 0 ? int(std::size(mainRows)) : section == 1 ? 1 : 0;
}

QWidget* SettingMainController::cellForRow(GroupedTable* /*table*/, int section, int row) {
    if (section == 1) {
        SettingTableCell* cell =
            SettingTableCell::editCell(QStringLiteral("BatchPath:"), Globe::getInstall()->batchPath.get());
        cell->textField()->setProperty("tag", batchPathTag);
        return cell;
    }
    const MainRow& entry = mainRows[row];
    const QString label = entry.localised ? Tools::getLocalizedString(QLatin1String(entry.label))
                                          : QString::fromLatin1(entry.label);
    SettingTableCell* cell =
        SettingTableCell::codeSettingCell(QLatin1String(entry.image), label, row == codePage);
    if (row == codePage) {
        // A value the list or the QR code chose is kept until the screen is left.
        const QString shown = mCodeValueLabel
                                  ? mCodeValueLabel->text()
                                  : RWFile::getInstance()
                                        ->readSiglePropertiesFromFile(QStringLiteral("content_code"))
                                        .toString()
                                        .toUpper();
        // The old label's text was read above, before the pointer moves to the new cell; the other
        // way round, a remade table would lose a choice not yet stored.
        mCodeValueLabel = cell->valueLabel();
        mCodeValueLabel->setText(shown);
    }
    return cell;
}

int SettingMainController::heightForHeader(int section) const {
    return section == 0 ? firstSectionHeader : secondSectionHeader;
}

QString SettingMainController::titleForHeader(int section) const {
    return section == 1 ? Tools::getLocalizedString(QStringLiteral("setting_batch_path")) : QString();
}

QWidget* SettingMainController::viewForHeader(GroupedTable* table, int section) {
    if (section != 1)
        return nullptr;
    return GroupedTable::greyHeader(QStringLiteral("   ") + titleForHeader(section), table);
}

QString SettingMainController::titleForFooter(int section) const {
    return section == 1 ? Tools::getLocalizedString(QStringLiteral("setting_batch_path_description"))
                        : QString();
}

void SettingMainController::didSelectRow(int section, int row) {
    Globe* globe = Globe::getInstall();
    if (section == 1) {
        globe->isGotoContentView = true;
        return;
    }
    switch (row) {
    case codePage:
        globe->isGotoContentView = true;
        return openCodePageList();
    case qrSetting:
        // Unlike the rows that open a screen, this one leaves isGotoContentView alone;
        // readerView() sets it once a code is accepted.
        return configQRScan();
    case communication:
        globe->isGotoContentView = true;
        return openCommunication();
    case gps:
        globe->isGotoContentView = true;
        return push(new GPSSettingViewController);
    case identifiers:
        globe->isGotoContentView = true;
        return push(new SettingUISIViewController);
    case bluetooth:
        globe->isGotoContentView = true;
        return push(new BluetoothInfoViewController);
    default:
        qCWarning(lcSettings) << "no settings row" << row;
    }
}

void SettingMainController::openCodePageList() {
    auto* list = new MutiOptionController;
    list->setDataArray(codePageNames());
    list->setValueLabel(mCodeValueLabel);
    push(list);
}

void SettingMainController::openCommunication() {
    auto* screen = new SettingCommViewController;
    screen->setRowIndex(0);
    push(screen);
}

// Looked up at each call instead of kept in a member, so a reader whose tag was cleared counts as
// closed even while it awaits deletion.
ZbarReaderView* SettingMainController::qrReader() const {
    return qobject_cast<ZbarReaderView*>(
        GroupedTable::viewWithTag(const_cast<SettingMainController*>(this), qrReaderTag));
}

void SettingMainController::configQRScan() {
    // One reader at a time: tapping the row again does not open the camera twice.
    if (qrReader())
        return;
    const Globe* globe = Globe::getInstall();
    auto* reader = new ZbarReaderView(CameraFrameSource::open(QSize(640, 480)), this);
    reader->setProperty("tag", qrReaderTag);
    reader->setGeometry((globe->screenWidth - readerWidth) / 2, (globe->screenHight - readerHeight) / 2,
                        readerWidth, readerHeight);
    reader->setReaderDelegate(this);
    reader->setTorchMode(false);
    reader->start();
    reader->show();
    reader->raise();
    // Both labels must be direct children of the reader: eventFilter() knows them by that parent,
    // and closeQRScan() deletes them by it.
    QLabel* close = blueLabel(QStringLiteral("×"), 35, reader);
    close->setGeometry(170, 0, 30, 30);
    close->setObjectName(QStringLiteral("closeQRScan"));
    QLabel* torchLabel = blueLabel(QStringLiteral("on"), 17, reader);
    torchLabel->setGeometry(10, 0, 50, 30);
    torchLabel->setObjectName(QStringLiteral("torch"));
    for (QLabel* label : {close, torchLabel}) {
        label->installEventFilter(this);
        // Children added to a widget already shown stay hidden until they are shown themselves.
        label->show();
    }
}

bool SettingMainController::validationQRCode(const QString& text) {
    return ConfigQRCode::parse(text, codePageNames()).has_value();
}

void SettingMainController::readerView(ZbarReaderView* /*view*/, const QList<ZbarSymbol>& symbols,
                                       const QImage& /*image*/) {
    for (const ZbarSymbol& symbol : symbols) {
        // The reader stays open a moment after a code was taken: a code read meanwhile, in the same
        // frame or a later one, would store over it or say "Set Error" after its success.
        if (codeTaken_)
            return;
        const std::optional<ConfigQRCode> config = ConfigQRCode::parse(symbol.data, codePageNames());
        if (!config) {
            refuse(symbol.data);
            continue;
        }
        bool stored = SettingStore::write(QStringLiteral("TarvoServer_ip"), config->ip);
        // write() stands left of the &&, so each key is written even after an earlier one failed;
        // stored ends up true only when the three writes succeeded.
        stored = SettingStore::write(QStringLiteral("TarvoServer_port"), config->port) && stored;
        stored = SettingStore::write(QStringLiteral("htgroup"), config->group) && stored;
        if (mCodeValueLabel)
            mCodeValueLabel->setText(config->code);
        Globe::getInstall()->isGotoContentView = true;
        codeTaken_ = true;
        // A store that failed has told so already.
        if (stored)
            Tools::showTextToast(QStringLiteral("Set Success"));
        // The screen is the timer's context, so a screen deleted within the delay is not called.
        // The reader closes after a failed store too.
        QTimer::singleShot(closeQRDelayMilliseconds, this, &SettingMainController::closeQRScan);
    }
}

void SettingMainController::refuse(const QString& code) {
    // The camera can deliver the same code frame after frame; a refused text is announced once
    // until the reader closes. The log gets its length, not its content.
    if (refusedCodes_.contains(code))
        return;
    refusedCodes_.insert(code);
    qCInfo(lcSettings) << "refused configuration QR code of" << code.size() << "characters";
    Tools::showTextToast(QStringLiteral("Set Error"));
}

void SettingMainController::closeQRScan() {
    // Reset even without an open reader, so the next scan can take a code again and announce one
    // refused before.
    refusedCodes_.clear();
    codeTaken_ = false;
    ZbarReaderView* reader = qrReader();
    if (!reader)
        return;
    reader->stop();
    qDeleteAll(reader->findChildren<QLabel*>(QString(), Qt::FindDirectChildrenOnly));
    reader->hide();
    reader->deleteLater();
    // deleteLater() leaves the reader among the children until the event loop runs; without its
    // tag qrReader() no longer finds it, and a new one can be opened at once.
    reader->setProperty("tag", QVariant());
}

void SettingMainController::torch(QLabel* label) {
    ZbarReaderView* reader = qrReader();
    CameraFrameSource* source = reader ? reader->frameSource() : nullptr;
    if (!source || !source->hasTorch())
        return;
    // The label names what a tap will do, not the present state: "on" switches the torch on, and
    // the label then reads "off". If the source refuses, the label stays.
    const bool on = label->text() == QLatin1String("on");
    if (!source->setTorchOn(on))
        return;
    label->setText(on ? QStringLiteral("off") : QStringLiteral("on"));
}
