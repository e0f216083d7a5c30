#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QList>
#include <QString>

// One fix of a recorded NMEA log.
struct NmeaFix {
    QDateTime utc;
    double latitude = 0;
    double longitude = 0;
    double knots = 0;
    double course = 0;
};

// NMEA 0183 sentences as a receiver writes them, each with its checksum and CR LF.
namespace NmeaLog {
// "$GPRMC,...*hh" for the fix: time, status A, position, speed over ground, course, date.
QByteArray rmc(const NmeaFix& fix);
// The fixes' sentences, one per line, written to the file; false when it cannot be written.
bool write(const QString& path, const QList<QByteArray>& lines);
// A fix each second from the start, all at the one position.
QList<QByteArray> standingFixes(const NmeaFix& first, int count);
} // namespace NmeaLog
