#pragma once

#include "LogCapture.h"
#include "pagerunner/PageAccessFixture.h"

#include "controls/BaseNavigationController.h"
#include "controls/NavigationBar.h"
#include "core/RWFile.h"
#include "settings/SettingGestureRecognizer.h"
#include "settings/SettingMainController.h"

#include <QTest>

#include <algorithm>
#include <initializer_list>
#include <utility>

// The page controller at the root of a shown navigation stack, as the application has it.
class SettingsTest : public PageAccessTest {
protected:
    void SetUp() override {
        PageAccessTest::SetUp();
        navigation = new BaseNavigationController(controller);
        navigation->resize(375, 667);
        navigation->show();
        // As the application has it: toasts go on the main window, and typing on the active one.
        // On xcb without a window manager nothing activates the window by itself.
        globe()->window = QPointer<QWidget>(navigation);
        navigation->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(navigation));
        QCoreApplication::processEvents();
    }
    void TearDown() override {
        PageAccessTest::TearDown();
        delete navigation;
    }

    QWidget* top() const { return navigation->topViewController(); }
    SettingMainController* mainScreen() const { return qobject_cast<SettingMainController*>(top()); }
    SettingGestureRecognizer* gesture() const { return controller->findChild<SettingGestureRecognizer*>(); }

    // Back to the page, with the popped screens gone.
    void popToPage() {
        navigation->popToViewController(0, false);
        QCoreApplication::processEvents();
    }

    // The server link's settings in config.plist, and more keys, read by the page controller.
    void seedServerSettings(std::initializer_list<std::pair<const char*, const char*>> more = {}) {
        const std::pair<const char*, const char*> server[] = {{"TarvoServer_ip", "10.0.0.1"},
                                                              {"TarvoServer_port", "9100"},
                                                              {"htgroup", "1"},
                                                              {"upload_timeout_default", "18"},
                                                              {"setting_fileupload_timeout", "100"},
                                                              {"content_code", "UTF-8"}};
        const auto write = [](const std::pair<const char*, const char*>& setting) {
            RWFile::getInstance()->writePropertiesToFile(QString::fromLatin1(setting.first),
                                                         QString::fromLatin1(setting.second));
        };
        std::for_each(std::begin(server), std::end(server), write);
        std::for_each(more.begin(), more.end(), write);
        controller->reReadServerSettings();
    }

    BaseNavigationController* navigation = nullptr;
};
