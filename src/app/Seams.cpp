/*
 * Connects interfaces that lower-level code calls to the classes that do the work. The adapters
 * written here hold no state: each call looks up its singleton or static function at that moment,
 * so installing them does not create those singletons. installSeams makes one object per interface
 * and hands its address to the matching Seam, which has to happen before code calls through that
 * seam.
 */
#include "app/Seams.h"

#include "app/AppDelegate.h"
#include "controls/CacheScreens.h"
#include "controls/ErrorDialog.h"
#include "controls/TransferProgressAlert.h"
#include "core/ErrorAlerts.h"
#include "core/Globe.h"
#include "core/GpsRecordLink.h"
#include "core/Seam.h"
#include "devices/FocusedInputReading.h"
#include "devices/GPSModel.h"
#include "pagelink/GpsReports.h"
#include "pagelink/LinkScreens.h"
#include "pagelink/ProgressAlert.h"
#include "pagelink/RequestFlow.h"
#include "pagelink/TCPSocketClient.h"
#include "pagerunner/SettingsLink.h"
#include "pagerunner/ViewController.h"
#include "script/AppLink.h"
#include "settings/PageSettingsLink.h"

namespace {

class ErrorDialogAlerts final : public ErrorAlerts {
public:
    void show(const QString& title, const QString& message, int kind, AlertCaller caller,
              QWidget* host) override {
        ErrorDialog::show(title, message, kind, caller, host);
    }
};

class ServerGpsRecordLink final : public GpsRecordLink {
public:
    QString handInGpsRecord(const QString& gpsUrl, const QString& record) override {
        // RequestFlow is told only once the socket client has given back the request. The text
        // goes to the caller, as sendDataToServer is a separate call that takes it.
        const QString request = TCPSocketClient::getInstall()->setGPSRequestUrl(gpsUrl, record);
        RequestFlow::gpsReportHandedIn();
        return request;
    }
    void sendDataToServer(const QString& request) override {
        TCPSocketClient::getInstall()->sendDataToServer(request);
    }
};

// The delegate's static configuration works before one is made; its window only while it runs.
class AppDelegateLink final : public AppLink {
public:
    bool readServerSettings() override { return AppDelegate::readServerSettings(); }
    void setAllowAcrolls(bool allow) override {
        // With no delegate the setting is dropped, not kept for one made later.
        if (AppDelegate* delegate = AppDelegate::instance())
            delegate->setAllowAcrolls(allow);
    }
};

class GpsModelReports final : public GpsReports {
public:
    void gpsDataOperation() override { GPSModel::getInstall()->gpsDataOperation(); }
    void sendGPSDataFromFileUtilFileEmpty() override {
        GPSModel::getInstall()->sendGPSDataFromFileUtilFileEmpty();
    }
};

class PageControllerReading final : public FocusedInputReading {
public:
    void startReadingForFocusedInput() override {
        const Globe* globe = Globe::getInstall();
        // The cast gives null both for no controller and for one of another class, so a scan
        // starts only with a ViewController in charge and a current input.
        auto* controller = qobject_cast<ViewController*>(globe->viewController.get().data());
        if (controller && globe->currentInput.get())
            controller->UF2200StartScan();
    }
};

} // namespace

void installSeams() {
    // Function-local statics last until the program ends, so the addresses installed below stay
    // good after the return, and a second call installs the same objects.
    static ErrorDialogAlerts errorAlerts;
    static ServerGpsRecordLink gpsRecordLink;
    static AppDelegateLink appLink;
    static GpsModelReports gpsReports;
    static CacheScreens cacheScreens;
    static TransferProgressAlerts progressAlerts;
    static PageControllerReading focusedInputReading;
    static PageSettingsLink settingsLink;
    Seam<ErrorAlerts>::install(&errorAlerts);
    Seam<GpsRecordLink>::install(&gpsRecordLink);
    Seam<AppLink>::install(&appLink);
    Seam<GpsReports>::install(&gpsReports);
    // The template argument names the interface, not the class: CacheScreens answers for
    // LinkScreens.
    Seam<LinkScreens>::install(&cacheScreens);
    Seam<ProgressAlerts>::install(&progressAlerts);
    Seam<FocusedInputReading>::install(&focusedInputReading);
    Seam<SettingsLink>::install(&settingsLink);
}
