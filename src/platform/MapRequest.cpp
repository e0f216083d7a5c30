#include "platform/MapRequest.h"

#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>

#include <memory>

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
                         if (*cutOff || (received <= bound && total <= bound))
                             return;
                         *cutOff = true;
                         reply->abort();
                     });
    QObject::connect(reply, &QNetworkReply::finished, context,
                     [reply, bound, cutOff, done = std::move(done)] {
                         reply->deleteLater();
                         if (*cutOff)
                             done({{}, QStringLiteral("an answer of more than %1 bytes").arg(bound)});
                         else if (reply->error() != QNetworkReply::NoError)
                             done({{}, reply->errorString()});
                         else
                             done({reply->readAll(), {}});
                     });
}

} // namespace MapRequest
