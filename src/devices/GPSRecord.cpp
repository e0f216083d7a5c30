/*
 * Converts positions, headings and GPS settings to and from the texts that records and settings
 * use. A position becomes a set of texts through textsOf, and record later joins such a set with a
 * time stamp. The functions keep no state, so the result depends on the arguments and, for stamps,
 * on the local time zone.
 */
#include "devices/GPSRecord.h"

#include <algorithm>

namespace {

constexpr int minUpdateSeconds = 10;
constexpr int maxUpdateSeconds = 3600;

// Pads with zeros to at least 17 characters with 13 decimals: 31.5 gives "031.5000000000000".
QString degreesText(double degrees) {
    return QString::asprintf("%017.13f", degrees);
}

// A missing attribute counts as invalid, and an invalid value as 0.
float attributeOrZero(const QGeoPositionInfo& position, QGeoPositionInfo::Attribute attribute) {
    if (!position.hasAttribute(attribute))
        return 0.0f;
    // The argument order matters: with 0 first, std::max also turns NaN into 0, because the
    // comparison with NaN is false.
    return std::max(0.0f, float(position.attribute(attribute)));
}

QString orDefault(const QString& text, const QString& fallback) {
    return text.isEmpty() ? fallback : text;
}

QString stamp(const QDateTime& at) {
    return at.toLocalTime().toString(QStringLiteral("yyyyMMddHHmmss"));
}

} // namespace

namespace GPSRecord {

GPSTexts textsOf(const QGeoPositionInfo& position, const QString& accuracySetting) {
    // Qt reports ground speed in metres per second; 10 m/s becomes 36 km/h and the text "036.00".
    const float speedKmh = attributeOrZero(position, QGeoPositionInfo::GroundSpeed) * 3600.0f / 1000.0f;
    const float course = attributeOrZero(position, QGeoPositionInfo::Direction);
    return {degreesText(position.coordinate().latitude()), degreesText(position.coordinate().longitude()),
            QString::asprintf("%06.2f", double(speedKmh)), QString::asprintf("%06.2f", double(course)),
            orDefault(accuracySetting, QStringLiteral("0.00"))};
}

QString headingText(qreal azimuth) {
    // Unlike the course text, this has no padding: 87.5 gives "87.5", not "087.50".
    return QString::asprintf("%g", double(azimuth));
}

// Empty texts get defaults, so the record keeps its five fields; with all texts empty it equals
// recordWithoutPosition for the same time.
QString record(const GPSTexts& texts, const QDateTime& at) {
    const QString time = stamp(at);
    const QString zero = QStringLiteral("0");
    const QString zeroes = QStringLiteral("0.00");
    return QStringLiteral("%1:%2,%1:%3,%4,%5,%6")
        .arg(time, orDefault(texts.lat, zero), orDefault(texts.lng, zero), orDefault(texts.speed, zeroes),
             orDefault(texts.course, zeroes), orDefault(texts.acc, zeroes));
}

QString recordWithoutPosition(const QDateTime& at) {
    return QStringLiteral("%1:0,%1:0,0.00,0.00,0.00").arg(stamp(at));
}

// The match is on the exact text; any other setting, also an empty one, asks for satellites alone.
QGeoPositionInfoSource::PositioningMethods methodsFor(const QString& accuracySetting) {
    if (accuracySetting == QLatin1String("1000") || accuracySetting == QLatin1String("3000"))
        return QGeoPositionInfoSource::AllPositioningMethods;
    return QGeoPositionInfoSource::SatellitePositioningMethods;
}

int clampedUpdateSeconds(int seconds) {
    // For example, 5 becomes 10 and 7200 becomes 3600.
    return std::clamp(seconds, minUpdateSeconds, maxUpdateSeconds);
}

std::optional<QString> accuracyForChoice(int choice) {
    if (choice == 1)
        return QStringLiteral("10");
    if (choice == 2)
        return QStringLiteral("100");
    return std::nullopt;
}

} // namespace GPSRecord
