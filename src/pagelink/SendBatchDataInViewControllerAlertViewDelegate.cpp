#include "pagelink/SendBatchDataInViewControllerAlertViewDelegate.h"

#include "core/Globe.h"
#include "core/NotificationCenter.h"
#include "core/RWFile.h"
#include "core/Seam.h"
#include "core/Tools.h"
#include "pagelink/BatchRstService.h"
#include "pagelink/GpsReports.h"
#include "pagelink/LinkScreens.h"
#include "pagelink/RequestFlow.h"
#include "pagelink/TCPSocketClient.h"

namespace {

const QString ok = QStringLiteral("OK");

const QString dialogName = QStringLiteral("submitNumberDialog");

// One dialog at a time: the one an earlier answer opened tells of a record that is gone.
void showSubmitNumberDialog(const QString& button) {
    Globe* globe = Globe::getInstall();
    globe->isCacheDialog = true;
    globe->isShowCacheDialog = true;
    const QString message = Tools::getLocalizedString(QStringLiteral("batch_submit_number"))
                                .arg(globe->sendBatchDataIndex.load())
                                .arg(globe->batchDataCount.load());
    if (LinkScreens* screens = Seam<LinkScreens>::get()) {
        screens->dismissCacheAlerts(dialogName);
        screens->showCacheAlert(
            dialogName, Tools::getLocalizedString(QStringLiteral("batch_submitting")), message, button,
            [button] {
                SendBatchDataInViewControllerAlertViewDelegate().alertViewClickedButtonAtIndex(button);
            },
            globe->window.get());
    }
    if (globe->isOpenZbarScan) {
        globe->isOpenZbarScanFirst = false;
        globe->isOpenZbarScan = false;
        NotificationCenter::defaultCenter().post(QStringLiteral("CLOSE_ZBAR"));
    }
}

} // namespace

bool SendBatchDataInViewControllerAlertViewDelegate::showSubmitNumberDialogs(int requestID) {
    const Globe* globe = Globe::getInstall();
    if (requestID == 1 || globe->isInBatchSendController)
        return false;
    const bool more = !BatchRstService::getInstall()->isEmpty();
    if (more)
        showSubmitNumberDialog(Tools::getLocalizedString(QStringLiteral("batch_send_next")));
    else if (globe->isLastBatchData)
        showSubmitNumberDialog(ok);
    return more || globe->isLastBatchData;
}

void SendBatchDataInViewControllerAlertViewDelegate::closeStaleDialogs() {
    if (!Globe::getInstall()->isShowCacheDialog || !BatchRstService::getInstall()->isEmpty())
        return;
    if (LinkScreens* screens = Seam<LinkScreens>::get())
        screens->dismissCacheAlerts(dialogName);
    TCPSocketClient::getInstall()->isCacheDialog = false;
    RequestFlow::batchDialogClosed();
}

// Whichever button goes, the dialog goes with it, and nothing it held back stays held: the records
// that follow may go by themselves, and the stored positions follow the last of them.
void SendBatchDataInViewControllerAlertViewDelegate::alertViewClickedButtonAtIndex(
    const QString& title) const {
    TCPSocketClient::getInstall()->isCacheDialog = false;
    RequestFlow::batchDialogClosed();
    BatchRstService* service = BatchRstService::getInstall();
    if (title != ok && !service->isEmpty())
        return service->sendBatchData();
    // The OK after the last record ends the batch sending as well, and with it the hold the dialog
    // put on the sending of the stored positions.
    RequestFlow::batchDialogFinished();
    if (!RWFile::fileIsEmptyAtPath(QStringLiteral("gps.data"), QStringLiteral("GPS")))
        startGpsFileDataThreadInBackGroud();
}

void SendBatchDataInViewControllerAlertViewDelegate::startGpsFileDataThreadInBackGroud() {
    gpsReports::sendGPSDataFromFileUtilFileEmpty();
}
