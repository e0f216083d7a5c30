#include "pagerunner/BatchSendDataViewController.h"

#include "controls/BaseNavigationController.h"
#include "controls/ComboboxTableView.h"
#include "controls/ScreenMetrics.h"
#include "core/Globe.h"
#include "core/NotificationCenter.h"
#include "core/RWFile.h"
#include "core/Tools.h"
#include "pagelink/BatchRstService.h"
#include "pagelink/MessageEntity.h"
#include "pagelink/RequestFlow.h"
#include "pagelink/SendBatchDataInViewControllerAlertViewDelegate.h"
#include "pagelink/TCPSocketClient.h"
#include "platform/TapOrDrag.h"

#include <QLabel>
#include <QPushButton>
#include <QTimer>

#include <algorithm>

namespace {

constexpr int statusFontSize = 20;
// The phone design, in points: labels across the screen within the margin, buttons in its middle,
// the rows from the first one's top.
constexpr qreal margin = 20;
constexpr qreal firstRowTop = 120;
constexpr qreal rowsHeight = 264;
constexpr qreal buttonWidth = 255;
constexpr qreal buttonHeight = 44;

QString text(const char* key) {
    return Tools::getLocalizedString(QString::fromLatin1(key));
}

void remove(QWidget* view) {
    if (view) {
        view->hide();
        view->deleteLater();
    }
}

} // namespace

BatchSendDataViewController::BatchSendDataViewController(QWidget* parent) : BaseViewController(parent) {
    setObjectName(QStringLiteral("BatchSendDataViewController"));
    noticeLabel = label(noticeTag);
    totalCountLabel = label(totalCountTag);
    startSendDataButton = button(startTag);
    batchButton = button(batchTag);
    statusLabel = label(statusTag);
    commiuncationLabel = label(progressTag);
    sendNextButton = button(sendNextTag);
    endButton = button(endTag);
}

BatchSendDataViewController::~BatchSendDataViewController() {
    NotificationCenter::defaultCenter().removeObserver(this);
}

QLabel* BatchSendDataViewController::label(int tag) {
    auto* view = new QLabel(this);
    view->setProperty("tag", tag);
    view->setAlignment(Qt::AlignCenter);
    view->setWordWrap(true);
    view->setStyleSheet(QStringLiteral("color: white;"));
    return view;
}

QPushButton* BatchSendDataViewController::button(int tag) {
    auto* view = new QPushButton(this);
    view->setProperty("tag", tag);
    view->setStyleSheet(QStringLiteral("QPushButton { background: white; color: black; border-radius: 6px; }"
                                       "QPushButton:disabled { color: #a0a0a0; }"));
    return view;
}

void BatchSendDataViewController::viewDidLoad() {
    Globe* globe = Globe::getInstall();
    setStyleSheet(QStringLiteral("BatchSendDataViewController { background: #202020; }"));
    setAttribute(Qt::WA_StyledBackground);
    QPointer<BatchSendDataViewController> self(this);
    NotificationCenter::defaultCenter().addObserver(this, QStringLiteral("tarvo_batch_msg_batch"),
                                                    [self](const Notification&) {
                                                        if (self)
                                                            self->batchJob();
                                                    });
    clickSendCount = 0;
    globe->isInBatchSendController = true;
    globe->batchController = QPointer<QObject>(this);
    dataCount = BatchRstService::getInstall()->getbatchDataCount();
    layOut(ScreenMetrics::current());
    for (QWidget* view : findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
        view->hide();
    noticeLabel->setText(text("batch_send_notice"));
    totalCountLabel->setText(text("batch_exist_number").arg(dataCount));
    startSendDataButton->setText(text("batch_send"));
    batchButton->setText(QStringLiteral("Batch"));
    connect(startSendDataButton, &QPushButton::clicked, this,
            &BatchSendDataViewController::startSendBatchDataJob);
    connect(batchButton, &QPushButton::clicked, this, &BatchSendDataViewController::batchJob);
    connect(sendNextButton, &QPushButton::clicked, this, &BatchSendDataViewController::sendNext);
    for (QWidget* view : {static_cast<QWidget*>(noticeLabel), static_cast<QWidget*>(totalCountLabel),
                          static_cast<QWidget*>(startSendDataButton), static_cast<QWidget*>(batchButton)})
        view->show();
}

void BatchSendDataViewController::viewWillAppear(bool /*animated*/) {
    currentCount = 0;
    if (BaseNavigationController* navigation = ComboboxTableView::navigationControllerOf(this))
        navigation->setNavigationBarHidden(true);
}

void BatchSendDataViewController::viewWillDisappear(bool /*animated*/) {
    clickSendCount = 0;
}

int BatchSendDataViewController::supportedInterfaceOrientations() const {
    return InterfaceOrientationMask::portrait;
}

void BatchSendDataViewController::screenRotation(float width, float height, int /*direction*/) {
    layOut(ScreenMetrics::ofSize(QSize(qRound(width), qRound(height))));
}

// The rows stand where the phone design has them, moved up on a screen too low for them; a tablet
// turned too low for its larger rows lays them out at the phone's size, so the last button stays in
// the window.
void BatchSendDataViewController::layOut(const ScreenMetrics& laidOutFor) {
    const ScreenMetrics screen = laidOutFor.scaled(rowsHeight) <= laidOutFor.height()
                                     ? laidOutFor
                                     : ScreenMetrics(QSize(laidOutFor.width(), laidOutFor.height()), false);
    const int top =
        std::min(screen.scaled(firstRowTop), std::max(0, (screen.height() - screen.scaled(rowsHeight)) / 2));
    const int labelLeft = screen.scaled(margin);
    const auto labelAt = [&](qreal y, qreal height) {
        return QRect(labelLeft, top + screen.scaled(y), std::max(0, screen.width() - 2 * labelLeft),
                     screen.scaled(height));
    };
    const int buttonWide = std::min(screen.scaled(buttonWidth), std::max(0, screen.width() - 2 * labelLeft));
    const auto buttonAt = [&](qreal y) {
        return QRect((screen.width() - buttonWide) / 2, top + screen.scaled(y), buttonWide,
                     screen.scaled(buttonHeight));
    };
    const std::pair<QWidget*, QRect> frames[] = {
        {noticeLabel, labelAt(0, 80)},        {totalCountLabel, labelAt(90, 30)},
        {startSendDataButton, buttonAt(160)}, {batchButton, buttonAt(220)},
        {statusLabel, labelAt(0, 40)},        {commiuncationLabel, labelAt(50, 60)},
        {sendNextButton, buttonAt(160)},      {endButton, buttonAt(220)},
    };
    for (const auto& [view, frame] : frames) {
        if (!view)
            continue;
        view->setGeometry(frame);
        // The font goes to each view, as one with a style sheet keeps the font it was polished with;
        // the status has a font of its own.
        if (view != statusLabel)
            view->setFont(screen.font());
    }
}

void BatchSendDataViewController::startSendBatchDataJob() {
    if (startSendDataButton)
        startSendDataButton->setEnabled(false);
    if (clickSendCount++ > 0)
        return;
    phase = Phase::Sending;
    for (QWidget* view : {static_cast<QWidget*>(batchButton), static_cast<QWidget*>(noticeLabel),
                          static_cast<QWidget*>(totalCountLabel), static_cast<QWidget*>(startSendDataButton)})
        remove(view);
    setStatus(text("batch_submitting"));
    showRecordNumber(1);
    afterDelay(startDelayMs, &BatchSendDataViewController::toSendJob);
}

void BatchSendDataViewController::toSendJob() {
    RequestFlow::batchScreenSending();
    BatchRstService::getInstall()->sendBatchData();
}

void BatchSendDataViewController::updateSendDataViewController(int recordNumber) {
    QPointer<BatchSendDataViewController> self(this);
    QTimer::singleShot(0, this, [self, recordNumber] {
        if (self)
            self->updateNowSendLabel(QString::number(recordNumber));
    });
}

void BatchSendDataViewController::updateNowSendLabel(const QString& number) {
    currentCount = number.toInt();
    showRecordNumber(Globe::getInstall()->sendBatchDataIndex);
    afterDelay(progressPauseMs, &BatchSendDataViewController::progressPaused);
}

// The record's answer may have come during the pause: a refusal leaves only the retry, the last
// answer only the end.
void BatchSendDataViewController::progressPaused() {
    if (phase != Phase::Sending)
        return;
    offerSendNext();
}

// The send-next button takes touches once the record in flight is answered: the answer enables it,
// on whichever road the record went (a Retry of a refusal that came before the progress pause too).
void BatchSendDataViewController::offerSendNext() {
    if (!sendNextButton)
        return;
    Globe::getInstall()->sendNextButton = QPointer<QWidget>(sendNextButton.data());
    if (Globe::getInstall()->isAutoSendNextBatch) {
        remove(sendNextButton);
        return;
    }
    sendNextButton->setText(text("batch_send_next"));
    sendNextButton->setEnabled(!RequestFlow::requestOutstanding());
    sendNextButton->show();
}

void BatchSendDataViewController::sendNext() {
    if (sendNextButton)
        sendNextButton->setEnabled(false);
    BatchRstService* service = BatchRstService::getInstall();
    service->sendBatchData();
    // The record leaves once this tap is handled, yet it is this tap's.
    TapOrDrag::requestHandedIn();
    if (service->isEmpty() && !RWFile::fileIsEmptyAtPath(QStringLiteral("gps.data"), QStringLiteral("GPS")))
        SendBatchDataInViewControllerAlertViewDelegate::startGpsFileDataThreadInBackGroud();
}

void BatchSendDataViewController::willReturnNomalView() {
    if (!endButton)
        return;
    endButton->setText(QStringLiteral("OK"));
    disconnect(endButton, &QPushButton::clicked, this, nullptr);
    connect(endButton, &QPushButton::clicked, this, &BatchSendDataViewController::returnNomalView);
    endButton->show();
    remove(sendNextButton);
}

void BatchSendDataViewController::returnNomalView() {
    if (sendNextButton)
        sendNextButton->hide();
    endButton->hide();
    leaveForPageController();
}

void BatchSendDataViewController::alertViewInBatchController() {
    QString code;
    for (const auto& component : Globe::getInstall()->sendEntityArrrays.get()) {
        if (const auto message = std::dynamic_pointer_cast<MessageEntity>(component)) {
            code = message->value;
            break;
        }
    }
    phase = Phase::Failed;
    setStatus(code);
    commiuncationLabel->setText(text("batch_send_fail"));
    commiuncationLabel->show();
    if (sendNextButton)
        sendNextButton->hide();
    endButton->setText(text("cant_retry"));
    disconnect(endButton, &QPushButton::clicked, this, nullptr);
    connect(endButton, &QPushButton::clicked, this, &BatchSendDataViewController::retrySendBatchData);
    endButton->show();
}

// The end is offered once the batch file is empty rather than a set time after the last record went
// out: its answer may still refuse it, or the screen would close with the record unanswered.
void BatchSendDataViewController::lastRecordAnswered() {
    phase = Phase::Ended;
    willReturnNomalView();
}

void BatchSendDataViewController::retrySendBatchData() {
    Globe* globe = Globe::getInstall();
    globe->isFirstRequest = false;
    phase = Phase::Sending;
    endButton->hide();
    setStatus(text("batch_submitting"));
    // The record sent again, not the first of the batch.
    showRecordNumber(globe->sendBatchDataIndex);
    TCPSocketClient::getInstall()->sendDataToServer();
    offerSendNext();
}

// The records stay stored for the network check, which sends them once the server answers.
void BatchSendDataViewController::batchJob() {
    RequestFlow::batchScreenGaveUp();
    Globe* globe = Globe::getInstall();
    BatchRstService* service = BatchRstService::getInstall();
    if (service->isExistBatchMenuFile()) {
        const std::optional<QByteArray> menu = service->readBatchMenu(globe->batchMenuPath);
        if (menu && service->showCachePage(*menu)) {
            leaveForPageController();
            RequestFlow::setBatchMode(true);
            service->leaveHead(RecordRoad::Leave);
            return;
        }
    }
    if (service->showCacheList()) {
        leaveForPageController();
        service->leaveHead(RecordRoad::Leave);
    }
}

// The screen is closed: records that follow go out in the background.
void BatchSendDataViewController::leaveForPageController() {
    Globe::getInstall()->isInBatchSendController = false;
    if (BaseNavigationController* navigation = ComboboxTableView::navigationControllerOf(this))
        navigation->popToViewController(0, true);
}

void BatchSendDataViewController::showRecordNumber(int number) {
    commiuncationLabel->setText(text("batch_submit_number").arg(number).arg(dataCount));
    commiuncationLabel->show();
}

void BatchSendDataViewController::setStatus(const QString& status) {
    QFont font = ScreenMetrics::current().font(statusFontSize);
    font.setFamilies(QStringList(QStringLiteral("Helvetica")) + font.families());
    font.setBold(true);
    statusLabel->setFont(font);
    statusLabel->setText(status);
    statusLabel->show();
}

void BatchSendDataViewController::afterDelay(int ms, void (BatchSendDataViewController::*step)()) {
    QTimer::singleShot(ms, this, step);
}
