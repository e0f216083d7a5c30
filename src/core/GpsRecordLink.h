#pragma once

#include <QString>

// The server link as RWFile hands it the stored GPS records to send; the link lives in pagelink/.
class GpsRecordLink {
public:
    virtual ~GpsRecordLink() = default;
    // The request that reports the record, handed in to the request flow as a GPS report.
    virtual QString handInGpsRecord(const QString& gpsUrl, const QString& record) = 0;
    virtual void sendDataToServer(const QString& request) = 0;
};
