#pragma once

#include <QString>

// The server link.
class TCPSocketClient {
public:
    static TCPSocketClient* getInstall();

    QString setGPSRequestUrl(const QString& gpsUrl, const QString& record);
    void sendDataToServer(const QString& url);

private:
    TCPSocketClient() = default;
};
