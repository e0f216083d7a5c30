#pragma once

#include <QByteArrayView>
#include <QString>
#include <QStringList>

// The server link.
class TCPSocketClient {
public:
    static TCPSocketClient* getInstall();

    QString setGPSRequestUrl(const QString& gpsUrl, const QString& record);
    void sendDataToServer(const QString& url);

    // The text to show and the message code of a server message, or an empty list.
    QStringList messageValueSwitch(QByteArrayView message);

    // The code of the last server message that had one.
    QString errorCode;

private:
    TCPSocketClient() = default;
};
