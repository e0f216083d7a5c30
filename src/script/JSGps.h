#pragma once

#include <QJSValue>
#include <QObject>
#include <QString>

// The script constructor Gps and page.getGpsManager(): the GPS service, seen from a script.
class JSGps : public QObject {
    Q_OBJECT
public:
    // The argument is not used.
    Q_INVOKABLE explicit JSGps(const QJSValue& ignored = QJSValue());

    Q_INVOKABLE QString getBearing() const;
    Q_INVOKABLE QString getLatiude() const;
    Q_INVOKABLE QString getLongitude() const;
    Q_INVOKABLE float getSpeed() const;
    Q_INVOKABLE bool getStatus() const;
    Q_INVOKABLE void setAccuracy(const QJSValue& choice = QJSValue());
    Q_INVOKABLE void setMinTime(const QJSValue& seconds = QJSValue());
    Q_INVOKABLE int start();
    Q_INVOKABLE void stop();
};
