/*
 * Sends one GET and turns its end into a single Answer. Two handlers on the reply share the cutOff
 * flag: the progress handler sets it when the size passes the bound and aborts, and the finish
 * handler reads it to tell that abort from other network errors.
 */
#include "platform/MapRequest.h"

#include <QMetaEnum>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>

#include <memory>

namespace {

// Qt's error texts name the address, which may hold the operator's map key.
QString failure(const QNetworkReply& reply) {
    const QVariant status = reply.attribute(QNetworkRequest::HttpStatusCodeAttribute);
    // A server that answered gives its status, such as "HTTP status 404"; with no status the
    // error's enum name stands in, such as HostNotFoundError.
    if (status.isValid())
        return QStringLiteral("HTTP status %1").arg(status.toInt());
    return QString::fromLatin1(QMetaEnum::fromType<QNetworkReply::NetworkError>().valueToKey(reply.error()));
}

} // namespace

namespace MapRequest {

QByteArray userAgent() {
    return QByteArrayLiteral("Tarvo/" TARVO_VERSION);
}

void get(QNetworkAccessManager& network, const QUrl& url, qint64 bound, int timeoutMs, QObject* context,
         Done done) {
    QNetworkRequest request(url);
    request.setHeader(QNetworkRequest::UserAgentHeader, userAgent());
    request.setTransferTimeout(timeoutMs);
    QNetworkReply* reply = network.get(request);
    auto cutOff = std::make_shared<bool>(false);
    QObject::connect(reply, &QNetworkReply::downloadProgress, reply,
                     [reply, bound, cutOff](qint64 received, qint64 total) {
                         // Qt gives a total of -1 while the length is unknown, which passes, so
                         // the received count has to catch the excess then.
                         if (*cutOff || (received <= bound && total <= bound))
                             return;
                         *cutOff = true;
                         // The flag is set before this call, as abort() itself brings on the
                         // finished signal.
                         reply->abort();
                     });
    QObject::connect(reply, &QNetworkReply::finished, context,
                     [reply, bound, cutOff, done = std::move(done)] {
                         reply->deleteLater();
                         if (*cutOff)
                             done({{}, QStringLiteral("an answer of more than %1 bytes").arg(bound)});
                         else if (reply->error() != QNetworkReply::NoError)
                             done({{}, failure(*reply)});
                         else
                             done({reply->readAll(), {}});
                     });
}

} // namespace MapRequest
