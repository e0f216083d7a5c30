#pragma once

#include "core/ProcessInstance.h"
#include "devices/GPSPositionFeed.h"
#include "devices/GPSStoredSender.h"

#include <QString>

#include <memory>

class QTimer;

// GPS tracking: positions become texts in Globe and GPS records; a send timer sends the latest
// record over the server link when it is free and otherwise stores it in Documents/GPS/gps.data,
// whose records the stored-record sender sends one by one, oldest first. Main thread only, except
// sendGPSDataFromFileUtilFileEmpty.
class GPSModel {
public:
    static GPSModel* getInstall();

    // Where positions come from; the system's source unless set (before updates start).
    void usePositionSource(GPSPositionFeed::SourceFactory makeSource);

    // Settles the GPS report just answered (Globe.isGPSEffict set for a page) or failed.
    void gpsDataOperation();
    // The timers that take positions and send them, and location updates.
    void startUpdateGpsTimer();
    void startSendGpsTimer();
    void stopGPS();
    // Sends the records of Documents/GPS/gps.data one by one until the file is empty. Any thread.
    void sendGPSDataFromFileUtilFileEmpty();

    // The send tick: the current position sent now or stored. Leaving the settings calls it too.
    void sendGps();
    // The running update timer, or nothing.
    QTimer* updateTimer() const;

    // The script GPS object.
    QString jsGetGpsLatiude() const;
    QString jsGetGpsLongitude() const;
    QString jsGetGpsBearing() const;
    float jsGetGpsSpeed() const;
    bool jsGetGpsStatus() const;
    void jsSetGpsAccuracy(int choice);
    void jsSetGpsMinTime(int seconds);
    int jsStartGps();
    void jsStopGps();

private:
    friend class ProcessInstance<GPSModel>;
    GPSModel();
    ~GPSModel();

    void updateGPSInfo();
    void updateGPSinMainThread();
    void sendAutoGPSJob();
    void sendGPSJob();
    void setGPSAccuracyValue();
    void locationUpdated(const QGeoPositionInfo& position);
    void headingUpdated(qreal azimuth);
    std::unique_ptr<QTimer> repeatingTimer(int seconds, void (GPSModel::*tick)());

    GPSPositionFeed::SourceFactory makeSource_;
    std::unique_ptr<GPSPositionFeed> localManger;
    std::unique_ptr<QTimer> updateTimer_;
    std::unique_ptr<QTimer> sendTimer;
    GPSStoredSender storedSender_;
    bool isCompleteGetGPSInfo = true;
    bool isSendNormal = false;
    bool isSendInFile = false;
    // The record of the direct send in flight, stored when it fails.
    QString directRecord_;
};
