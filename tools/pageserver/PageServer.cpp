/*
 * Collects the bytes of each loopback connection until a request message is complete, then looks
 * up and sends its answer. Control runs from accept through answer and sendAnswer to
 * writeInChunks; on the way a request is decrypted, parted from its uploads, decoded and logged.
 * The log file and the page source, which counts the turns of numbered fixtures, are shared by all
 * connections. Sending an answer ends with closing the connection from this side.
 */
#include "PageServer.h"

#include "FrameBuilder.h"
#include "ServerCrypto.h"
#include "ServerFrames.h"
#include "UploadRequest.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>
#include <QStringDecoder>
#include <QTcpSocket>
#include <QTextStream>
#include <QTimer>

#include <memory>

namespace {

constexpr int encryptedFlag = 0x01;
constexpr int compressedFlag = 0x08;
constexpr int maxSliceSize = 65535;
constexpr int uploadKind = 3;
// Upload records end with a picture kind in this protocol version.
constexpr int kindVersion = 17;

// The request's own "_cp" item names the code page of its bytes and of its escaped values.
QByteArray encodingOf(const QByteArray& request) {
    // Latin-1 maps each byte to one character, so the pattern can be matched before the real
    // encoding is known. "list.htm?_cp=936" gives GB18030; without a match toInt yields 0, which
    // takes the default, as an unlisted number does.
    const auto match =
        QRegularExpression(QStringLiteral("[?&]_cp=(\\d+)")).match(QString::fromLatin1(request));
    switch (match.captured(1).toInt()) {
    case 932:
        return "Shift_JIS";
    case 936:
        return "GB18030";
    case 950:
        return "Big5";
    default:
        return "UTF-8";
    }
}

QString decodeIn(const QByteArray& encoding, const QByteArray& bytes) {
    // Qt needs ICU for code pages such as Shift_JIS, so the decoder may be invalid in some builds;
    // the bytes are then read as UTF-8.
    QStringDecoder decoder(encoding.constData());
    return decoder.isValid() ? decoder.decode(bytes) : QString::fromUtf8(bytes);
}

QJsonObject keysOf(const QByteArray& request, const QByteArray& encoding) {
    QJsonObject keys;
    const qsizetype query = request.indexOf('?');
    if (query < 0)
        return keys;
    // Items are split before their escapes are undone, so an escaped %26 stays inside its value.
    // "a.htm?x=1&y" gives x as "1" and y as an empty string; a repeated key keeps its last value.
    for (const QByteArray& item : request.mid(query + 1).split('&')) {
        const qsizetype eq = item.indexOf('=');
        const QByteArray key = eq < 0 ? item : item.left(eq);
        const QByteArray value = eq < 0 ? QByteArray() : item.mid(eq + 1);
        keys.insert(QString::fromLatin1(key), decodeIn(encoding, QByteArray::fromPercentEncoding(value)));
    }
    return keys;
}

} // namespace

// The folder is read from options_, as the parameter has been moved from by then; this relies on
// options_ being declared before pages_.
PageServer::PageServer(PageServerOptions options, QObject* parent)
    : QObject(parent), options_(std::move(options)), pages_(options_.pagesFolder) {
    connect(&server_, &QTcpServer::newConnection, this, &PageServer::accept);
    if (!options_.logPath.isEmpty()) {
        log_.setFileName(options_.logPath);
        // A log that cannot be opened does not stop the server: writeLog checks isOpen and still
        // echoes to stderr.
        if (!log_.open(QIODevice::WriteOnly | QIODevice::Append | QIODevice::Text))
            qWarning("cannot open the request log %s", qPrintable(options_.logPath));
    }
}

bool PageServer::listen(quint16 port) {
    return server_.listen(QHostAddress::LocalHost, port);
}

void PageServer::accept() {
    // More than one connection may be pending when the slot runs, so the queue is emptied.
    while (QTcpSocket* socket = server_.nextPendingConnection()) {
        // The readyRead handler holds the collector, so partial frames survive between reads and
        // are freed with the socket.
        auto collector = std::make_shared<FrameCollector>();
        connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
        connect(socket, &QTcpSocket::readyRead, this, [this, socket, collector] {
            collector->append(socket->readAll());
            if (collector->isBroken()) {
                qWarning("malformed request frames; closing");
                socket->abort();
            } else if (collector->isComplete()) {
                answer(socket, collector->message());
            }
        });
    }
}

void PageServer::answer(QTcpSocket* socket, const ServerMessage& request) {
    QByteArray requestBytes = request.payload;
    if (request.flags & encryptedFlag) {
        const auto plain = ServerCrypto::decrypt(requestBytes, options_.aesKey);
        if (!plain) {
            qWarning("cannot decrypt a request");
            socket->abort();
            return;
        }
        requestBytes = *plain;
    }
    std::optional<UploadRequest> upload;
    if (request.kind == uploadKind) {
        // The text is cut from the upload records first, so that the log and the page lookup see
        // only the request itself.
        upload = UploadRequest::parse(requestBytes, request.version == kindVersion);
        if (!upload) {
            qWarning("an upload request without its request text");
            socket->abort();
            return;
        }
        requestBytes = upload->text;
    }
    // A trailing NUL would end up in the page name, and PageSource::answerFor turns such names
    // away.
    while (requestBytes.endsWith('\0'))
        requestBytes.chop(1);
    const QByteArray encoding = encodingOf(requestBytes);
    const QString text = decodeIn(encoding, requestBytes);
    logRequest(text, keysOf(requestBytes, encoding), request);
    if (upload)
        keepUploads(*upload, encoding);
    // The request is logged and its uploads are kept by now; the socket stays open until the
    // client closes it.
    if (options_.noAnswer)
        return;
    if (options_.answerDelayMs <= 0) {
        sendAnswer(socket, text, request.flags, request.requestId, request.kind);
        return;
    }
    // With the socket as context, the call is dropped if the socket is deleted during the wait.
    // The request's fields are copied because the reference need not outlive this function.
    QTimer::singleShot(options_.answerDelayMs, socket,
                       [this, socket, text, flags = request.flags, id = request.requestId,
                        kind = request.kind] { sendAnswer(socket, text, flags, id, kind); });
}

void PageServer::sendAnswer(QTcpSocket* socket, const QString& text, int requestFlags, int requestId,
                            int kind) {
    // An unknown page still gets a framed answer, built from no bytes.
    const PageSource::Fixture fixture = pages_.answerFor(text).value_or(PageSource::Fixture());
    if (fixture.asItStands) {
        writeInChunks(socket, fixture.bytes);
        return;
    }
    QByteArray payload = fixture.bytes;
    int flags = 0;
    // Compression comes before encryption, since encrypted bytes hardly shrink; the receiver
    // undoes the two in reverse.
    if (options_.compress) {
        payload = ServerCrypto::compress(payload);
        flags |= compressedFlag;
    }
    if (requestFlags & encryptedFlag) {
        payload = ServerCrypto::encrypt(payload, options_.aesKey).value_or(QByteArray());
        flags |= encryptedFlag;
    }
    QByteArray bytes = buildAnswer(payload, flags, maxSliceSize, requestId, kind);
    // Cut after framing, so the client sees frames that stop short: of 101 bytes, 50 are sent.
    if (options_.closeMidAnswer)
        bytes.truncate(bytes.size() / 2);
    writeInChunks(socket, bytes);
}

void PageServer::writeInChunks(QTcpSocket* socket, const QByteArray& bytes) {
    if (options_.chunkSize <= 0) {
        socket->write(bytes);
        // Qt closes the connection only after the pending bytes are written.
        socket->disconnectFromHost();
        return;
    }
    // Paced pieces keep apart on the wire, so the terminal really reads them one by one; a client
    // that gives up stops the pacing.
    socket->setSocketOption(QAbstractSocket::LowDelayOption, 1);
    auto* pace = new QTimer(socket);
    auto sent = std::make_shared<qsizetype>(0);
    // Closing takes a tick of its own: 10 bytes with a chunkSize of 4 go out as 4, 4 and 2, and
    // the fourth tick disconnects.
    connect(pace, &QTimer::timeout, socket, [this, socket, pace, bytes, sent] {
        if (*sent >= bytes.size() || socket->state() != QAbstractSocket::ConnectedState) {
            pace->stop();
            socket->disconnectFromHost();
            return;
        }
        socket->write(bytes.mid(*sent, options_.chunkSize));
        // Without the flush, Qt could hold a piece in its buffer and join it to the next.
        socket->flush();
        *sent += options_.chunkSize;
    });
    pace->start(options_.chunkPauseMs);
}

void PageServer::logRequest(const QString& text, const QJsonObject& keys, const ServerMessage& request) {
    const QJsonObject entry{
        {"page", PageSource::nameOf(text)}, {"flags", request.flags}, {"kind", request.kind},
        {"requestId", request.requestId},   {"request", text},        {"keys", keys}};
    writeLog(entry);
}

void PageServer::keepUploads(const UploadRequest& upload, const QByteArray& encoding) {
    if (!options_.uploadsFolder.isEmpty())
        QDir().mkpath(options_.uploadsFolder);
    for (qsizetype i = 0; i < upload.records.size(); ++i) {
        const UploadRequest::Record& record = upload.records[i];
        const QString name = decodeIn(encoding, record.name);
        QJsonObject entry{
            {"upload", int(i)},
            {"component", decodeIn(encoding, record.component)},
            {"name", name},
            {"length", int(record.data.size())},
            {"sha256",
             QString::fromLatin1(QCryptographicHash::hash(record.data, QCryptographicHash::Sha256).toHex())}};
        if (record.kind)
            entry.insert("kind", int(*record.kind));
        keepUpload(name, record.data);
        // Logged once kept: whoever reads the log finds the file whole.
        writeLog(entry);
    }
    if (upload.truncated)
        writeLog(QJsonObject{{"upload", "truncated"}});
}

void PageServer::keepUpload(const QString& name, const QByteArray& data) const {
    // Only the name's last part, so that no name leaves the folder.
    const QString kept = QFileInfo(name).fileName();
    // A name that ends in a slash has an empty last part, and ".." is itself a last part, so both
    // need this check.
    if (options_.uploadsFolder.isEmpty() || kept.isEmpty() || kept == QLatin1String(".."))
        return;
    QFile file(QDir(options_.uploadsFolder).filePath(kept));
    // WriteOnly empties an existing file, so a later upload of the same name replaces the earlier
    // one. The file is closed on return, before keepUploads logs it.
    if (!file.open(QIODevice::WriteOnly) || file.write(data) != data.size())
        qWarning("cannot keep the upload %s", qPrintable(kept));
}

void PageServer::writeLog(const QJsonObject& entry) {
    // Compact JSON escapes line breaks inside strings, so an entry always fills exactly one line.
    const QByteArray line = QJsonDocument(entry).toJson(QJsonDocument::Compact) + '\n';
    QTextStream(stderr) << line;
    if (log_.isOpen()) {
        log_.write(line);
        log_.flush();
    }
}
