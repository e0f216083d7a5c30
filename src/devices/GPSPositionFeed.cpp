/*
 * Forwards positions from a Qt position source and azimuths from a compass to the two handlers
 * given at construction. The source is made once, in the constructor; if the factory yields none,
 * the later calls that concern it do nothing, so callers need no check. The compass is created at
 * the first request for headings and then kept. The static functions at the end build the
 * factories that choose between the system's source and a recorded log.
 */
#include "devices/GPSPositionFeed.h"

#include "core/Logging.h"
#include "devices/GPSRecord.h"

#include <QCompass>
#include <QFile>
#include <QNmeaPositionInfoSource>

// Members are built in declaration order, so handlers_ is filled before source_ exists; in
// destruction it outlives source_ and compass_, whose callbacks read it.
GPSPositionFeed::GPSPositionFeed(const SourceFactory& makeSource, Handlers handlers)
    : handlers_(std::move(handlers)), source_(makeSource ? makeSource() : nullptr) {
    if (!source_) {
        qCWarning(lcDevices) << "no position source; GPS records carry the last or zero position";
        return;
    }
    QObject::connect(source_.get(), &QGeoPositionInfoSource::positionUpdated, source_.get(),
                     [this](const QGeoPositionInfo& position) { handlers_.position(position); });
    QObject::connect(source_.get(), &QGeoPositionInfoSource::errorOccurred, source_.get(),
                     [this](QGeoPositionInfoSource::Error error) { sourceFailed(error); });
}

// Defined here because the header only forward-declares QCompass, and destroying its unique_ptr
// needs the full type.
GPSPositionFeed::~GPSPositionFeed() = default;

void GPSPositionFeed::applyAccuracy(const QString& accuracySetting) {
    if (source_)
        source_->setPreferredPositioningMethods(GPSRecord::methodsFor(accuracySetting));
}

void GPSPositionFeed::startUpdates() {
    if (source_)
        source_->startUpdates();
}

// A failed backend connection is remembered in compassMissing_, so later calls return at once and
// neither retry nor log again.
void GPSPositionFeed::startHeadingUpdates() {
    if (compassMissing_)
        return;
    if (!compass_) {
        compass_ = std::make_unique<QCompass>();
        if (!compass_->connectToBackend()) {
            qCInfo(lcDevices) << "no compass; the heading is not measured";
            compass_.reset();
            compassMissing_ = true;
            return;
        }
        QObject::connect(compass_.get(), &QCompass::readingChanged, compass_.get(), [this] {
            if (const QCompassReading* reading = compass_->reading())
                handlers_.heading(reading->azimuth());
        });
    }
    if (!compass_->isActive())
        compass_->start();
}

void GPSPositionFeed::stopUpdates() {
    if (source_)
        source_->stopUpdates();
    if (compass_)
        compass_->stop();
}

// A refused or failing source counts as refused permission: no positions come.
void GPSPositionFeed::sourceFailed(QGeoPositionInfoSource::Error error) {
    // Only the first error is logged, since a source may report many. The source is neither
    // stopped nor released here.
    if (failureLogged_)
        return;
    failureLogged_ = true;
    qCWarning(lcDevices) << "position source failed with error" << error
                         << "; GPS records carry the last or zero position";
}

GPSPositionFeed::SourceFactory GPSPositionFeed::systemSource() {
    return [] {
        return std::unique_ptr<QGeoPositionInfoSource>(QGeoPositionInfoSource::createDefaultSource(nullptr));
    };
}

GPSPositionFeed::SourceFactory GPSPositionFeed::nmeaLog(const QString& path) {
    return [path]() -> std::unique_ptr<QGeoPositionInfoSource> {
        auto source = std::make_unique<QNmeaPositionInfoSource>(QNmeaPositionInfoSource::SimulationMode);
        // The source is the file's parent, so the file lives as long as its reader and is also
        // freed on the early return.
        auto* log = new QFile(path, source.get());
        if (!log->open(QIODevice::ReadOnly)) {
            qCWarning(lcDevices) << "cannot read the NMEA log" << path << log->errorString();
            return nullptr;
        }
        source->setDevice(log);
        return source;
    };
}
