#pragma once

#include <QDateTime>
#include <QGeoPositionInfo>
#include <QGeoPositionInfoSource>
#include <QString>

#include <optional>

// The texts of one position, as Globe keeps them and a GPS record carries them.
struct GPSTexts {
    QString lat;
    QString lng;
    QString speed;
    QString course;
    QString acc;
};

// Pure helpers for positions, records and the GPS settings that scripts change.
namespace GPSRecord {

// The texts of a position; speed and course that are missing or negative read as 0.
GPSTexts textsOf(const QGeoPositionInfo& position, const QString& accuracySetting);
// A compass heading in degrees, as it replaces the course text.
QString headingText(qreal azimuth);
// One record: "T:lat,T:lng,speed,course,accuracy" with T the local time "yyyyMMddHHmmss".
QString record(const GPSTexts& texts, const QDateTime& at);
QString recordWithoutPosition(const QDateTime& at);
// The positioning methods an accuracy setting asks for.
QGeoPositionInfoSource::PositioningMethods methodsFor(const QString& accuracySetting);
// The update interval a script asks for, in seconds, kept within 10 s and an hour.
int clampedUpdateSeconds(int seconds);
// The accuracy setting of a script's choice (1 or 2); nothing for any other choice.
std::optional<QString> accuracyForChoice(int choice);

} // namespace GPSRecord
