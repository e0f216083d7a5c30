/*
 * Runs a tag search and shows its signal reports on a radar. Loading the screen makes the search
 * object, applies the configured settings to it and only then builds the views and connects the
 * buttons. Start hands the EPC and both powers to the library, whose trigger report marks the
 * search as running; Stop asks for the end, and its answer clears that mark. The library's
 * callbacks reach the widgets through the main thread, guarded by weak pointers, because the
 * screen may be gone by then. Leaving the screen cuts the delegate before it stops the search.
 */
#include "devices/ExpSmpViewController.h"

#include "controls/AlertPanel.h"
#include "controls/BaseNavigationController.h"
#include "controls/ComboboxTableView.h"
#include "controls/ScreenMetrics.h"
#include "core/Globe.h"
#include "core/Logging.h"
#include "core/MainThread.h"
#include "devices/ExpSmpBottomView.h"
#include "devices/SharedRfidSupervision.h"
#include "platform/MainScreen.h"
#include "platform/TecRadarView.h"

#include <QLineEdit>
#include <QPushButton>

namespace {

constexpr int configEntries = 8;

// The entry as a number; nothing for an empty or unreadable one.
std::optional<int> entryAt(const QVariantList& config, int position) {
    const QString text = config.value(position).toString().trimmed();
    if (text.isEmpty())
        return std::nullopt;
    bool ok = false;
    const int value = text.toInt(&ok);
    if (!ok) {
        qCWarning(lcDevices) << "tag finder setting" << position << "is no number:" << text;
        return std::nullopt;
    }
    return value;
}

} // namespace

ExpSmpViewController::ExpSmpViewController(QWidget* parent) : BaseViewController(parent) {}

ExpSmpViewController::~ExpSmpViewController() {
    // The search object is shared and may outlive this screen, so it must not keep a pointer to
    // it.
    if (search_)
        search_->setDelegate(nullptr);
}

ExpSmpSearchSetup ExpSmpViewController::settingFixFinderLiblary(const QVariantList& config) {
    ExpSmpSearchSetup setup;
    // A list of fewer than eight entries is ignored as a whole and the defaults stay; entries
    // after the eighth are not read.
    if (config.size() < configEntries)
        return setup;
    int* const targets[] = {
        &setup.startPower,
        &setup.findPower,
        &setup.settings.q,
        &setup.settings.continuitySuccessCount,
        &setup.settings.continuityEndSuccessCount,
        &setup.settings.continuityLostCount,
        &setup.settings.limitRiseIncrement,
    };
    // The place in the list picks the field: with "30", "" and "4" in front, startPower becomes
    // 30, findPower keeps 9 and q becomes 4.
    for (int position = 0; position < int(std::size(targets)); ++position)
        if (const std::optional<int> value = entryAt(config, position))
            *targets[position] = *value;
    // The last entry is a flag: 1 switches vibration on, another number switches it off, and an
    // unreadable one leaves the default.
    if (const std::optional<int> vibration = entryAt(config, configEntries - 1))
        setup.settings.vibration = *vibration == 1;
    return setup;
}

void ExpSmpViewController::viewDidLoad() {
    QPalette black = palette();
    black.setColor(QPalette::Window, Qt::black);
    setPalette(black);
    setAutoFillBackground(true);
    // Comes before the buttons are connected, since their slots use search_ without a null check.
    customViewCommonInit();
    pickRadarView = new TecRadarView(this);
    bottomView = new ExpSmpBottomView(this);
    connect(bottomView->Start_Btn, &QPushButton::clicked, this, &ExpSmpViewController::StarButton);
    connect(bottomView->Stop_Btn, &QPushButton::clicked, this, &ExpSmpViewController::StopButton);
    backBtn = new QPushButton(QStringLiteral("戻る"), this);
    // Needs the radar, the panel and the back button to exist, as it places all three.
    layoutViews(MainScreen::bounds().size().toSize());
    connect(backBtn, &QPushButton::clicked, this, &ExpSmpViewController::backButton);
    pickRadarView->clear();
    pickRadarView->setDrawMode(1);
    // The views come after the screen was shown, so they show themselves.
    for (QWidget* view : {static_cast<QWidget*>(pickRadarView), static_cast<QWidget*>(bottomView),
                          static_cast<QWidget*>(backBtn)})
        view->show();
}

void ExpSmpViewController::customViewCommonInit() {
    search_ = SharedRfidSupervision::instance()->getRfidSuite()->makeTagSearch();
    search_->setDelegate(this);
    const ExpSmpSearchSetup setup = settingFixFinderLiblary(Globe::getInstall()->RfidSearchConfig.get());
    // The powers are kept for StarButton, which passes them with each start; the other settings go
    // to the search object once, here.
    POW_START_Int = setup.startPower;
    POW_END_Int = setup.findPower;
    search_->applySettings(setup.settings);
}

// Portrait: the radar over the panel; landscape: side by side.
void ExpSmpViewController::layoutViews(const QSize& screen) {
    const int width = screen.width();
    const int height = screen.height();
    // On 400 by 800 the radar takes y 50 to 450 and the panel the remaining 350. In the other
    // layout, 800 by 400, both are 400 wide and 350 high. The panel's size is what the radar
    // leaves, so an odd pixel goes to the panel.
    if (Globe::getInstall()->UIDirection == 0) {
        pickRadarView->setGeometry(0, radarTop, width, height / 2);
        bottomView->setGeometry(0, radarTop + height / 2, width, height - radarTop - height / 2);
    } else {
        pickRadarView->setGeometry(0, radarTop, width / 2, height - radarTop);
        bottomView->setGeometry(width / 2, radarTop, width - width / 2, height - radarTop);
    }
    const ScreenMetrics metrics = ScreenMetrics::ofSize(screen);
    setFont(metrics.font());
    backBtn->setGeometry(metrics.scaled(QRectF(10, 20, 37, 22)));
}

// A new size of the window: the same rule over the new width and height.
void ExpSmpViewController::screenRotation(float width, float height, int /*direction*/) {
    // A size change before viewDidLoad finds no views to place.
    if (pickRadarView)
        layoutViews(QSize(qRound(width), qRound(height)));
}

void ExpSmpViewController::StarButton() {
    if (ScanBOOL)
        return;
    const QPointer<ExpSmpViewController> self(this);
    const TecResult started = search_->startSearch(
        [self](const std::optional<QString>& error) {
            if (!error) {
                qCInfo(lcDevices) << "tag search ready";
                return;
            }
            // The pointer is tested on the main thread, where the widget lives, so the screen
            // cannot be destroyed between the test and the call.
            runOnMain([self, message = *error] {
                if (self)
                    self->showErrorDialog(message);
            });
        },
        SharedRfidSupervision::instance()->getRfidSuite(), searchOffset, epcCode, POW_START_Int, POW_END_Int,
        [self] {
            runOnMain([self] {
                if (self)
                    self->triggeredOn();
            });
        },
        [] { qCInfo(lcDevices) << "tag search trigger released"; });
    // A start can fail in two ways: at once through this code, or later through the error given to
    // the first callback.
    if (started != 0)
        showErrorDialog(QStringLiteral("searchStartWithCallback失敗 code=%1").arg(started));
}

void ExpSmpViewController::triggeredOn() {
    // The mark follows the library's trigger report, not the press of Start, and StopButton does
    // nothing until it is set.
    ScanBOOL = true;
    bottomView->EPC_TextField->setText(epcCode);
}

void ExpSmpViewController::StopButton() {
    if (!ScanBOOL)
        return;
    const QPointer<ExpSmpViewController> self(this);
    search_->stopSearch([self](const std::optional<QString>& error) {
        if (error)
            qCWarning(lcDevices) << "tag search stop:" << *error;
        // The mark is cleared even when the stop reported an error, so Start can be used again.
        runOnMain([self] {
            if (self)
                self->ScanBOOL = false;
        });
    });
}

void ExpSmpViewController::backButton() {
    if (BaseNavigationController* navigation = ComboboxTableView::navigationControllerOf(this))
        navigation->popViewControllerAnimated(true);
}

void ExpSmpViewController::showErrorDialog(const QString& message) {
    const QPointer<ExpSmpViewController> self(this);
    runOnMain([self, message] {
        if (!self)
            return;
        auto* alert = new AlertPanel(QStringLiteral("エラー"), message);
        alert->addAction(QStringLiteral("OK"), [] {});
        alert->present(self);
    });
}

void ExpSmpViewController::rssiEvent(int rssi, float power, float directionDisplacement) {
    qCDebug(lcDevices) << "tag search RSSI" << rssi << power << directionDisplacement;
    // Only the radar is captured, as the drawing needs nothing else of the screen; a report still
    // queued when the radar is gone draws nothing.
    const QPointer<TecRadarView> radar = pickRadarView;
    runOnMain([radar, rssi, power, directionDisplacement] {
        if (radar)
            radar->drawRssi(float(rssi), power, directionDisplacement);
    });
}

void ExpSmpViewController::findSignal() {
    qCDebug(lcDevices) << "tag search found the signal";
}

void ExpSmpViewController::rssiRawEvent(int rssi, float power, float direction) {
    qCDebug(lcDevices) << "tag search raw RSSI" << rssi << power << direction;
}

void ExpSmpViewController::viewWillDisappear(bool animated) {
    BaseViewController::viewWillDisappear(animated);
    leaveSearch();
}

void ExpSmpViewController::leaveSearch() {
    if (!search_)
        return;
    // Cutting the delegate first keeps reports that arrive during the stop away from a screen that
    // is leaving. The stop callback captures nothing for the same reason: it may run after the
    // screen is destroyed.
    search_->setDelegate(nullptr);
    search_->stopSearch([](const std::optional<QString>& error) {
        qCInfo(lcDevices) << "tag search stopped as the finder leaves" << error.value_or(QString());
    });
}
