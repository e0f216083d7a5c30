/*
 * Looks up the place at a position, from a geocoding server when an address template is set and
 * from the coordinates themselves otherwise. Either way the pending work hangs on the context
 * object and ends with it. A server's reply passes through placemarkFrom before the caller sees
 * it. Callers share one geocoder through instance, which setInstance can replace.
 */
#include "platform/ReverseGeocoder.h"

#include "core/Logging.h"
#include "platform/MapRequest.h"
#include "platform/MapServers.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QNetworkAccessManager>
#include <QTimer>
#include <QUrl>

namespace {

std::unique_ptr<ReverseGeocoder>& current() {
    static std::unique_ptr<ReverseGeocoder> geocoder = std::make_unique<ReverseGeocoder>();
    return geocoder;
}

QString degrees(double value) {
    // Fixed notation keeps exponents out of the address: 0.00001 becomes 0.0000100, not 1e-05.
    return QString::number(value, 'f', 7);
}

void nameByCoordinates(double latitude, double longitude, QObject* context, ReverseGeocoder::Answer answer) {
    const QString name = QStringLiteral("%1, %2").arg(latitude, 0, 'f', 5).arg(longitude, 0, 'f', 5);
    // The zero timer answers from the event loop, after the caller has returned, and Qt drops the
    // call if the context is destroyed first.
    QTimer::singleShot(0, context, [answer = std::move(answer), name] {
        answer(ReverseGeocoder::Placemark{name, QString()});
    });
}

// One look-up: its own network access, gone with the context or once answered.
void askServer(const QUrl& url, QObject* context, ReverseGeocoder::Answer answer) {
    auto* network = new QNetworkAccessManager(context);
    MapRequest::get(*network, url, ReverseGeocoder::answerBound, ReverseGeocoder::timeoutMs, network,
                    [network, answer = std::move(answer)](const MapRequest::Answer& reply) {
                        // Deleted later, not at once, since this callback still runs on its
                        // behalf.
                        network->deleteLater();
                        const auto place =
                            reply.ok() ? ReverseGeocoder::placemarkFrom(reply.body) : std::nullopt;
                        // Not by the address, which holds the position and may hold the operator's key.
                        if (!reply.ok())
                            qCWarning(lcPlatform) << "geocoding failed:" << reply.error;
                        else if (!place)
                            qCInfo(lcPlatform) << "geocoding found no place";
                        answer(place);
                    });
}

} // namespace

void ReverseGeocoder::reverseGeocodeLocation(double latitude, double longitude, QObject* context,
                                             Answer answer) {
    QString address = MapServers::current().geocoderTemplate;
    if (address.isEmpty()) {
        nameByCoordinates(latitude, longitude, context, std::move(answer));
        return;
    }
    address.replace(QLatin1String("{lat}"), degrees(latitude))
        .replace(QLatin1String("{lon}"), degrees(longitude));
    askServer(QUrl(address), context, std::move(answer));
}

std::optional<ReverseGeocoder::Placemark> ReverseGeocoder::placemarkFrom(const QByteArray& json) {
    const QJsonObject answer = QJsonDocument::fromJson(json).object();
    const QJsonValue name = answer.value(QLatin1String("name"));
    // Text that is not a JSON object parses to an empty object, so it ends here too. A missing
    // address or road gives an empty street instead.
    if (!name.isString())
        return std::nullopt;
    return Placemark{
        name.toString(),
        answer.value(QLatin1String("address")).toObject().value(QLatin1String("road")).toString()};
}

ReverseGeocoder& ReverseGeocoder::instance() {
    return *current();
}

void ReverseGeocoder::setInstance(std::unique_ptr<ReverseGeocoder> geocoder) {
    // A null pointer brings back the default geocoder. The replaced one is destroyed here, so a
    // reference taken earlier from instance() must not be used afterwards.
    current() = geocoder ? std::move(geocoder) : std::make_unique<ReverseGeocoder>();
}
