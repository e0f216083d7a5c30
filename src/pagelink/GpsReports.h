#pragma once

#include "core/Seam.h"

// The GPS model (devices/) as the server link settles its reports and starts the stored ones.
class GpsReports {
public:
    virtual ~GpsReports() = default;
    // Settles the GPS report just answered (Globe.isGPSEffict set for a page) or failed.
    virtual void gpsDataOperation() = 0;
    // Sends the records of Documents/GPS/gps.data one by one until the file is empty. Any thread.
    virtual void sendGPSDataFromFileUtilFileEmpty() = 0;
};

namespace gpsReports {

inline void gpsDataOperation() {
    if (GpsReports* reports = Seam<GpsReports>::get())
        reports->gpsDataOperation();
}

inline void sendGPSDataFromFileUtilFileEmpty() {
    if (GpsReports* reports = Seam<GpsReports>::get())
        reports->sendGPSDataFromFileUtilFileEmpty();
}

} // namespace gpsReports
