#pragma once

class QTimer;

// GPS tracking. So far only the settling of an answered or failed GPS report exists, which the
// page link calls; the report sending that leaves something to settle comes with the GPS service.
class GPSModel {
public:
    static GPSModel* getInstall();

    void gpsDataOperation();
    // The timers that take positions and send stored ones, and location updates.
    void startUpdateGpsTimer();
    void startSendGpsTimer();
    void stopGPS();
    // Sends the records of Documents/GPS/gps.data one by one until the file is empty. Any thread.
    void sendGPSDataFromFileUtilFileEmpty();

    // Leaving the settings: one position sent at once, and the running update timer (or nothing).
    void sendGps();
    QTimer* updateTimer() const;

private:
    GPSModel() = default;
};
