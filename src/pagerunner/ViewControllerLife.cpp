// ViewController: start, first request, notification observers and return to the screen.
#include "pagelink/RequestFlow.h"
#include "pagerunner/HintPlayer.h"
#include "pagerunner/ViewController.h"

#include "controls/AlertPanel.h"
#include "controls/ErrorDialog.h"
#include "controls/ScrollView.h"
#include "core/Globe.h"
#include "core/Logging.h"
#include "core/MainThread.h"
#include "core/NotificationCenter.h"
#include "core/RWFile.h"
#include "core/Seam.h"
#include "core/Tools.h"
#include "core/UserActivity.h"
#include "devices/GPSModel.h"
#include "pagelink/BatchRstService.h"
#include "pagelink/PageArrivals.h"
#include "pagelink/SocketErrorHandler.h"
#include "pagelink/TCPSocketClient.h"
#include "pagerunner/HintPlayer.h"
#include "pagerunner/NewTerminalSI.h"
#include "pagerunner/SettingsLink.h"
#include "platform/AfterFirstPage.h"
#include "platform/ProgressOverlay.h"
#include "platform/TapOrDrag.h"
#include "script/AppLink.h"

#include <QNetworkInformation>
#include <QSettings>
#include <QThread>
#include <QTimer>

namespace {

// Counted from startReachabilityMonitor, not from any page: 2000 ms later the watch is asked for
// even if no page has come.
constexpr int reachabilityWatchLatestMs = 2000;

} // namespace

// The link is the process-wide one from the outset, so that no page arrives at a controller without it.
ViewController::ViewController(QWidget* parent)
    : BaseViewController(parent), socketClient(TCPSocketClient::getInstall()) {
    setObjectName(QStringLiteral("ViewController"));
    TapOrDrag::setPage(this);
}

ViewController::~ViewController() {
    // A hint that ends with its player calls back into the page: let it while the page is whole.
    delete hintPlayer_.data();
    releaseEditHooks();
    // Both registries know this page by its address, so its entries go while that address still
    // belongs to it.
    NotificationCenter::defaultCenter().removeObserver(this);
    PageArrivals::shared().removeReceiver(this);
    if (splashTimer)
        splashTimer->stop();
}

// The order matters. createContentView reads the start position set at the top and the Globe
// state; the observers, page arrivals among them, are registered before doWork can send the first
// request, so its page finds a receiver. When checkSI answers false the screen still stands and
// listens, but nothing is sent.
void ViewController::viewDidLoad() {
    Globe* globe = Globe::getInstall();
    // createContentView takes this value as the top edge of the scroll view, so it has to be
    // settled before that call.
    if (globe->UIDirection != 0)
        globe->ios7StartPos = 0;
    takeChargeOfPages();
    createContentView();
    UserActivity::note();
    globe->isControllByGesture = QSettings().value(QStringLiteral("pinch_setting")).toBool();
    addSwipeGestureRecognizer();
    globe->isFirstRequest = true;
    tellReaders(ReaderEvent::ControllerLoaded);
    addNSNotificationCenter();
    startReachabilityMonitor();
    globe->isFirstRun = true;
    globe->isJustPageJump = true;
    if (checkSI())
        doWork();
}

// Makes this controller the one the rest of the terminal finds through Globe, then sets up the
// link. The address, port and timeout must already be in Globe, as they are handed over here and
// not read again later in the start.
void ViewController::takeChargeOfPages() {
    Globe* globe = Globe::getInstall();
    globe->zbarScankeyboardShow = true;
    globe->viewController = QPointer<QObject>(this);
    isExistBtn25 = false;
    isShowScanValue = true;
    isDelayBarMsgShowed = false;
    RequestFlow::cacheRunEnded();
    globe->previousBatchPageParams = QVariantMap();
    socketClient = TCPSocketClient::getInstall();
    socketClient->init(globe->ip, globe->port, globe->timeout);
}

void ViewController::createContentView() {
    Globe* globe = Globe::getInstall();
    // The old view goes first, so a repeated call replaces the content view instead of stacking a
    // second one on it.
    delete contentView_;
    contentView_ = new ScrollView(this);
    columns_.startAt(globe->screenWidth);
    const float top = globe->ios7StartPos;
    // The height shrinks by what the top takes, which keeps the bottom edge on the screen's: with
    // a start position of 20 and a height of 480, the view starts at 20 and is 460 high.
    contentView_->setGeometry(0, qRound(top), globe->screenWidth, qRound(globe->screenHight - top));
    contentView_->setShowsScrollIndicators(false);
    contentView_->show();
    globe->contentView = QPointer<QWidget>(contentView_);
    if (SettingsLink* settings = Seam<SettingsLink>::get())
        settings->watchPage(*this, contentView_);
}

// Looks for the SI in three places in turn: Globe, the key chain, and, on a first run only, a
// newly created one. A value found in the key chain is stored in Globe, so the next call ends at
// the first test.
bool ViewController::checkSI() {
    Globe* globe = Globe::getInstall();
    if (!globe->si.get().isEmpty())
        return true;
    globe->si = Tools::getSIFromKeyChain();
    if (!globe->si.get().isEmpty())
        return true;
    // Past the first run a missing SI is reported, not replaced. The false answer keeps
    // viewDidLoad from calling doWork, so no request goes out without it.
    if (!globe->isSIFirstRun) {
        globe->isInitionError = true;
        globe->showAlertDialog(Tools::getLocalizedString(QStringLiteral("create_new_si_notice")),
                               Tools::getLocalizedString(QStringLiteral("initialization_exception")), 4,
                               AlertCaller::none);
        return false;
    }
    return NewTerminalSI::create();
}

void ViewController::doWork() {
    // Written ahead of the batch test, so the mark is stored even when the batch screen opens in
    // place of the first request.
    RWFile::getInstance()->writePropertiesToFile(QStringLiteral("isSIFirstRun"), QStringLiteral("1"));
    // A file without a readable record is moved aside by the count: no screen for nothing to send.
    if (BatchRstService::getInstall()->getbatchDataCount() > 0)
        return openBatchSendScreen();
    send();
    if (Globe::getInstall()->isAutoSentGps)
        startGpsFileDataThreadInBackGroud();
}

// Does nothing while a page from the last batch record is held back; viewWillAppear shows that
// page instead.
void ViewController::send() {
    Globe* globe = Globe::getInstall();
    if (globe->isLastBatchData)
        return;
    RequestFlow::startPageRequest();
    ProgressOverlay* overlay = ProgressOverlay::showHUDAddedTo(this, true);
    overlay->setLabelText(QStringLiteral("Loading"));
    // Held through a QPointer, so Globe reads null, not a dangling address, once the overlay has
    // been deleted.
    globe->mProgress = QPointer<QWidget>(overlay);
    // Tested before the request is built and sent, so it describes the link as this call found it.
    globe->isSendFirstRequest = socketClient->requestID == 0;
    const QString request = socketClient->setURL(QString());
    RequestFlow::reloadResends();
    socketClient->sendDataToServer(request);
}

void ViewController::registerPageArrival() {
    QPointer<ViewController> self(this);
    PageArrivals::shared().addReceiver(this, [self](const PageArray& page) {
        if (self)
            self->noticeInMainThread(page);
    });
}

void ViewController::addNSNotificationCenter() {
    registerPageArrival();
    NotificationCenter& center = NotificationCenter::defaultCenter();
    const Globe* globe = Globe::getInstall();
    center.addObserver(this, QStringLiteral("SETTING_WINDOW"), onMainThread(&ViewController::menuSetting));
    center.addObserver(this, QStringLiteral("tarvo_viewcontroller_msg_set"),
                       onMainThread(&ViewController::menuSetting));
    center.addObserver(this, globe->CURRENT_CACHE_COMPLETE, onMainThread(&ViewController::toCacheMutiPages));
    center.addObserver(this, globe->CURRENT_FILE_DOWNLOAD_COMPLETE,
                       onMainThread(&ViewController::doFileDownload));
    center.addObserver(this, QStringLiteral("OPEN_ZBAR"), onMainThread(&ViewController::jsOpenScanCarema));
    center.addObserver(this, QStringLiteral("CLOSE_ZBAR"), onMainThread(&ViewController::jsCloseScanCarema));
    addKeyboardObservers();
    addErrorJobObservers();
}

// Wraps an operation without arguments as an observer; the content of the notification is dropped.
// The page is tested inside the job on the main thread, not when the notification is posted, so a
// page deleted in between is passed over.
std::function<void(const Notification&)> ViewController::onMainThread(void (ViewController::*operation)()) {
    QPointer<ViewController> self(this);
    return [self, operation](const Notification&) {
        runOnMain([self, operation] {
            if (self)
                (self.data()->*operation)();
        });
    };
}

// Page arrivals stop as well: afterwards the controller gets neither notifications nor pages until
// addNSNotificationCenter runs again.
void ViewController::removeNSNotificationCenter() {
    NotificationCenter::defaultCenter().removeObserver(this);
    PageArrivals::shared().removeReceiver(this);
}

// Back from a settings, About or batch screen.
void ViewController::viewWillAppear(bool animated) {
    Globe* globe = Globe::getInstall();
    hideNavigationBar();
    if (globe->hasSplash)
        NotificationCenter::defaultCenter().post(globe->ALL_FILE_DOWNLOADED_SPLASH);
    if (mPopup)
        mPopup->show();
    globe->isSettingComm = false;
    // Automatic sending may have been switched off while position updates were running; they are
    // stopped here on return.
    if (!globe->isAutoSentGps && globe->isStartedUpdateGPS)
        GPSModel::getInstall()->stopGPS();
    // With a held back page to show, the stored GPS data and the server settings are left for a
    // later return to the screen.
    if (globe->isLastBatchData) {
        showHeldBackPage();
    } else {
        if (globe->isAutoSentGps && globe->isOnLine)
            startGpsFileDataThreadInBackGroud();
        if (reReadServerSettings())
            showSettingChangedAlert();
    }
    BaseViewController::viewWillAppear(animated);
}

void ViewController::viewWillDisappear(bool animated) {
    BaseViewController::viewWillDisappear(animated);
    UF2200StopOnLeaving();
}

// The page that came with the last stored batch record.
void ViewController::showHeldBackPage() {
    Globe* globe = Globe::getInstall();
    PageArrivals::shared().post(globe->sendEntityArrrays.get());
    // send returns at once while this flag is set, so clearing it lets page requests go out again.
    globe->isLastBatchData = false;
    RequestFlow::heldBackPageShown();
    globe->isAutoSendNextBatch = false;
    // This only asks the thread to stop: it ends when its own code looks at the request, and
    // nothing here waits for that.
    if (QThread* batch = globe->batchThread.get(); batch && !batch->isFinished())
        batch->requestInterruption();
}

// True only if a server address is stored, an AppLink is present and its reading of the settings
// answers true. Otherwise viewWillAppear shows no alert.
bool ViewController::reReadServerSettings() {
    if (!RWFile::getInstance()->readSiglePropertiesFromFile(QStringLiteral("TarvoServer_ip")).isValid())
        return false;
    AppLink* app = Seam<AppLink>::get();
    return app && app->readServerSettings();
}

void ViewController::showSettingChangedAlert() {
    auto* alert = new AlertPanel(Tools::getLocalizedString(QStringLiteral("setting_changed_alert_title")),
                                 Tools::getLocalizedString(QStringLiteral("setting_changed_alert_info")));
    alert->setProperty("tag", settingChangedAlertTag);
    if (SettingsLink* settings = Seam<SettingsLink>::get())
        alertDelegate = settings->answerSettingChanged(
            *alert, Tools::getLocalizedString(QStringLiteral("setting_changed_alert_btn")));
    settingChangeAlert = alert;
    RequestFlow::serverChangeAlertShown(true);
    // Tied to the alert's destruction, so the mark is cleared however the alert closes. The lambda
    // captures nothing and does not need this controller to be alive.
    connect(alert, &QObject::destroyed, [] { RequestFlow::serverChangeAlertShown(false); });
    alert->present(this);
}

// Loading a reachability backend takes a while and the first page does not need it. A start that
// shows no page, the server out of reach, starts it all the same a little later.
void ViewController::startReachabilityMonitor() {
    auto* afterFirstPage = new AfterFirstPage(
        window(), [this] { watchReachability(); }, this);
    // The helper is also the timer's context: if it is deleted before the time is up, the call is
    // dropped.
    QTimer::singleShot(reachabilityWatchLatestMs, afterFirstPage, &AfterFirstPage::runSoon);
}

// Without a reachability backend the terminal learns of the network from its requests alone.
void ViewController::watchReachability() {
    using Network = QNetworkInformation;
    // The instance is null until a backend is loaded, so loading is tried only when none is there
    // yet.
    if (!Network::instance() && !Network::loadBackendByFeatures(Network::Feature::Reachability)) {
        qCInfo(lcPageRunner) << "no network reachability monitor on this system";
        return;
    }
    // Only Disconnected counts as out of reach; Unknown, Local and Site are passed on as
    // reachable. The signal reports changes alone, so isOnLine keeps its value until the first
    // one.
    connect(Network::instance(), &Network::reachabilityChanged, this, [this](Network::Reachability status) {
        reachabilityChangedInBackground(status != Network::Reachability::Disconnected);
    });
}

// The change only sets flags and starts the network check, which has its own thread; the overlay
// goes after the events already queued, as it would from a thread of the change's own.
void ViewController::reachabilityChangedInBackground(bool reachable) {
    reachabilityChanged(reachable);
}

void ViewController::reachabilityChanged(bool reachable) {
    Globe::getInstall()->isOnLine = reachable;
    if (reachable)
        runOnMain([] { dropLoadingOverlay(); });
    else
        SocketErrorHandler::startNetworkCheck();
}

// No thread is made at this level; any hand-over to one is left to GPSModel.
void ViewController::startGpsFileDataThreadInBackGroud() {
    GPSModel::getInstall()->sendGPSDataFromFileUtilFileEmpty();
}
