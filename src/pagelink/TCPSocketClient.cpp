/*
 * Turns a request text into numbered, optionally encrypted frames, and the chunks that come back
 * into one answer. requestUrlAppendRi readies the text and its number, write encodes it through
 * requestPayload and has stampFrame fill in each header, and readData1 collects chunks until
 * reception finishes or refuses the answer. Both directions share state: isFileUpload, set while
 * sending, also picks the time-out for reading, and an assembled answer switches later requests to
 * encryption through aes.
 */
#include "pagelink/TCPSocketClient.h"

#include "core/AES256.h"
#include "core/Globe.h"
#include "core/Logging.h"
#include "core/Tools.h"
#include "pagelink/FrameChannel.h"
#include "pagelink/FrameWriter.h"
#include "pagelink/PageRunnerLink.h"
#include "pagelink/RequestFlow.h"
#include "pagelink/RequestString.h"
#include "pagelink/ServerMessageCodes.h"

#include <QDateTime>
#include <QFile>

namespace {

constexpr int kClearFlags = 6;
constexpr int kEncryptedFlags = 5;
constexpr int kCounterWrap = 65536;
constexpr int kKindUpload = 3;
constexpr int kKindDownload = 2;
constexpr int kUploadNotAllowed = 2;

// Counting from 0, the values run from 1 to 65536 and start again at 1: 65535 gives 65536, 65536
// gives 1. Zero is not handed out, so a requestID of 0 marks a fresh start or a reset.
int advanced(int counter) {
    return counter % kCounterWrap + 1;
}

bool uploadAllowed() {
    const PageRunnerLink* link = PageRunnerLink::inCharge();
    const std::optional<int> upload = link ? link->uploadBtnUpload() : std::nullopt;
    return upload != kUploadNotAllowed;
}

} // namespace

TCPSocketClient* TCPSocketClient::getInstall() {
    return ProcessInstance<TCPSocketClient>::get();
}

QString TCPSocketClient::setURL(const QString& url) {
    return RequestString::pageRequest(url, requestID == 0, QDateTime::currentDateTime());
}

QString TCPSocketClient::setGPSRequestUrl(const QString& gpsUrl, const QString& record) {
    return RequestString::gpsRequest(gpsUrl, record, requestID == 0);
}

// Changes the caller's text and also returns it. To have the settings sent again, set requestID to
// 0 first, as requestUrlAppendRi does.
QString TCPSocketClient::appendDeviceConfig(QString& text) const {
    if (requestID == 0)
        text += RequestString::deviceConfig();
    return text;
}

QString TCPSocketClient::urlAppendDeviceName() const {
    return RequestString::urlAppendDeviceName();
}

QString TCPSocketClient::urlAppendDeviceSystem() const {
    return RequestString::urlAppendDeviceSystem();
}

QString TCPSocketClient::getSI() const {
    return RequestString::getSI();
}

QString TCPSocketClient::getUI() const {
    return RequestString::getUI();
}

QString TCPSocketClient::getGI() const {
    return RequestString::getGI();
}

QString TCPSocketClient::getCP() const {
    return RequestString::getCP();
}

QString TCPSocketClient::getCV() const {
    return RequestString::getCV();
}

// The first matching case wins, so a pending address change keeps its flags for a later call when
// the configuration changed as well. Each case sets requestID to 0 before appendDeviceConfig,
// which would add nothing otherwise. The number is taken last, so after a reset the text ends in
// &_ri=1. isConfigChanged is read here but not cleared.
QString TCPSocketClient::requestUrlAppendRi(const QString& text) {
    Globe* globe = Globe::getInstall();
    QString request = text;
    if (globe->isConfigChanged) {
        requestID = 0;
        appendDeviceConfig(request);
        aes = kClearFlags;
    } else if (globe->isFromSetting && globe->isSendFirstRequest) {
        requestID = 0;
        aes = kClearFlags;
        appendDeviceConfig(request);
        globe->isFromSetting = false;
    } else if (globe->isIpChanged || globe->isPortChanged) {
        requestID = 0;
        appendDeviceConfig(request);
        globe->isIpChanged = false;
        globe->isPortChanged = false;
    }
    return request + QStringLiteral("&_ri=") + QString::number(getRequestID(true));
}

QString TCPSocketClient::retryURLexitErrorCode(QString& text) const {
    text = RequestString::withoutErrorCodes(text);
    return text;
}

void TCPSocketClient::addUrlErrorCode(const QString& code) {
    Globe* globe = Globe::getInstall();
    globe->mLastUrl = RequestString::withoutErrorCodes(globe->mLastUrl) + QStringLiteral("&_ec=") + code;
}

QString TCPSocketClient::addMessageCloseErrorCode(const QString& url) const {
    return RequestString::withoutErrorCodes(url) + QStringLiteral("&_ec=") + errorCode;
}

int TCPSocketClient::getAutoID() {
    autoID = advanced(autoID);
    return autoID;
}

int TCPSocketClient::getRequestID(bool advance) {
    if (advance)
        requestID = advanced(requestID);
    return requestID;
}

// isFileUpload still stands from the last write when read asks, so the answer to an upload is
// awaited with the upload time-out too.
int TCPSocketClient::frameTimeout() const {
    Globe* globe = Globe::getInstall();
    return isFileUpload ? globe->fileuploadtimeout.load() : globe->timeout.load();
}

std::optional<QByteArray> TCPSocketClient::requestPayload(const QString& text) {
    const std::optional<QByteArray> bytes = RequestString::toBytes(text, getCP().toInt());
    if (!bytes) {
        qCWarning(lcPageLink) << "the request cannot be written in code page" << getCP();
        return std::nullopt;
    }
    QByteArray payload = *bytes;
    // The page's upload records go behind its commit alone: a GPS report, a stored record or a
    // download that goes while the page holds them carries none, and leaves the photo for the
    // commit.
    if (commitsPage(currentRequestPurpose_) && allFileUpload && !allFileUpload->isEmpty() &&
        uploadAllowed()) {
        isFileUpload = true;
        payload = Tools::covertToNSData(qint32(bytes->size())) + *bytes;
        for (const QByteArray& file : std::as_const(*allFileUpload))
            payload += file;
    }
    // The low bit of aes asks for encryption: 6 & 1 is 0 and the payload goes clear, 5 & 1 is 1
    // and it is encrypted, unless this is still the first request.
    if (!(aes & 1) || Globe::getInstall()->isFirstRequest)
        return payload;
    const QByteArray key = AES256::key();
    if (key.size() != 32 ||
        !AesSetKey(aeskey, reinterpret_cast<const unsigned char*>(key.constData()), 256)) {
        qCWarning(lcPageLink) << "the AES key is not 32 bytes long";
        return std::nullopt;
    }
    return AesEncryptData(aeskey, payload);
}

// Runs once for each frame: autoID moves on every time, the request number only when advance is
// set.
void TCPSocketClient::stampFrame(TCPPacketModel& packet, bool advance) {
    packet.RI = getRequestID(advance);
    packet.rId = getAutoID();
    // Must come before aes is copied into the packet, or the header would lack this file's encode
    // value.
    if (isDownload)
        fileEncodeAddAES();
    packet.aes = aes;
    if (isFileUpload)
        packet.reserveWork = kKindUpload;
    if (isDownload)
        packet.reserveWork = kKindDownload;
    RequestFlow::frameStamped(isDownload);
}

bool TCPSocketClient::write(const QString& text, bool advance) {
    // Cleared first because requestPayload only ever sets it, when records are attached; a
    // leftover true would give a plain request the upload kind and time-out.
    isFileUpload = false;
    if (!channel) {
        qCWarning(lcPageLink) << "no connection to write the request on";
        return false;
    }
    const std::optional<QByteArray> payload = requestPayload(text);
    if (!payload)
        return false;
    // Checked before any frame is stamped, so a request refused here uses up no autoID.
    if (!FrameWriter::frameTotal(payload->size(), defaultPacketSize)) {
        qCWarning(lcPageLink) << "request of" << payload->size() << "bytes is too long to frame";
        return false;
    }
    if (isFileUpload) {
        if (hooks.uploadStarted)
            hooks.uploadStarted(payload->size());
        fileUploadTotalSize = payload->size();
    }
    const auto frames = FrameWriter::frames(*payload, defaultPacketSize,
                                            [&](TCPPacketModel& packet) { stampFrame(packet, advance); });
    sendMsgTotalPackage = int(frames->size());
    for (const QByteArray& frame : *frames) {
        channel->writeData(frame, frameTimeout(), 0);
        Globe::getInstall()->serverByteStringVision = TCPPacketModel::protocolVersion;
    }
    const QString uploadFile = Globe::getInstall()->uploadFilePath;
    if (isFileUpload && !uploadFile.isEmpty() && QFile::exists(uploadFile))
        QFile::remove(uploadFile);
    return true;
}

void TCPSocketClient::fileEncodeAddAES() {
    const int encode = hooks.currentDownloadEncode ? hooks.currentDownloadEncode() : 0;
    // The low four bits stay and the file's encode takes the upper four: aes 5 with encode 3 gives
    // 53 (0x35), so the encryption bit is untouched.
    aes = (aes & 0x0F) | (encode & 0x0F) << 4;
}

void TCPSocketClient::read() {
    if (channel)
        channel->readData(frameTimeout(), 0);
}

bool TCPSocketClient::readData1(const QByteArray& chunk) {
    const std::optional<FrameAssembler::Answer> answer = readChunk(chunk);
    if (answer)
        answerRead(*answer);
    return answer.has_value();
}

std::optional<FrameAssembler::Answer> TCPSocketClient::readChunk(const QByteArray& chunk) {
    reception.append(chunk);
    // Only a chunk that may end a frame is worth cutting.
    const char lastByte = chunk.isEmpty() ? '\x7F' : chunk.back();
    const bool mayEndFrame = lastByte == '\x03' || lastByte == '\x00';
    // A refusal ends the answer whatever its last byte is; otherwise the chunks are joined only if
    // this one may end a frame. An empty chunk counts as 0x7F, which is no frame end.
    const bool finished = reception.refusal() || (mayEndFrame && parsePropertyPackage(reception.joined()));
    if (!finished) {
        read();
        return std::nullopt;
    }
    return answerComplete(lastByte);
}

FrameAssembler::Answer TCPSocketClient::answerComplete(char lastByte) {
    if (Globe::getInstall()->isPreviousDownloadFileRequest && hooks.downloadAnswerComplete)
        hooks.downloadAnswerComplete(lastByte);
    if (channel)
        channel->disconnect();
    return dealwithAllReceiveCompletePartPackages();
}

bool TCPSocketClient::parsePropertyPackage(const QByteArray& buffer) {
    return reception.cut(buffer, [this] {
        if (Globe::getInstall()->isPreviousDownloadFileRequest && hooks.downloadFramesComplete)
            hooks.downloadFramesComplete();
    });
}

FrameAssembler::Answer TCPSocketClient::dealwithAllReceiveCompletePartPackages() {
    FrameAssembler::Answer answer = reception.assemble(aeskey, AES256::key());
    // An answer that only failed to inflate counts here too. Setting aes to 5 also drops the
    // encode bits a download left in the upper half; the other outcomes leave both flags alone.
    if (answer.outcome == FrameAssembler::Outcome::Assembled ||
        answer.outcome == FrameAssembler::Outcome::InflateFailed) {
        aes = kEncryptedFlags;
        Globe::getInstall()->isFirstRequest = false;
    }
    return answer;
}

// A page stream starts with CR, LF and 0x01; whatever starts otherwise, an empty or shorter answer
// included, counts as a file.
bool TCPSocketClient::isFileDream(const QByteArray& answer) {
    return !answer.startsWith(QByteArrayLiteral("\r\n\x01"));
}

QStringList TCPSocketClient::messageValueSwitch(QByteArrayView message) {
    return ServerMessageCodes::messageValueSwitch(message, errorCode);
}
