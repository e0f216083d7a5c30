#pragma once

#include "pagerunner/PageAccessFixture.h"

#include "controls/BaseNavigationController.h"
#include "controls/NavigationBar.h"
#include "settings/SettingGestureRecognizer.h"
#include "settings/SettingMainController.h"

#include <QLoggingCategory>

// The page controller at the root of a shown navigation stack, as the application has it.
class SettingsTest : public PageAccessTest {
protected:
    void SetUp() override {
        PageAccessTest::SetUp();
        navigation = new BaseNavigationController(controller);
        navigation->resize(375, 667);
        navigation->show();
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

// The log lines of one category while it lives.
class LogCapture {
public:
    explicit LogCapture(const char* category) {
        category_ = category;
        lines().clear();
        previous_ = qInstallMessageHandler(&LogCapture::handle);
    }
    ~LogCapture() { qInstallMessageHandler(previous_); }

    static QStringList& lines() {
        static QStringList captured;
        return captured;
    }
    int count(const QString& part) const {
        return int(std::count_if(lines().begin(), lines().end(),
                                 [&](const QString& line) { return line.contains(part); }));
    }

private:
    static void handle(QtMsgType, const QMessageLogContext& context, const QString& message) {
        if (context.category && QLatin1String(context.category) == QLatin1String(category_))
            lines().append(message);
    }
    static inline const char* category_ = nullptr;
    QtMessageHandler previous_ = nullptr;
};
