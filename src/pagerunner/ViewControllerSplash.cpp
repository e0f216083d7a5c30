// ViewController: splash pages, which move on by themselves once their time has run out.
#include "pagerunner/ViewController.h"

#include "core/Globe.h"
#include "core/Logging.h"
#include "core/NotificationCenter.h"
#include "pagelink/TCPSocketClient.h"
#include "pagerunner/ButtonUrlChoice.h"

namespace {

constexpr int kTenthsPerSecond = 10;
constexpr int kMsPerSecond = 1000;

// "A;B" is the online and the offline request; any other count of ";"-separated parts asks for
// the start page.
ButtonUrlChoice splashChoice(const QString& splashUrl, bool online) {
    if (splashUrl.contains(QLatin1Char(';')) && splashUrl.count(QLatin1Char(';')) != 1)
        return {};
    return ButtonUrlChoice::choose(splashUrl, online);
}

} // namespace

// The time counts in whole seconds; under one second the timer fires on the run loop's next turn.
QTimer* ViewController::startSplashCountdown() {
    auto* timer = new QTimer(this);
    timer->setSingleShot(true);
    timer->setInterval(splashTime / kTenthsPerSecond * kMsPerSecond);
    connect(timer, &QTimer::timeout, this, [this, timer] {
        timer->deleteLater();
        splashDoingURL();
    });
    timer->start();
    return timer;
}

void ViewController::startSplashTimer() {
    if (splashFired_ || splashRunning())
        return;
    splashTimer = startSplashCountdown();
    Globe::getInstall()->splashTimer = QPointer<QTimer>(splashTimer);
}

// The count after the downloads, or after the page came back from another screen: the page takes
// no touches until the splash request is out, and a button press cannot stop it.
void ViewController::splashDelay() {
    if (!hasSplash || hasFileDownload || splashFired_ || splashRunning())
        return;
    disableAllUi();
    qCInfo(lcPageRunner) << "the splash counts down" << splashTime / kTenthsPerSecond << "seconds again";
    delayedSplashTimer_ = startSplashCountdown();
}

bool ViewController::splashRunning() const {
    return (splashTimer && splashTimer->isActive()) ||
           (delayedSplashTimer_ && delayedSplashTimer_->isActive());
}

void ViewController::stopSplashTimers() {
    for (QPointer<QTimer>* timer : {&splashTimer, &delayedSplashTimer_}) {
        if (*timer) {
            (*timer)->stop();
            (*timer)->deleteLater();
        }
        timer->clear();
    }
}

// A page arrival: nothing of the old page's splash runs on.
void ViewController::resetSplash() {
    stopSplashTimers();
    splashFired_ = false;
    splashurl.clear();
}

void ViewController::splashDoingURL() {
    if (!hasSplash || splashFired_)
        return;
    splashFired_ = true;
    stopSplashTimers();
    if (mPopup) {
        colseCarema();
        dropWidget(mPopup);
    }
    Globe* globe = Globe::getInstall();
    globe->batchFileOccurException = QString();
    const ButtonUrlChoice choice = splashChoice(splashurl, globe->isOnLine);
    globe->batchFileOccurException = choice.batchFileOccurException;
    if (!choice.commitUrlInBatch.isEmpty())
        globe->commitUrlInBatch = choice.commitUrlInBatch;
    NotificationCenter::defaultCenter().removeObserver(this, globe->ALL_FILE_DOWNLOADED_SPLASH);
    if (choice.url.startsWith(RequestFlow::cachedPagePrefix))
        openSplashCachedPage(choice.url);
    else
        sendSplashRequest(choice.url);
}

void ViewController::sendSplashRequest(const QString& url) {
    Globe* globe = Globe::getInstall();
    if (hasDoneButton)
        globe->isNumberKeyboard = false;
    const QList<QWidget*> inputs = allInputs();
    if (!inputs.isEmpty()) {
        for (QWidget* input : inputs)
            resignFirstResponder(input);
        restoreScrolView();
    }
    globe->isApplicationBackground = false;
    globe->isNumberKeyboard = false;
    const QString request = setCommitParam(socketClient->setURL(url));
    enableAllUi();
    if (request.startsWith(RequestFlow::illegalRequest)) {
        qCInfo(lcPageRunner) << "the splash request was refused by a page value; nothing sent";
        return;
    }
    submitRequest({request, RequestPurpose::OnlineCommit, url, SubmitOrigin::Button});
}

// The cached page shows without a connection; a missing one leaves this page usable.
void ViewController::openSplashCachedPage(const QString& url) {
    enableAllUi();
    submitRequest({url, RequestPurpose::Page, url, SubmitOrigin::Splash});
}
