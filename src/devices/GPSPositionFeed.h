#pragma once

#include <QGeoPositionInfo>
#include <QGeoPositionInfoSource>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <optional>

class QCompass;

// The location manager: a position source and the compass, reporting each position and heading as
// it comes. A source that cannot be made or that fails gives one log line and no positions; a
// machine without a compass gives one log line and no headings.
class GPSPositionFeed {
public:
    using SourceFactory = std::function<std::unique_ptr<QGeoPositionInfoSource>()>;
    struct Handlers {
        std::function<void(const QGeoPositionInfo&)> position;
        std::function<void(qreal)> heading;
    };

    GPSPositionFeed(const SourceFactory& makeSource, Handlers handlers);
    ~GPSPositionFeed();
    GPSPositionFeed(const GPSPositionFeed&) = delete;
    GPSPositionFeed& operator=(const GPSPositionFeed&) = delete;

    void applyAccuracy(const QString& accuracySetting);
    void startUpdates();
    void startHeadingUpdates();
    void stopUpdates();

    // The system's own source (geoclue on Debian).
    static SourceFactory systemSource();
    // A recorded NMEA log replayed at the pace of its time stamps.
    static SourceFactory nmeaLog(const QString& path);

private:
    void sourceFailed(QGeoPositionInfoSource::Error error);

    Handlers handlers_;
    std::unique_ptr<QGeoPositionInfoSource> source_;
    std::unique_ptr<QCompass> compass_;
    bool compassMissing_ = false;
    bool failureLogged_ = false;
};
