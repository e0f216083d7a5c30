#include "pagelink/TCPSocketClient.h"

#include "core/Logging.h"
#include "pagelink/ServerMessageCodes.h"

TCPSocketClient* TCPSocketClient::getInstall() {
    static TCPSocketClient* client = new TCPSocketClient(); // kept until the process ends
    return client;
}

QString TCPSocketClient::setGPSRequestUrl(const QString& gpsUrl, const QString& record) {
    return gpsUrl + QStringLiteral("?") + record;
}

void TCPSocketClient::sendDataToServer(const QString& url) {
    qCInfo(lcPageLink) << "no server link yet; dropped" << url;
}

QStringList TCPSocketClient::messageValueSwitch(QByteArrayView message) {
    return ServerMessageCodes::messageValueSwitch(message, errorCode);
}
