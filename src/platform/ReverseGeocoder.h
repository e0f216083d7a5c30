#pragma once

#include <QObject>
#include <QString>

#include <functional>
#include <memory>
#include <optional>

// Names the place at a position. No place-name data exists offline, so the system's geocoder
// names a place by its coordinates and leaves the street empty. Tests put in geocoders of their
// own that fail or answer.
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

    static ReverseGeocoder& instance();
    // Nothing puts the system's geocoder back.
    static void setInstance(std::unique_ptr<ReverseGeocoder> geocoder);
};
