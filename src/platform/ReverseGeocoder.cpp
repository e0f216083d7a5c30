#include "platform/ReverseGeocoder.h"

#include <QTimer>

namespace {

std::unique_ptr<ReverseGeocoder>& current() {
    static std::unique_ptr<ReverseGeocoder> geocoder = std::make_unique<ReverseGeocoder>();
    return geocoder;
}

} // namespace

void ReverseGeocoder::reverseGeocodeLocation(double latitude, double longitude, QObject* context,
                                             Answer answer) {
    const QString name = QStringLiteral("%1, %2").arg(latitude, 0, 'f', 5).arg(longitude, 0, 'f', 5);
    QTimer::singleShot(0, context, [answer = std::move(answer), name] {
        answer(Placemark{name, QString()});
    });
}

ReverseGeocoder& ReverseGeocoder::instance() {
    return *current();
}

void ReverseGeocoder::setInstance(std::unique_ptr<ReverseGeocoder> geocoder) {
    current() = geocoder ? std::move(geocoder) : std::make_unique<ReverseGeocoder>();
}
