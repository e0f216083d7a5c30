/*
 * Passes a script's tag reads and writes to the RFID sled service and brings the answers back as
 * script calls. The constructor registers the object as the service's receiver. The bool of a
 * request says only that its result code was not 0; data and errors arrive through the callbacks,
 * which share callListener.
 */
#include "script/JSRfidReadWrite.h"

#include "core/MainThread.h"
#include "devices/RFIDReadWrite.h"
#include "script/JSExecute.h"

namespace {

constexpr int kTidBank = 2;

} // namespace

JSRfidReadWrite::JSRfidReadWrite() {
    RFIDReadWrite::getInstence()->setJsRfid(this);
}

bool JSRfidReadWrite::rfidRead(const QJSValue& tag, const QJSValue&) {
    // The sled answers its library's result code, 0 when nothing was sent.
    return RFIDReadWrite::getInstence()->readMemoryWithData(JSExecute::textOf(tag), kTidBank) != 0;
}

bool JSRfidReadWrite::rfidWrite(const QJSValue& data, const QJSValue& value) {
    return RFIDReadWrite::getInstence()->rfidWriteData(JSExecute::textOf(data), JSExecute::textOf(value)) !=
           0;
}

void JSRfidReadWrite::setOnReadTidListener(const QJSValue& name) {
    tidDataCallBackMethod = JSExecute::textOf(name);
}

void JSRfidReadWrite::setOnWriteEpcListener(const QJSValue& name) {
    epcWriteCallBackMethod = JSExecute::textOf(name);
}

void JSRfidReadWrite::setOnErrorRecivedListener(const QJSValue& name) {
    errorCallBackMethod = JSExecute::textOf(name);
}

void JSRfidReadWrite::jsReadTidCallBack(const QString& epc, const QString& tid) {
    // The member's address is passed instead of its text, so that the name is first read on the
    // main thread.
    callListener(&JSRfidReadWrite::tidDataCallBackMethod, {epc, tid});
}

void JSRfidReadWrite::jsWriteEpcCallBack(const QString& message) {
    callListener(&JSRfidReadWrite::epcWriteCallBackMethod, {message});
}

void JSRfidReadWrite::jsErrorCallBack(const QString& epc, const QString& errorMessage) {
    callListener(&JSRfidReadWrite::errorCallBackMethod, {epc, errorMessage});
}

// The listener names belong to the main thread, where the script sets them.
void JSRfidReadWrite::callListener(const QString JSRfidReadWrite::*listener, const QVariantList& arguments) {
    // The caller waits until the lambda has run, which keeps the captured references valid. It
    // must therefore hold no lock that the main thread needs.
    runOnMainAndWait([&] {
        const QString& name = this->*listener;
        if (!name.isEmpty())
            JSExecute::getInstence()->executeJSMethod(name, arguments);
    });
}
