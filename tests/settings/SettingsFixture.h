#pragma once

#include "LogCapture.h"
#include "pagerunner/PageAccessFixture.h"

#include "controls/BaseNavigationController.h"
#include "controls/NavigationBar.h"
#include "settings/SettingGestureRecognizer.h"
#include "settings/SettingMainController.h"

#include <QTest>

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

    BaseNavigationController* navigation = nullptr;
};
