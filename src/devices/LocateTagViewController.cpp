/*
 * Runs the tag-locating screen: builds its views, connects them to their handlers and switches the
 * sled's RFID reader into reading mode and out of it. The constructor makes the widgets,
 * viewDidLoad styles and connects them, and viewDidAppear registers the listener that brings tag
 * events in. Starting a read writes the locating settings, then the buzzer, then opens the
 * inventory, while originParams collects what the sled held before. Leaving stops the running mode
 * at once and queues a clean-up that stops the tones and writes those former values back.
 */
#include "devices/LocateTagViewController.h"

#include "controls/BaseNavigationController.h"
#include "controls/BundleImage.h"
#include "controls/ScreenMetrics.h"
#include "core/Logging.h"
#include "core/Tools.h"
#include "devices/AppUtils.h"
#include "devices/DensoSP1ToolService.h"
#include "devices/DropDownTextField.h"
#include "devices/LoadingView.h"
#include "devices/LocateButton.h"
#include "devices/LocateConstants.h"
#include "devices/LocatePickerPanel.h"
#include "devices/LocateTagLayout.h"
#include "devices/LocateTonePlayer.h"
#include "devices/ResultPictureDrawing.h"
#include "devices/UiiTextView.h"
#include "devices/ViewAlpha.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QMouseEvent>
#include <QPushButton>
#include <QShowEvent>

namespace {

constexpr double busyAlpha = 0.7;
constexpr double resultLabelAlpha = 0.7;
constexpr int titleFontSize = 17;
constexpr int resultFontSize = 22;
// The platform's light grey: two thirds white.
constexpr float lightGrey = 2.0F / 3.0F;

// Hands the sled's tag events to the screen, which cannot be a listener object itself.
class RfidListener : public SledListener {
public:
    explicit RfidListener(LocateTagViewController* screen) : SledListener(screen), screen_(screen) {}

    void OnRFIDDataReceived(SledScanner* scanner, const QList<SledTagRecord>& records) override {
        screen_->OnRFIDDataReceived(scanner, records);
    }

private:
    LocateTagViewController* screen_;
};

// A touch anywhere on the screen that no control takes ends typing.
class TapToDismiss : public QObject {
public:
    explicit TapToDismiss(LocateTagViewController* screen) : QObject(screen), screen_(screen) {}

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        // Qt passes a mouse event up to the parent only when the child ignores it, so a release
        // that a control accepts never arrives here. Returning false lets the screen handle the
        // event as usual.
        if (watched == screen_ && event->type() == QEvent::MouseButtonRelease)
            screen_->dismissKeyboard();
        return false;
    }

private:
    LocateTagViewController* screen_;
};

} // namespace

LocateTagViewController::LocateTagViewController(QWidget* parent, TonePlayerSource tones)
    : BaseViewController(parent), tones_(std::move(tones)), rfidListener_(new RfidListener(this)) {
    setObjectName(QStringLiteral("LocateTagViewController"));
    // Both pointers are taken from the service here and may be empty when no sled is connected, so
    // the methods below test them before use.
    const DensoSP1ToolService* sled = DensoSP1ToolService::getInstance();
    scanner = sled->scanner;
    rfidReader = sled->rfidReader;
    radarSearchingImg = bundleImage(QStringLiteral("radar")).value_or(QImage());
    radarResultBGImg =
        ResultPictureDrawing::tintedImage(bundleImage(QStringLiteral("result_BG")).value_or(QImage()),
                                          QColor::fromRgbF(lightGrey, lightGrey, lightGrey));
    loadingView = new LoadingView(AppConstant::loadingText, this);
    // This only sets the interval; the timer does not run until it is started.
    searchTimer.setInterval(searchIntervalMs);
    connect(&searchTimer, &QTimer::timeout, this, &LocateTagViewController::handleTimerInSearching);
    makeOutlets();
}

// While the screen is still the parent, Qt deletes the box as its child. The QPointer turns null
// if the new parent has deleted the box first, so it is not deleted twice.
LocateTagViewController::~LocateTagViewController() {
    // The box lives in the navigation stack once the screen has appeared.
    if (loadingView && loadingView->parentWidget() != this)
        delete loadingView.data();
}

// Takes the name without its extension. A missing image is logged and returned as nothing, so
// callers choose between an empty picture and no picture.
std::optional<QImage> LocateTagViewController::bundleImage(const QString& name) {
    const QImage image = BundleImage::image(name + QStringLiteral(".png"));
    if (image.isNull()) {
        qCWarning(lcDevices) << "the image" << name << "is missing";
        return std::nullopt;
    }
    return image;
}

// The views: title row, power field and read button, the UII row, the search button, the radar
// with its result box; they are laid out for the screen when the view loads and at every size change.
void LocateTagViewController::makeOutlets() {
    titleRow = new QWidget(this);
    titleLabel = new QLabel(titleRow);
    titleLabel->setAlignment(Qt::AlignCenter);
    powerReadTextField = new DropDownTextField(this);
    powerReadTextField->setObjectName(QStringLiteral("powerReadTextField"));
    // Shows "4 dBm" at the start. pickedPower strips exactly this ending, a space and the unit, so
    // the two must keep the same form.
    powerReadTextField->setText(QString::number(inventoryPickerValue) + QLatin1Char(' ') +
                                AppConstant::powerUnit);
    readButton = new LocateButton(QStringLiteral("Read"), this);
    readButton->setObjectName(QStringLiteral("readButton"));
    uiiTextField = new QLineEdit(QStringLiteral("UII"), this);
    uiiTextField->setObjectName(QStringLiteral("uiiTextField"));
    uiiTextField->setReadOnly(true);
    uiiTextField->setFocusPolicy(Qt::NoFocus);
    uiiTextView = new UiiTextView(this);
    uiiTextView->setObjectName(QStringLiteral("uiiTextView"));
    uiiButton = new QPushButton(QStringLiteral("\u25BC"), this);
    uiiButton->setObjectName(QStringLiteral("uiiButton"));
    searchButton = new LocateButton(rawValue(ActionStatus::search), this);
    searchButton->setObjectName(QStringLiteral("searchButton"));
    radarBGView = new LocateImageView(this);
    radarBGView->setObjectName(QStringLiteral("radarBGView"));
    // A child of the radar background, so its rectangle in the layout counts from the radar's
    // corner and not from the screen's.
    radarView = new LocateImageView(radarBGView);
    radarView->setObjectName(QStringLiteral("radarView"));
    finalResultImg = new LocateImageView(this);
    finalResultImg->setObjectName(QStringLiteral("finalResultImg"));
    finalResultImg->setScaledContents(true);
    // Made after the result picture and given the same rectangle, so it is stacked above it and
    // the text stays visible.
    finalResultLabel = new QLabel(this);
    finalResultLabel->setObjectName(QStringLiteral("finalResultLabel"));
    finalResultLabel->setAlignment(Qt::AlignCenter);
}

// Can run at any time after makeOutlets. The back button and the pickers do not exist yet at that
// point, so they are skipped while null.
void LocateTagViewController::layOut(const ScreenMetrics& screen) {
    const LocateTagLayout layout = LocateTagLayout::forScreen(screen);
    // The font goes to each control: one with a style sheet keeps the font it was polished with.
    for (QWidget* control : std::initializer_list<QWidget*>{
             backButton, powerReadTextField, readButton, uiiTextField, uiiTextView, uiiButton, searchButton})
        if (control)
            control->setFont(screen.font());
    titleRow->setGeometry(layout.titleRow);
    titleLabel->setGeometry(layout.titleLabel);
    QFont title = screen.font(titleFontSize);
    title.setBold(true);
    titleLabel->setFont(title);
    if (backButton)
        backButton->setGeometry(layout.backButton);
    powerReadTextField->setGeometry(layout.powerField);
    readButton->setGeometry(layout.readButton);
    uiiTextField->setGeometry(layout.uiiLabel);
    uiiTextView->setGeometry(layout.uiiBox);
    uiiButton->setGeometry(layout.uiiButton);
    searchButton->setGeometry(layout.searchButton);
    radarBGView->setGeometry(layout.radar);
    radarView->setGeometry(layout.radarView);
    finalResultImg->setGeometry(layout.result);
    finalResultLabel->setGeometry(layout.result);
    QFont result = screen.font(resultFontSize);
    result.setBold(true);
    finalResultLabel->setFont(result);
    for (LocatePickerPanel* picker : {pickerViewPowerRead, pickerViewUII})
        if (picker)
            picker->setGeometry(layout.picker);
}

// The direction is not needed, because the layout is worked out from the new size alone.
void LocateTagViewController::screenRotation(float width, float height, int /*direction*/) {
    layOut(ScreenMetrics::ofSize(QSize(qRound(width), qRound(height))));
}

// The order matters: the back button has to exist before the focus policy loop and before layOut,
// or it would miss both its policy and its place.
void LocateTagViewController::viewDidLoad() {
    uiiTextView->setText(OCEPCDataString_);
    backButton = new QPushButton(QStringLiteral("戻る"), titleRow);
    backButton->setObjectName(QStringLiteral("backButton"));
    backButton->setFlat(true);
    backButton->setStyleSheet(QStringLiteral("QPushButton { color: black; border: none; }"));
    connect(backButton, &QPushButton::clicked, this, &LocateTagViewController::backButtonEvent);
    backButton->show();
    installEventFilter(new TapToDismiss(this));
    // White caret on a white field: no visible caret.
    powerReadTextField->setStyleSheet(QStringLiteral("QLineEdit { selection-background-color: white; }"));
    // Read-only and without focus, the field cannot be typed into; its events pass through this
    // screen's eventFilter first.
    powerReadTextField->setReadOnly(true);
    powerReadTextField->setFocusPolicy(Qt::NoFocus);
    powerReadTextField->installEventFilter(this);
    ViewAlpha::set(finalResultLabel, resultLabelAlpha);
    finalResultLabel->setStyleSheet(
        QStringLiteral("color: %1;").arg(paletteColor(PaletteColorName::textDefault).name(QColor::HexArgb)));
    uiiTextView->setInputMethodHints(Qt::ImhLatinOnly | Qt::ImhNoPredictiveText);
    uiiTextView->setStyleSheet(QStringLiteral("QPlainTextEdit { border: 1px solid black; }"));
    uiiTextView->setDelegate({
        [this] { return textViewShouldBeginEditing(); },
        [this] { textViewDidBeginEditing(); },
        [this] { textViewDidEndEditing(); },
        [this](const QString& replacement) { return textViewShouldChangeText(replacement); },
        [this] { textViewDidChange(); },
    });
    setUpPickers();
    // A clicked button keeps the focus where it was: one disabled while a mode runs would hand it on
    // to the UII box.
    for (QPushButton* button : findChildren<QPushButton*>())
        button->setFocusPolicy(Qt::TabFocus);
    layOut(ScreenMetrics::current());
    connect(readButton, &QPushButton::clicked, this, &LocateTagViewController::pressReadingScanner);
    connect(searchButton, &QPushButton::clicked, this, &LocateTagViewController::pressSearchUII);
    connect(uiiButton, &QPushButton::clicked, this, &LocateTagViewController::tapUIIButton);
    setUpRadarImages();
    reloadUIIHistory();
    players = LocateTonePlayer::makeTonePlayers(AppConstant::toneNames, tones_);
    // Passing the screen as the context object makes Qt drop this connection when the screen is
    // destroyed, so the lambda is not called with a dangling pointer.
    connect(qApp, &QGuiApplication::applicationStateChanged, this, [this](Qt::ApplicationState state) {
        if (state == Qt::ApplicationActive)
            appMovedToForeground();
    });
}

// A system set to no language (the C locale) reads English, as Qt's own texts for it do.
void LocateTagViewController::setUpRadarImages() {
    // Japanese uses the bare names, any other language the "_En" set: "ic_radar_RED" becomes
    // "ic_radar_RED_En", and bundleImage adds ".png".
    const QString suffix = locale.language() == QLocale::Japanese ? QString() : QStringLiteral("_En");
    const auto image = [&suffix](const char* name) { return bundleImage(QLatin1String(name) + suffix); };
    radarBGView->setImage(image("ic_radar_0"));
    radarResultLevelOneImg = image("ic_radar_RED");
    radarResultLevelTwoImg = image("ic_radar_Yellow_1");
    radarResultLevelThreeImg = image("ic_radar_Yellow_2");
    radarResultLevelFourImg = image("ic_radar_Yellow_3");
    radarResultLevelFiveImg = image("ic_radar_Yellow_4");
    finalResultImg->setImage(radarResultBGImg);
    finalResultImg->hide();
    finalResultLabel->hide();
    radarView->setBackgroundColor(std::nullopt);
    rotationAnimation = RotationAnimation{};
}

void LocateTagViewController::viewWillAppear(bool /*animated*/) {
    titleLabel->setStyleSheet(
        QStringLiteral("color: %1;").arg(paletteColor(PaletteColorName::textDefault).name(QColor::HexArgb)));
    titleLabel->setText(AppConstant::screenTitle);
}

// Moves the loading box from the screen to the screen's parent, after which the screen no longer
// deletes it as a child and the destructor has to. A repeated call finds the parent already right
// and leaves the box alone. The explicit hide keeps the box from being shown along with its new
// parent.
void LocateTagViewController::viewDidAppear(bool /*animated*/) {
    if (rfidReader)
        rfidReader->setDataDelegate(rfidListener_);
    if (parentWidget() && loadingView && loadingView->parentWidget() != parentWidget()) {
        loadingView->setParent(parentWidget());
        loadingView->hide();
    }
}

void LocateTagViewController::viewWillDisappear(bool /*animated*/) {
    // Queued, so it runs from the event loop after the mode below has been stopped: the sled's old
    // settings are written once the search or the inventory has ended. The screen has to live
    // until then, since Qt drops queued calls to a destroyed object.
    QMetaObject::invokeMethod(this, &LocateTagViewController::leaveCleanup, Qt::QueuedConnection);
    // Search mode is recognised by the button's text, so that text has to change together with the
    // mode.
    if (searchButton->text() == rawValue(ActionStatus::stop)) {
        stopSearching();
    } else if (isReading && closeReader()) {
        isReading = false;
        setControlsBusy(false);
        setSearchButtonActive(true);
    }
}

// Writes nothing to the sled when no former value was recorded. The record is not cleared, so a
// later visit still restores the values from the first one.
void LocateTagViewController::leaveCleanup() {
    LocateTonePlayer::stopTonePlayers(players);
    if (scanner && originParams.holdsRecord())
        LocateReaderSettings::restore(*scanner, originParams);
}

// Climbs the parent chain and pops only the nearest navigation controller, leaving any outer one
// alone. Without one in the chain, the press does nothing.
void LocateTagViewController::backButtonEvent() {
    for (QWidget* at = parentWidget(); at; at = at->parentWidget())
        if (auto* navigation = qobject_cast<BaseNavigationController*>(at)) {
            navigation->popViewControllerAnimated(true);
            return;
        }
}

void LocateTagViewController::dismissKeyboard() {
    // This asks for the screen's own focus child, so focus held by a widget outside the screen is
    // left alone; it is null when no child has taken focus.
    if (QWidget* focused = focusWidget())
        focused->clearFocus();
}

// Locks or unlocks the input controls together. The search button is left out and has its own
// switch, because it has to stay usable as the stop button during a search.
void LocateTagViewController::setControlsBusy(bool busy) {
    // The box first, so that a control disabled below hands its focus past it.
    uiiTextView->setFocusPolicy(busy ? Qt::NoFocus : Qt::StrongFocus);
    if (busy)
        uiiTextView->clearFocus();
    const double alpha = busy ? busyAlpha : 1.0;
    for (QWidget* control :
         {static_cast<QWidget*>(readButton), static_cast<QWidget*>(uiiButton),
          static_cast<QWidget*>(powerReadTextField), static_cast<QWidget*>(uiiTextField)}) {
        ViewAlpha::set(control, alpha);
        control->setEnabled(!busy);
    }
    ViewAlpha::set(uiiTextView, alpha);
    // The box is not disabled like the others: the missing focus policy keeps the keyboard out,
    // and this attribute lets mouse events pass through it.
    uiiTextView->setAttribute(Qt::WA_TransparentForMouseEvents, busy);
}

void LocateTagViewController::setSearchButtonActive(bool active) {
    ViewAlpha::set(searchButton, active ? 1.0 : busyAlpha);
    searchButton->setEnabled(active);
}

// The attribute also covers the row's children, so this blocks the back button without greying it
// out.
void LocateTagViewController::setTitleRowTouches(bool on) {
    titleRow->setAttribute(Qt::WA_TransparentForMouseEvents, !on);
}

void LocateTagViewController::showAlert(const QString& key) {
    AppUtils::showAlert(Tools::getLocalizedString(key), this);
}

// Returns true when there is no reader, since nothing is open then and the caller may unlock the
// controls. A failure is logged and returned as false.
bool LocateTagViewController::closeReader() {
    if (!rfidReader)
        return true;
    if (const SledFailure failure = rfidReader->close()) {
        qCWarning(lcDevices) << "SP1 sled:" << failure->description;
        return false;
    }
    return true;
}

void LocateTagViewController::setBuzzer(const std::shared_ptr<SledScanner>& sledScanner,
                                        BuzzerChoice choice) {
    if (!sledScanner)
        return;
    SledRead<SledParameters> parameters = sledScanner->getParameters();
    if (parameters.error) {
        showAlert(QStringLiteral("Msg_Failed_Communicate"));
        qCWarning(lcDevices) << "SP1 sled:" << parameters.error->description;
        return;
    }
    // Kept from the first read only, as later reads may return a value written by this method.
    if (!originParams.buzzer)
        originParams.buzzer = parameters.value.buzzer;
    // Compares with the recorded value and not the current one. With asBefore, a sled that first
    // held 0 gets 0 and any other value becomes 1; with on, the result is 1 whatever was recorded.
    const bool keep = choice == BuzzerChoice::asBefore && originParams.buzzer == 0;
    parameters.value.buzzer = keep ? 0 : 1;
    sledScanner->setParameters(parameters.value);
}

// Keeps title row touches off while the reader is being started, so the back button cannot leave
// the screen halfway. They come back on either outcome: during reading the back button works, and
// viewWillDisappear then closes the reader. The remaining controls are locked on success and
// released on failure.
void LocateTagViewController::pressReadingScanner() {
    loadingView->show();
    setTitleRowTouches(false);
    if (startReading()) {
        isReading = true;
        loadingView->hide();
        setControlsBusy(true);
        setSearchButtonActive(false);
    } else {
        setControlsBusy(false);
        setSearchButtonActive(true);
        loadingView->hide();
    }
    setTitleRowTouches(true);
}

// Reads the power back out of the field's text: "4 dBm" becomes "4" and then 4. Text that is not a
// whole decimal number after the unit is removed, such as an empty field, gives nothing.
std::optional<int> LocateTagViewController::pickedPower() const {
    QString text = powerReadTextField->text();
    text.remove(QLatin1Char(' ') + AppConstant::powerUnit);
    bool parsed = false;
    const int power = text.toInt(&parsed, 10);
    return parsed ? std::optional<int>(power) : std::nullopt;
}

// Shows the alert for a failed step itself, so the caller only has to reset the controls. Settings
// and buzzer are written before the inventory opens, so it starts with them in place. If opening
// fails, they are not undone here; originParams still holds the former values for leaveCleanup.
bool LocateTagViewController::startReading() {
    if (!rfidReader) {
        showAlert(QStringLiteral("Msg_No_Connection"));
        return false;
    }
    const std::optional<int> power = pickedPower();
    // The power is tested first, so an unreadable one stops before anything is written to the
    // sled. Reading uses session flag 0.
    if (!power || !LocateReaderSettings::applyLocateSettings(rfidReader, *power, 0, originParams)) {
        showAlert(QStringLiteral("Msg_Failed_Communicate"));
        return false;
    }
    setBuzzer(scanner, BuzzerChoice::asBefore);
    if (const SledFailure failure = rfidReader->openInventory()) {
        showAlert(QStringLiteral("Msg_Failed_Communicate"));
        qCWarning(lcDevices) << "SP1 sled:" << failure->description;
        return false;
    }
    return true;
}

void LocateTagViewController::showEvent(QShowEvent* event) {
    BaseViewController::showEvent(event);
    // Spontaneous show events come from the window system, for example when a minimised window is
    // restored; only a show made by the program counts as appearing.
    if (!event->spontaneous())
        viewDidAppear(false);
}
