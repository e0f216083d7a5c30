// ViewController: the scan sink, the replay of a scan parked during batch sending, and the page's
// own submit from its last input (server request, cached page or batch record).
#include "pagerunner/ViewController.h"

#include "controls/AlertPanel.h"
#include "controls/DelayDialog.h"
#include "controls/PopUpView.h"
#include "core/Globe.h"
#include "core/Logging.h"
#include "core/MainThread.h"
#include "core/RWFile.h"
#include "core/Tools.h"
#include "input/PageInputChecks.h"
#include "pagelink/BatchRstService.h"
#include "pagelink/HintEntity.h"
#include "pagelink/InputEntity.h"
#include "pagelink/RequestFlow.h"
#include "pagelink/SocketErrorHandler.h"
#include "pagelink/TCPSocketClient.h"

#include <QTimer>

namespace {

constexpr int refusesScans = 1;
constexpr int replayMs = 800;
constexpr int cacheJobDelayMs = 600;
constexpr int keepsFocusType = 100;

std::shared_ptr<HintEntity> refusalHint() {
    auto hint = std::make_shared<HintEntity>();
    hint->time = 4;
    hint->delay = 1;
    hint->count = 2;
    hint->method = 15;
    return hint;
}

} // namespace

void ViewController::barcodeData(const QString& text, int type) {
    // A scan meets the whole page with its focus.
    completePageBuild();
    Globe* globe = Globe::getInstall();
    if (globe->isHint)
        return;
    // A GPS report in flight holds no scan: the page's request waits for the report's answer.
    if (globe->isShowCacheDialog || RequestFlow::refusesRequests(RequestFlow::currentConditions()) ||
        !globe->currentInput.get()) {
        refuseScan();
        return;
    }
    if (globe->isOnLine && globe->isSendingBatchData) {
        parkScan(text);
        return;
    }
    if (globe->isOnLine && RWFile::fileIsEmptyAtPath(QStringLiteral("batch.rst"), QStringLiteral("Batchs")))
        RequestFlow::batchRecordsSent();
    const QPointer<QWidget> input = globe->currentInput.get();
    const std::shared_ptr<InputEntity> entity = inputEntity(input);
    if (entity && entity->bar == refusesScans) {
        refuseScan();
        return;
    }
    const QList<QWidget*> inputs = allInputs();
    const qsizetype position = inputs.indexOf(input.data());
    // The text is not marked as scanned: what comes through here passes the input's character
    // check when the focus leaves it and at the commit, as typed text does.
    runOnMainAndWait([this, &text] { updateBarInput(text); });
    QWidget* const boundButton = inputChecks().dealWithFun21ButtonInput(input);
    const bool pressesBoundButton = boundButton && !inputText(input).isEmpty();
    // Leaving the input checks its text and sounds its good or bad hint, unless its bound button
    // takes the text unchecked.
    if (pressesBoundButton)
        inputChecks().endEditingAfterScan(input);
    else
        resignFirstResponder(input);
    globe->isKeyBoardShowed = false;
    if (!input)
        return;
    if (pressesBoundButton) {
        buttonClickAction(boundButton);
        return;
    }
    const bool valid = inputChecks().validateInputValue(inputText(input), entity, input);
    if (position < 0 || position != inputs.size() - 1) {
        if (valid)
            toNextInput();
        return;
    }
    if (valid && !RequestFlow::refusesRequests(RequestFlow::currentConditions()) && !globe->isHint)
        submitScannedPage(type);
}

void ViewController::updateBarInput(const QString& text) {
    setInputText(Globe::getInstall()->currentInput.get(), text);
}

void ViewController::refuseScan() {
    disptachHint(refusalHint());
    restoreScrolView();
}

void ViewController::parkScan(const QString& text) {
    if (isDelayBarMsgShowed)
        return;
    delayStr = text;
    delayToRun(text);
    addNoticeInMainThrad();
}

void ViewController::addNoticeInMainThrad() {
    if (isDelayBarMsgShowed)
        return;
    auto* notice = new DelayDialog(Tools::getLocalizedString(QStringLiteral("warn_title")),
                                   Tools::getLocalizedString(QStringLiteral("batch_backgroud_notice")));
    notice->presentBeneathAlerts(window());
    delayDialog = notice;
    isDelayBarMsgShowed = true;
}

void ViewController::dismissBatchNotice() {
    if (auto* notice = qobject_cast<AlertPanel*>(delayDialog.data()))
        notice->dismiss();
    isDelayBarMsgShowed = false;
}

// The notice goes with the wait, so that a later wait or parked scan shows it again.
void ViewController::runWhenBatchSent(int intervalMs, std::function<void()> job) {
    auto* timer = new QTimer(this);
    timer->setInterval(intervalMs);
    connect(timer, &QTimer::timeout, this, [this, timer, job = std::move(job)] {
        if (Globe::getInstall()->isSendingBatchData)
            return;
        timer->stop();
        timer->deleteLater();
        dismissBatchNotice();
        job();
    });
    timer->start();
}

void ViewController::delayToRun(const QString& /*text*/) {
    if (!isDelayBarMsgShowed)
        runWhenBatchSent(replayMs, [this] { delayBarJob(); });
}

void ViewController::delayBarJob() {
    barcodeData(delayStr, 0);
}

void ViewController::submitScannedPage(int type) {
    Globe* globe = Globe::getInstall();
    if (autoFunc6ButtonUrl.isEmpty()) {
        if (isExistFunc66Bt)
            scheduleCacheJob(QStringLiteral("1"));
        return;
    }
    const std::optional<QString> request = autoSubmitRequest();
    if (!request)
        return;
    const auto& hints = controls_.allHints;
    const bool goodHintOnPage = !controls_.allGoodHints.isEmpty() &&
                                std::any_of(hints.cbegin(), hints.cend(), [this](const auto& hint) {
                                    return hint && hint->name == controls_.allGoodHints.last();
                                });
    if (goodHintOnPage) {
        resignFirstResponder(globe->currentInput.get());
        globe->isKeyBoardShowed = false;
        restoreScrolView();
    }
    if (mPopup && globe->isOpenZbarScan)
        dismissPopup();
    const RequestRoute route =
        submitRequest({*request, RequestPurpose::Commit, autoFunc6ButtonUrl, SubmitOrigin::Scan});
    // A form kept after an offline store has taken its focus again, for the next scan.
    const bool focusKept =
        route == RequestRoute::ParkedBehindGps || route == RequestRoute::StoredAsBatchRecord;
    if (!focusKept && type != keepsFocusType)
        globe->currentInput = QPointer<QWidget>();
}

// A submitting URL "first;second" sends first and keeps second as the batch page to open should
// the server not answer.
std::optional<QString> ViewController::autoSubmitRequest() {
    QString url = autoFunc6ButtonUrl;
    if (url.contains(QLatin1Char(';'))) {
        const QStringList parts = url.split(QLatin1Char(';'));
        url = parts[0];
        Globe::getInstall()->batchFileOccurException = parts.value(1);
    }
    const QString request = setCommitParam(TCPSocketClient::getInstall()->setURL(url));
    if (request.startsWith(RequestFlow::illegalRequest))
        return std::nullopt;
    return request;
}

void ViewController::dismissPopup() {
    if (Globe::getInstall()->isOpenZbarScan)
        colseCarema();
    if (auto* popup = qobject_cast<PopUpView*>(mPopup.data()))
        popup->dismiss();
    mPopup = nullptr;
}

void ViewController::showProgress(const QString& label) {
    const QWidget* content = Globe::getInstall()->contentView.get().data();
    showLoadingOverlay(content ? content->parentWidget() : nullptr, label);
}

void ViewController::scheduleCacheJob(const QString& flag) {
    QTimer::singleShot(cacheJobDelayMs, this, [this, flag] { cacheJob(flag); });
}

void ViewController::cacheJob(const QString& flag) {
    Globe* globe = Globe::getInstall();
    if (flag == QStringLiteral("0"))
        return openCachedPage(autoFunc6ButtonUrl, false);
    if (!globe->isOnLine)
        RequestFlow::setSendingBatchRecord(false);
    const QString commit = setCommitParam(TCPSocketClient::getInstall()->setURL(globe->batchCommitUrl));
    if (commit.startsWith(RequestFlow::illegalRequest))
        return;
    RequestFlow::setBatchMode(false);
    BatchRstService* service = BatchRstService::getInstall();
    const std::optional<QByteArray> page = service->readCachePage(globe->currentBatchPageName);
    if (!page || !service->showCachePage(*page))
        qCWarning(lcInput) << "the batch page to show again is missing:" << globe->currentBatchPageName.get();
    SocketErrorHandler::saveToBatchFile()(commit.toUtf8());
}
