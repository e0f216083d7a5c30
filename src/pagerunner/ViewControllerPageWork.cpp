// ViewController: the work a built page starts (script, print),
// and the operations other parts of the terminal call on the page by name.
#include "pagerunner/ViewController.h"

#include "core/Globe.h"
#include "core/Logging.h"
#include "devices/Print.h"
#include "pagelink/TCPSocketClient.h"
#include "platform/ProgressOverlay.h"
#include "script/Setting.h"

void ViewController::doJSSettingmethod() {
    if (!controls_.jsSetting.isEmpty())
        Setting script(controls_.jsSetting.first());
    printAction();
}

void ViewController::printAction() {
    if (controls_.allPrint.isEmpty())
        return;
    const std::shared_ptr<Print> print = controls_.allPrint.first();
    dropWidget(progress);
    ProgressOverlay* overlay = ProgressOverlay::showHUDAddedTo(this, true);
    overlay->setLabelText(QStringLiteral("Printing"));
    progress = overlay;
    print->print();
}

void ViewController::printComplete(int result, const QString& url) {
    dropWidget(progress);
    qCInfo(lcPageRunner) << "print result" << result;
    socketClient->sendDataToServer(socketClient->setURL(Print::resultUrl(url, result)));
}
