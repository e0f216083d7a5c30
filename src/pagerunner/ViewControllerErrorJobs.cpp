// ViewController: the jobs of the error dialogs' buttons, message alerts and the batch-error message.
#include "pagelink/RequestFlow.h"
#include "pagerunner/ViewController.h"

#include "controls/Message.h"
#include "core/Globe.h"
#include "core/MainThread.h"
#include "core/NotificationCenter.h"
#include "core/RWFile.h"
#include "pagelink/BatchRstService.h"
#include "pagelink/MessageEntity.h"
#include "pagelink/TCPSocketClient.h"
#include "pagerunner/MessageAlertDelegate.h"
#include "pagerunner/NewTerminalSI.h"
#include "platform/ProgressOverlay.h"

namespace {

// Connects the buttons of error dialogs and message alerts to the jobs behind them: closing,
// retrying, handling commit records and opening the settings. Dialog buttons arrive as named
// notifications, registered by addErrorJobObservers, while a message alert reports its button by
// index to alertViewClickedButtonAtIndex. Both roads meet in closeJOB and retryJob. Alerts pass
// through willPresentAlertView before they show, and the flags it sets are reset when a button is
// clicked.
QWidget* pageHolder() {
    QWidget* content = Globe::getInstall()->contentView.get();
    return content ? content->parentWidget() : nullptr;
}

} // namespace

void ViewController::addErrorJobObservers() {
    NotificationCenter& center = NotificationCenter::defaultCenter();
    QPointer<ViewController> self(this);
    // Each observer holds a guarded pointer, so a notification that arrives after the controller
    // is destroyed calls nothing.
    const auto job = [&center, this, self](const char* name, void (ViewController::*handler)()) {
        center.addObserver(this, QLatin1String(name), [self, handler](const Notification&) {
            if (self)
                (self->*handler)();
        });
    };
    job("enable_ui", &ViewController::enableAllUi);
    job("tarvo_viewcontroller_msg_close", &ViewController::doMessageCloseJob);
    job("tarvo_viewcontroller_msg_retry", &ViewController::retryJob);
    job("tarvo_commit_msg_retry", &ViewController::doCommitRetryJob);
    job("tarvo_commit_msg_batch", &ViewController::doCommitBatchJob);
    job("tarvo_commit_msg_set", &ViewController::doCommitSetJob);
    center.addObserver(this, QStringLiteral("SEND_BATCH_ERROR"), [self](const Notification& notification) {
        // The pointer form of any_cast gives null for another type instead of throwing; a null
        // message is dropped as well.
        const auto* message = std::any_cast<std::shared_ptr<MessageEntity>>(&notification.object);
        if (!message || !*message)
            return;
        // The shared pointer is copied into the job, which keeps the message alive after the
        // notification has ended.
        runOnMain([self, entity = *message] {
            if (self)
                self->updateViewWhenSendBatchError(entity);
        });
    });
}

void ViewController::closeJOB() {
    Globe* globe = Globe::getInstall();
    // After a failed start there is no request to close: the work begins only if the terminal can
    // be created, and the cleanup below is skipped.
    if (globe->isInitionError) {
        if (NewTerminalSI::create())
            doWork();
        return;
    }
    RequestFlow::setSendingBatchRecords(false);
    // A stored record's refusal or failure closed: the network check tries it again.
    BatchRstService::getInstall()->leaveHead(RecordRoad::Close, socketClient->currentRequestUrl);
    // The client's upload list is emptied only when it is not this page's own, so closing a dialog
    // does not lose the files the page has collected.
    if (socketClient->allFileUpload != controls_.allFileUpload)
        socketClient->allFileUpload->clear();
    dropCommitRecords();
}

void ViewController::doMessageCloseJob() {
    // closeJOB may return early after a failed start, but the download check and the close request
    // below still follow.
    closeJOB();
    if (Globe::getInstall()->isFileDownException)
        giveUpDownloads();
    const QString url =
        RWFile::getInstance()->readSiglePropertiesFromFile(QStringLiteral("F2URLSetting")).toString();
    // "#invalid" switches the close request off; it is no page to ask for.
    if (url.isEmpty() || url.compare(QLatin1String("#invalid"), Qt::CaseInsensitive) == 0)
        return;
    showLoadingOverlay(pageHolder(), QStringLiteral("Loading"));
    socketClient->messageCloseJob(url);
}

void ViewController::retryJob() {
    showLoadingOverlay(pageHolder(), QStringLiteral("Loading"));
    RequestFlow::reloadResends();
    socketClient->sendDataToServer();
}

void ViewController::doCommitRetryJob() {
    socketClient->commitRetryJob();
}

void ViewController::doCommitBatchJob() {
    socketClient->commitBatchJob();
}

void ViewController::doCommitSetJob() {
    socketClient->commitSetJob();
}

void ViewController::updateViewWhenSendBatchError(const std::shared_ptr<MessageEntity>& message) {
    if (delayDialog) {
        // Hidden at once, because deleteLater waits for the event loop and the dialog would
        // otherwise stay visible behind the alert.
        delayDialog->hide();
        delayDialog->deleteLater();
    }
    showMessageAlert(message);
}

void ViewController::progressHudRemove() {
    // Only overlays placed directly on the page holder are removed; those deeper in the tree stay.
    // Without a content view there is nothing to do.
    if (QWidget* holder = pageHolder())
        for (ProgressOverlay* overlay : holder->findChildren<ProgressOverlay*>(Qt::FindDirectChildrenOnly)) {
            overlay->hide(false);
            overlay->deleteLater();
        }
}

void ViewController::showMessageAlert(const std::shared_ptr<MessageEntity>& message) {
    // Created at the first alert and shared by the later ones; the controller owns it.
    if (!messageDelegate_)
        messageDelegate_ = new MessageAlertDelegate(this);
    Message* alert = Message::initMessage(message);
    alert->setDelegate(messageDelegate_);
    // Runs before show, so the loading overlay is dropped and the alert recorded before it
    // appears.
    willPresentAlertView(alert);
    alert->show(this);
}

void ViewController::willPresentAlertView(AlertPanel* alert, bool settingsChangedAlert) {
    Globe* globe = Globe::getInstall();
    // Once the first request is over, a settings alert only clears its two references; the overlay
    // and the message flags are untouched.
    if (settingsChangedAlert && !globe->isFirstRequest) {
        settingChangeAlert.clear();
        alertDelegate.clear();
        return;
    }
    dropLoadingOverlay();
    // With a message already up when the application was in the background, the earlier alert
    // stays the recorded one. Clearing the background flag makes this happen once, so the next
    // alert is recorded normally.
    if (globe->isApplicationBackground && isMessageShowed && !globe->isFirstRun) {
        globe->isApplicationBackground = false;
        globe->isNumberKeyboard = false;
        return;
    }
    isMessageShowed = true;
    messageAlertView = alert;
    globe->isFirstRun = false;
}

void ViewController::alertViewClickedButtonAtIndex(int index) {
    Globe* globe = Globe::getInstall();
    RequestFlow::ended();
    isMessageShowed = false;
    // Together with isMessageShowed this returns to the state before an alert, so the next one is
    // recorded even in the background.
    globe->isFirstRun = true;
    // Close goes straight to closeJOB, so unlike doMessageCloseJob it sends no close request. An
    // index above 2 only resets the flags.
    if (index == 0)
        closeJOB();
    else if (index == 1)
        retryJob();
    else if (index == 2) {
        // A stored record's refusal left for the settings waits for the network check, as on Close.
        BatchRstService::getInstall()->leaveHead(RecordRoad::Close, socketClient->currentRequestUrl);
        menuSetting();
    }
}
