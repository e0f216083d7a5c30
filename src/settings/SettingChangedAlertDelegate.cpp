#include "settings/SettingChangedAlertDelegate.h"

#include "core/Globe.h"
#include "pagelink/TCPSocketClient.h"

void SettingChangedAlertDelegate::clickedButton() {
    Globe* globe = Globe::getInstall();
    globe->isConfigChanged = true;
    TCPSocketClient* link = TCPSocketClient::getInstall();
    link->notifyAddressAndPortIsChanged(globe->ip, globe->port);
    link->sendDataToServer();
}
