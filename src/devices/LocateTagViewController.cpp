#include "devices/LocateTagViewController.h"

#include "controls/BaseNavigationController.h"
#include "controls/BundleImage.h"
#include "core/Logging.h"
#include "core/Tools.h"
#include "devices/AppUtils.h"
#include "devices/DensoSP1ToolService.h"
#include "devices/DropDownTextField.h"
#include "devices/LoadingView.h"
#include "devices/LocateButton.h"
#include "devices/LocateConstants.h"
#include "devices/LocatePickerPanel.h"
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
constexpr int titleRowHeight = 64;
constexpr int radarWidth = 260;
constexpr int radarHeight = 290;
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
    const DensoSP1ToolService* sled = DensoSP1ToolService::getInstance();
    scanner = sled->scanner;
    rfidReader = sled->rfidReader;
    radarSearchingImg = bundleImage(QStringLiteral("radar")).value_or(QImage());
    radarResultBGImg =
        ResultPictureDrawing::tintedImage(bundleImage(QStringLiteral("result_BG")).value_or(QImage()),
                                          QColor::fromRgbF(lightGrey, lightGrey, lightGrey));
    loadingView = new LoadingView(AppConstant::loadingText, this);
    searchTimer.setInterval(searchIntervalMs);
    connect(&searchTimer, &QTimer::timeout, this, &LocateTagViewController::handleTimerInSearching);
    layOutOutlets();
}

LocateTagViewController::~LocateTagViewController() {
    // The box lives in the navigation stack once the screen has appeared.
    if (loadingView && loadingView->parentWidget() != this)
        delete loadingView.data();
}

std::optional<QImage> LocateTagViewController::bundleImage(const QString& name) {
    const QImage image = BundleImage::image(name + QStringLiteral(".png"));
    if (image.isNull()) {
        qCWarning(lcDevices) << "the image" << name << "is missing";
        return std::nullopt;
    }
    return image;
}

// The layout: title row, power field and read button, the UII row, the search button, the radar
// with its result box, and the two pickers at the bottom.
void LocateTagViewController::layOutOutlets() {
    resize(375, 667);
    titleRow = new QWidget(this);
    titleRow->setGeometry(0, 0, width(), titleRowHeight);
    titleLabel = new QLabel(titleRow);
    titleLabel->setAlignment(Qt::AlignCenter);
    titleLabel->setGeometry(60, 20, width() - 120, 44);
    powerReadTextField = new DropDownTextField(this);
    powerReadTextField->setObjectName(QStringLiteral("powerReadTextField"));
    powerReadTextField->setGeometry(20, 80, 160, 34);
    powerReadTextField->setText(QString::number(inventoryPickerValue) + QLatin1Char(' ') +
                                AppConstant::powerUnit);
    readButton = new LocateButton(QStringLiteral("Read"), this);
    readButton->setObjectName(QStringLiteral("readButton"));
    readButton->setGeometry(195, 80, 160, 36);
    uiiTextField = new QLineEdit(QStringLiteral("UII"), this);
    uiiTextField->setObjectName(QStringLiteral("uiiTextField"));
    uiiTextField->setReadOnly(true);
    uiiTextField->setFocusPolicy(Qt::NoFocus);
    uiiTextField->setGeometry(20, 130, 50, 34);
    uiiTextView = new UiiTextView(this);
    uiiTextView->setObjectName(QStringLiteral("uiiTextView"));
    uiiTextView->setGeometry(75, 130, 230, 60);
    uiiButton = new QPushButton(QStringLiteral("\u25BC"), this);
    uiiButton->setObjectName(QStringLiteral("uiiButton"));
    uiiButton->setGeometry(310, 130, 45, 34);
    searchButton = new LocateButton(rawValue(ActionStatus::search), this);
    searchButton->setObjectName(QStringLiteral("searchButton"));
    searchButton->setGeometry(20, 205, 335, 40);
    radarBGView = new LocateImageView(this);
    radarBGView->setObjectName(QStringLiteral("radarBGView"));
    radarBGView->setGeometry((width() - radarWidth) / 2, 260, radarWidth, radarHeight);
    radarView = new LocateImageView(radarBGView);
    radarView->setObjectName(QStringLiteral("radarView"));
    radarView->setGeometry(0, 0, radarWidth, radarWidth);
    finalResultImg = new LocateImageView(this);
    finalResultImg->setObjectName(QStringLiteral("finalResultImg"));
    finalResultImg->setScaledContents(true);
    finalResultImg->setGeometry((width() - 200) / 2, 555, 200, 60);
    finalResultLabel = new QLabel(this);
    finalResultLabel->setObjectName(QStringLiteral("finalResultLabel"));
    finalResultLabel->setAlignment(Qt::AlignCenter);
    finalResultLabel->setGeometry(finalResultImg->geometry());
    QFont big = finalResultLabel->font();
    big.setPixelSize(22);
    big.setBold(true);
    finalResultLabel->setFont(big);
}

void LocateTagViewController::viewDidLoad() {
    uiiTextView->setText(OCEPCDataString_);
    backButton = new QPushButton(QStringLiteral("戻る"), titleRow);
    backButton->setObjectName(QStringLiteral("backButton"));
    backButton->setFlat(true);
    backButton->setStyleSheet(QStringLiteral("QPushButton { color: black; border: none; }"));
    backButton->setGeometry(10, 20, 37, 22);
    connect(backButton, &QPushButton::clicked, this, &LocateTagViewController::backButtonEvent);
    backButton->show();
    installEventFilter(new TapToDismiss(this));
    // White caret on a white field: no visible caret.
    powerReadTextField->setStyleSheet(QStringLiteral("QLineEdit { selection-background-color: white; }"));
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
    connect(readButton, &QPushButton::clicked, this, &LocateTagViewController::pressReadingScanner);
    connect(searchButton, &QPushButton::clicked, this, &LocateTagViewController::pressSearchUII);
    connect(uiiButton, &QPushButton::clicked, this, &LocateTagViewController::tapUIIButton);
    setUpRadarImages();
    reloadUIIHistory();
    players = LocateTonePlayer::makeTonePlayers(AppConstant::toneNames, tones_);
    connect(qApp, &QGuiApplication::applicationStateChanged, this, [this](Qt::ApplicationState state) {
        if (state == Qt::ApplicationActive)
            appMovedToForeground();
    });
}

void LocateTagViewController::setUpRadarImages() {
    if (locale.language() == QLocale::C || locale.language() == QLocale::AnyLanguage)
        return;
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
    titleLabel->setStyleSheet(QStringLiteral("color: %1; font-weight: bold; font-size: 17px;")
                                  .arg(paletteColor(PaletteColorName::textDefault).name(QColor::HexArgb)));
    titleLabel->setText(AppConstant::screenTitle);
}

void LocateTagViewController::viewDidAppear(bool /*animated*/) {
    if (rfidReader)
        rfidReader->setDataDelegate(rfidListener_);
    if (parentWidget() && loadingView && loadingView->parentWidget() != parentWidget()) {
        loadingView->setParent(parentWidget());
        loadingView->hide();
    }
}

void LocateTagViewController::viewWillDisappear(bool /*animated*/) {
    QMetaObject::invokeMethod(this, &LocateTagViewController::leaveCleanup, Qt::QueuedConnection);
    if (searchButton->text() == rawValue(ActionStatus::stop)) {
        stopSearching();
    } else if (isReading && closeReader()) {
        isReading = false;
        setControlsBusy(false);
        setSearchButtonActive(true);
    }
}

void LocateTagViewController::leaveCleanup() {
    LocateTonePlayer::stopTonePlayers(players);
    if (scanner && originParams.holdsRecord())
        LocateReaderSettings::restore(*scanner, originParams);
}

void LocateTagViewController::backButtonEvent() {
    for (QWidget* at = parentWidget(); at; at = at->parentWidget())
        if (auto* navigation = qobject_cast<BaseNavigationController*>(at)) {
            navigation->popViewControllerAnimated(true);
            return;
        }
}

void LocateTagViewController::dismissKeyboard() {
    if (QWidget* focused = focusWidget())
        focused->clearFocus();
}

void LocateTagViewController::setControlsBusy(bool busy) {
    const double alpha = busy ? busyAlpha : 1.0;
    for (QWidget* control :
         {static_cast<QWidget*>(readButton), static_cast<QWidget*>(uiiButton),
          static_cast<QWidget*>(powerReadTextField), static_cast<QWidget*>(uiiTextField)}) {
        ViewAlpha::set(control, alpha);
        control->setEnabled(!busy);
    }
    ViewAlpha::set(uiiTextView, alpha);
    uiiTextView->setAttribute(Qt::WA_TransparentForMouseEvents, busy);
}

void LocateTagViewController::setSearchButtonActive(bool active) {
    ViewAlpha::set(searchButton, active ? 1.0 : busyAlpha);
    searchButton->setEnabled(active);
}

void LocateTagViewController::setTitleRowTouches(bool on) {
    titleRow->setAttribute(Qt::WA_TransparentForMouseEvents, !on);
}

void LocateTagViewController::showAlert(const QString& key) {
    AppUtils::showAlert(Tools::getLocalizedString(key), this);
}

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
    if (!originParams.buzzer)
        originParams.buzzer = parameters.value.buzzer;
    const bool keep = choice == BuzzerChoice::asBefore && originParams.buzzer == 0;
    parameters.value.buzzer = keep ? 0 : 1;
    sledScanner->setParameters(parameters.value);
}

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

std::optional<int> LocateTagViewController::pickedPower() const {
    QString text = powerReadTextField->text();
    text.remove(QLatin1Char(' ') + AppConstant::powerUnit);
    bool parsed = false;
    const int power = text.toInt(&parsed, 10);
    return parsed ? std::optional<int>(power) : std::nullopt;
}

bool LocateTagViewController::startReading() {
    if (!rfidReader) {
        showAlert(QStringLiteral("Msg_No_Connection"));
        return false;
    }
    const std::optional<int> power = pickedPower();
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
    if (!event->spontaneous())
        viewDidAppear(false);
}
