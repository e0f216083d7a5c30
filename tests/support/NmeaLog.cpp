/*
 * Turns fixes into RMC sentences and writes such lines to a file. Each sentence is put together
 * without its frame first, because the checksum covers only what stands between '$' and '*'.
 */
#include "NmeaLog.h"

#include <QFile>

#include <cmath>

namespace {

// Degrees as NMEA writes them: whole degrees and decimal minutes, then the hemisphere.
QByteArray angle(double degrees, int degreeDigits, char positive, char negative) {
    // The sign goes into the letter alone: -122.25 with three degree digits gives 122 and 15.0
    // minutes, so "12215.0000,W". Padding the minutes to seven characters keeps the degrees at a
    // fixed place.
    const double magnitude = std::fabs(degrees);
    const int whole = int(magnitude);
    const double minutes = (magnitude - whole) * 60.0;
    const QByteArray text = QByteArray::number(whole).rightJustified(degreeDigits, '0') +
                            QByteArray::number(minutes, 'f', 4).rightJustified(7, '0');
    return text + ',' + (degrees < 0 ? negative : positive);
}

// The checksum is the XOR of all body bytes, as two upper-case hex digits.
QByteArray withChecksum(const QByteArray& body) {
    quint8 sum = 0;
    for (const char c : body)
        sum ^= quint8(c);
    return '$' + body + '*' + QByteArray::number(sum, 16).rightJustified(2, '0').toUpper() + "\r\n";
}

} // namespace

namespace NmeaLog {

QByteArray rmc(const NmeaFix& fix) {
    const QDateTime utc = fix.utc.toUTC();
    // Nine characters keep hundredths of a second: "123519.257" becomes "123519.25", cut and not
    // rounded.
    const QByteArray body = "GPRMC," + utc.time().toString(QStringLiteral("HHmmss.zzz")).left(9).toLatin1() +
                            ",A," + angle(fix.latitude, 2, 'N', 'S') + ',' +
                            angle(fix.longitude, 3, 'E', 'W') + ',' + QByteArray::number(fix.knots, 'f', 3) +
                            ',' + QByteArray::number(fix.course, 'f', 1) + ',' +
                            utc.date().toString(QStringLiteral("ddMMyy")).toLatin1() + ",,,A";
    return withChecksum(body);
}

bool write(const QString& path, const QList<QByteArray>& lines) {
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    // The lines must bring their own line ends, as those of rmc() do.
    for (const QByteArray& line : lines)
        file.write(line);
    return true;
}

QList<QByteArray> standingFixes(const NmeaFix& first, int count) {
    QList<QByteArray> lines;
    NmeaFix fix = first;
    for (int i = 0; i < count; ++i) {
        lines << rmc(fix);
        fix.utc = fix.utc.addSecs(1);
    }
    return lines;
}

} // namespace NmeaLog
