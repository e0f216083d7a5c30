/*
 * Passes Globe's protocol settings to the page decoder and carries out on Globe, the link and the
 * background services what the decoded page asks for. decodePage reads the layout, decodes, then
 * hands the carried flags to apply, which works through them in stream order.
 * RequestFlow::answerArriving has to run before that: it clears hasMessage and records whether a
 * GPS report is being answered, which the handling of messages and batch flags here relies on.
 */
#include "pagelink/PageStreamGlobe.h"

#include "core/Globe.h"
#include "core/NotificationCenter.h"
#include "pagelink/GpsReports.h"
#include "pagelink/MessageEntity.h"
#include "pagelink/RequestFlow.h"
#include "pagelink/TCPSocketClient.h"

#include <QThread>
#include <QTimer>

PageLayout PageStreamGlobe::layout() {
    const Globe* globe = Globe::getInstall();
    PageLayout layout;
    layout.version = globe->serverByteStringVision;
    // toInt gives 0 when the stored code page is not a number.
    layout.codePage = globe->cp.get().toInt();
    layout.kinds = {.text = globe->TEXT_FLAG,
                    .button = globe->BUTTON_FLAG,
                    .input = globe->INPUT_FLAG,
                    .splash = globe->SPLASH_FLAG,
                    .select = globe->SELECT_FLAG,
                    .hint = globe->HINT_FLAG,
                    .print = globe->PRINT_FLAG,
                    .setting = globe->SETTING_FLAG,
                    .message = globe->MESSAGE_FLAG,
                    .file = globe->FILE_FLAG,
                    .image = globe->IMAGE_FLAG,
                    .option = globe->OPTION_FLAG,
                    .optionValue = globe->OPTIONVALUE_FALG,
                    .subxml = globe->SUBXML_FLAG,
                    .grid = globe->GRID_FLAG,
                    .gridCells = globe->GRIDCELLS_FLAG};
    return layout;
}

DecodedPage PageStreamGlobe::decodePage(PageStreamDecoder& decoder, const QByteArray& data) {
    DecodedPage decoded = decoder.decodePage(data, layout());
    apply(decoded.carried);
    return decoded;
}

void PageStreamGlobe::apply(const CarriedFlags& carried) {
    using Kind = CarriedFlag::Kind;
    // A page without this value leaves the cache setting of an earlier page in force.
    if (carried.xmlCache)
        Globe::getInstall()->currentXmlCache = *carried.xmlCache;
    for (const CarriedFlag& flag : carried.inOrder) {
        switch (flag.kind) {
        case Kind::Select:
            Globe::getInstall()->hasSelect = true;
            break;
        case Kind::MessageBegins:
            messageBegins();
            break;
        case Kind::Message:
            messageRead(flag);
            break;
        case Kind::AutoSendNextBatch:
            // RequestFlow ignores this in the answer to a GPS report, so such an answer cannot
            // release a stored record.
            RequestFlow::nextBatchRecordGoesByItself();
            break;
        case Kind::Func34Button:
            Globe::getInstall()->isExistFunc34Button = true;
            break;
        case Kind::GpsIntervalOff:
            gpsIntervalOff();
            break;
        }
    }
}

// A message ends what the request was waiting for: the controls come back, and the GPS, batch and
// download bookkeeping learns that the request failed.
void PageStreamGlobe::messageBegins() {
    Globe* globe = Globe::getInstall();
    // Read before messageArrived, which clears isSendGPS when a send timer exists; comparing the
    // two values tells a timed report from an untimed one.
    const bool gpsReport = globe->isSendGPS;
    RequestFlow::messageArrived(globe->gpsSendTimer.get());
    TCPSocketClient::getInstall()->dismissProgressAlert();
    // A timed GPS report is no longer marked as in flight now; its record is kept all the same.
    if (gpsReport && !globe->isSendGPS)
        gpsReports::gpsDataOperation();
    NotificationCenter::defaultCenter().post(QStringLiteral("enable_ui"));
    if (QThread* thread = globe->gpsFileThread.get(); thread && !thread->isFinished()) {
        // This only asks the thread to stop and does not wait for it.
        thread->requestInterruption();
        globe->gpsFileThread.reset();
    }
}

void PageStreamGlobe::messageRead(const CarriedFlag& message) {
    if (!message.code.isEmpty())
        TCPSocketClient::getInstall()->errorCode = message.code;
    Globe* globe = Globe::getInstall();
    // Still set only for an untimed report: for a timed one messageBegins has cleared the flag and
    // done this bookkeeping.
    if (globe->isSendGPS) {
        RequestFlow::gpsReportRefused();
        gpsReports::gpsDataOperation();
    }
    // answersGpsReport keeps its value from the answer's arrival, so a refused report is not
    // announced as a batch error even after isSendGPS was cleared.
    if (globe->isSendingBatchData && !globe->isInBatchSendController && !RequestFlow::answersGpsReport())
        NotificationCenter::defaultCenter().post(QStringLiteral("SEND_BATCH_ERROR"), message.message);
}

// The GPS interval turned to 0 in the answer to a GPS report stops the updates.
void PageStreamGlobe::gpsIntervalOff() {
    Globe* globe = Globe::getInstall();
    // A message earlier in the same page clears the flag of a timed report, and the interval is
    // then left alone.
    if (!globe->isSendGPS)
        return;
    if (QTimer* timer = globe->gpsUpdateTimer.get()) {
        timer->stop();
        globe->isNeedSendGpsByUrl = false;
    }
}
