/*
 * Sends one print entity's data to a printer over a socket and turns the answer, or the failure,
 * into a result code. A print opens a fresh socket, queues the write and the read, and returns;
 * didReadData or didDisconnect finishes it later from the socket's signals. Both close the socket
 * before reporting, so whoever gets the code can start the next print at once. The code is kept in
 * returnCode, which lets jsRequestUrl send it to the page controller after a script callback has
 * had it.
 */
#include "devices/Print.h"

#include "core/Globe.h"
#include "core/Logging.h"
#include "pagelink/PrintEntity.h"
#include "pagelink/RequestFlow.h"
#include "pagelink/TCPSocketClient.h"
#include "platform/AsyncSocket.h"

#include <algorithm>
#include <array>
#include <utility>

namespace {

struct PrintToken {
    QByteArrayView text;
    char byte;
};

// Upper-case only, as printers' data is written on the server.
constexpr std::array<PrintToken, 4> printTokens{{
    {"[ESC]", '\x1b'},
    {"[LF]", '\x0a'},
    {"[NUL]", '\x00'},
    {"[GS]", '\x1d'},
}};

constexpr int replyLength = 4;

// Stops at the first character that is not a digit: "91x0" gives 91, and text without leading
// digits gives 0. The limit keeps the value from overflowing: "1234567" stops at 123456.
int leadingDigits(QByteArrayView text) {
    int value = 0;
    for (const char c : text) {
        if (c < '0' || c > '9' || value > 100000)
            break;
        value = value * 10 + (c - '0');
    }
    return value;
}

} // namespace

Print::Print(QObject* pageController, std::shared_ptr<PrintEntity> entity)
    : controller(pageController), printEntity(std::move(entity)) {
    const PrintTarget target = parseHost(printEntity->target);
    host = target.host;
    port = target.port;
}

Print::~Print() {
    closeSocket();
}

// "printer" gives port 8000, "printer:9100" gives port 9100. With more than one colon the host
// comes back empty, which jsPrintWithType reports as connectionFailed.
PrintTarget Print::parseHost(const QString& target) {
    const QStringList parts = target.split(QLatin1Char(':'));
    if (parts.size() == 1)
        return {target, 8000};
    if (parts.size() == 2)
        return {parts[0], leadingDigits(parts[1].toUtf8())};
    return {};
}

QByteArray Print::convert(const QByteArray& value) {
    QByteArray data;
    data.reserve(value.size());
    // Steps over a whole token or a single byte: "A[LF]" is five bytes in and two out, 0x41 and
    // 0x0A. Text in brackets that is not in the table, such as "[lf]", is copied as it stands. The
    // result cannot outgrow the input, so the reserved size is enough.
    for (qsizetype i = 0; i < value.size();) {
        const QByteArrayView rest = QByteArrayView(value).sliced(i);
        const auto token = std::find_if(printTokens.begin(), printTokens.end(),
                                        [&](const PrintToken& t) { return rest.startsWith(t.text); });
        if (token != printTokens.end()) {
            data.append(token->byte);
            i += token->text.size();
        } else {
            data.append(value[i++]);
        }
    }
    return data;
}

int Print::replyCode(const QByteArray& reply) {
    // A reply of "OK07" gives 7, the leading zero being dropped.
    return leadingDigits(reply.mid(2, 2));
}

QString Print::resultUrl(const QString& url, int result) {
    // A URL that already has a query gets "&", so "page?a=1" with result 0 becomes
    // "page?a=1&_pr=0".
    const QLatin1Char separator(url.contains(QLatin1Char('?')) ? '&' : '?');
    return url + separator + QStringLiteral("_pr=") + QString::number(result);
}

int Print::print() {
    // Packs the two type numbers as high and low byte: main type 2 and second type 1 give 0x201,
    // the one type that is printed.
    return jsPrintWithType(printEntity->mainType * 256 + printEntity->secondType);
}

int Print::jsPrintWithType(int type) {
    RequestFlow::ended();
    if (type != networkPrintType) {
        report(notNetworkPrint);
        return 0;
    }
    closeSocket(); // a print still under way gives way to this one
    // Bytes left from an earlier reply would otherwise count towards the four bytes of this one.
    reply_.clear();
    socket_ = std::make_unique<AsyncSocket>();
    QObject::connect(socket_.get(), &AsyncSocket::didReadData, socket_.get(),
                     [this](const QByteArray& data, long) { didReadData(data); });
    QObject::connect(socket_.get(), &AsyncSocket::didDisconnect, socket_.get(),
                     [this](const SocketError& error) { didDisconnect(error); });
    if (host.isEmpty() || !socket_->connectToHost(host, port)) {
        qCInfo(lcDevices) << "no printer to connect to:" << printEntity->target;
        // Closed before the report, because the sink may start another print from within it.
        closeSocket();
        report(connectionFailed);
        return connectionFailed;
    }
    const QByteArray data = convert(printEntity->value);
    qCInfo(lcDevices) << "printing" << data.size() << "bytes to" << host << port;
    TCPSocketClient::showLoadingOverlay();
    const int timeout = Globe::getInstall()->timeout.load();
    // A write of nothing would never complete; the printer is only asked for its reply then.
    if (!data.isEmpty())
        socket_->writeData(data, timeout, 0);
    // Queued right away, without waiting for the write to finish; the answer arrives in
    // didReadData.
    socket_->readData(timeout, 0);
    return 0;
}

void Print::jsRequestUrl() {
    report(returnCode);
}

void Print::didReadData(const QByteArray& data) {
    reply_.append(data);
    // TCP may deliver the reply in pieces, so reading goes on until four bytes are there;
    // replyCode needs bytes 2 and 3.
    if (reply_.size() < replyLength) {
        socket_->readData(Globe::getInstall()->timeout.load(), 0);
        return;
    }
    closeSocket();
    returnCode = replyCode(reply_);
    qCInfo(lcDevices) << "printer answered with code" << returnCode;
    reportReply();
}

void Print::didDisconnect(const SocketError& error) {
    // Failures other than the two timeouts, such as the connection ending before a full reply,
    // count as connectionFailed.
    int code = connectionFailed;
    if (error.code == SocketError::readTimeout)
        code = readTimedOut;
    else if (error.code == SocketError::writeTimeout)
        code = writeTimedOut;
    qCInfo(lcDevices) << "print failed:" << error.text << code;
    closeSocket();
    report(code);
}

void Print::closeSocket() {
    if (!socket_)
        return;
    // Signals are cut first, so that closing on purpose does not come back through didDisconnect
    // and report a failure.
    QObject::disconnect(socket_.get(), nullptr, nullptr, nullptr);
    socket_->disconnect();
    // It may be in the middle of telling us something.
    socket_.release()->deleteLater();
}

void Print::reportReply() {
    // The callback serves one reply: the flag is cleared before the call, and a copy is called so
    // that the script may set a new jsPrnt meanwhile. Failures do not come this way; they go
    // straight to report.
    if (isJSPrint && jsPrnt) {
        isJSPrint = false;
        const auto callback = jsPrnt;
        callback(returnCode);
        return;
    }
    report(returnCode);
}

void Print::report(int code) {
    returnCode = code;
    // The page that printed may be gone; the server still learns the code.
    auto* sink = dynamic_cast<PrintResultSink*>(controller.data());
    if (!sink)
        sink = controllerInCharge<PrintResultSink>();
    if (!sink) {
        qCWarning(lcDevices) << "no page controller takes the print result" << code;
        return;
    }
    // A copy of the URL stays valid even if the sink lets go of the entity during the call.
    const QString url = printEntity->url;
    sink->printComplete(code, url);
}
