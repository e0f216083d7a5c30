#pragma once

#include <QByteArray>
#include <QString>

#include <functional>

class QNetworkAccessManager;
class QObject;
class QUrl;

// A GET of the map page to one of its servers. The request names the terminal and its version, as
// tile and geocoding servers' usage rules ask; an answer beyond the bound is cut off.
namespace MapRequest {

// The body of a successful answer; otherwise an empty body and what went wrong.
struct Answer {
    QByteArray body;
    QString error;
    bool ok() const { return error.isEmpty(); }
};
using Done = std::function<void(const Answer&)>;

// Answers once, unless the context has gone first. A transfer time-out of 0 waits as long as the
// connection lives.
void get(QNetworkAccessManager& network, const QUrl& url, qint64 bound, int timeoutMs, QObject* context,
         Done done);

QByteArray userAgent();

} // namespace MapRequest
