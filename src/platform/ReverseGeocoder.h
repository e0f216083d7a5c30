#pragma once

#include <QByteArray>
#include <QObject>
#include <QString>

#include <functional>
#include <memory>
#include <optional>

// Names the place at a position. With a geocoding server set (MapServers), it asks that server,
// whose answer is JSON with a "name" and an "address" object whose "road" is the street; an
// error, a time-out or an answer without a name finds nothing. With none set, the place is named
// by its coordinates and the street is empty. Tests put in geocoders of their own.
class ReverseGeocoder {
public:
    struct Placemark {
        QString name;
        QString street;
    };
    // Nothing for a failed look-up.
    using Answer = std::function<void(const std::optional<Placemark>&)>;

    virtual ~ReverseGeocoder() = default;

    // Answers later, on the main thread, unless the context has gone by then.
    virtual void reverseGeocodeLocation(double latitude, double longitude, QObject* context, Answer answer);

    // The place a server's answer names; nothing for an answer that is not a JSON object with a
    // text "name".
    static std::optional<Placemark> placemarkFrom(const QByteArray& json);

    static constexpr qint64 answerBound = 256 * 1024;
    static constexpr int timeoutMs = 5000;

    static ReverseGeocoder& instance();
    // Nothing puts the system's geocoder back.
    static void setInstance(std::unique_ptr<ReverseGeocoder> geocoder);
};
