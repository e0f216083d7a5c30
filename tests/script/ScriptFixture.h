/*
 * Gives script tests a running page controller and helpers that load script text, call its
 * functions and read back what it stored. SetUp puts a hint-recording controller in place of the
 * base fixture's, and the helpers reach the script through the shared JSExecute instance, so a
 * test has to load its text before it calls into it. Alerts are not recorded; they are looked up
 * among the window's widgets when asked for.
 */
#pragma once

#include "pagerunner/PageRunnerFixture.h"

#include "controls/AlertPanel.h"
#include "core/DataRoot.h"
#include "pagelink/HintEntity.h"
#include "pagelink/SettingEntity.h"
#include "script/JSExecute.h"
#include "script/TarvoJSPage.h"

#include <QDir>
#include <QFile>
#include <QJSValue>
#include <QPointer>

// A page controller that records the hints it would play.
class ScriptPageController : public QuietViewController {
public:
    void disptachHint(const std::shared_ptr<HintEntity>& hint) override { hints.append(hint); }
    QList<std::shared_ptr<HintEntity>> hints;
};

// A started page controller whose pages may name scripts written into Documents/Download.
class ScriptTest : public PageRunnerTest {
protected:
    void SetUp() override {
        PageRunnerTest::SetUp();
        // The base fixture's controller goes before its replacement is made. Afterwards both
        // pointers name one object, so scriptController must not be deleted separately.
        delete controller;
        scriptController = new ScriptPageController;
        controller = scriptController;
        controller->resize(375, 667);
        controller->loadViewIfNeeded();
        controller->show();
        holder()->dialogBOOL = false;
        // Only the script's alerts count; the first show may ask about changed settings.
        QCoreApplication::processEvents();
        // alerts() returns its own list, so deleting panels here does not disturb the loop.
        for (AlertPanel* alert : alerts())
            delete alert;
    }

    static JSExecute* holder() { return JSExecute::getInstence(); }

    static void writeScript(const QString& name, const QByteArray& text) {
        const QString folder = DataRoot::documentsFolder(QStringLiteral("Download"));
        QDir().mkpath(folder);
        QFile file(folder + QLatin1Char('/') + name);
        // A failed open leaves this helper only; the calling test is marked as failed but runs on.
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(text);
    }

    static std::shared_ptr<SettingEntity> scriptSetting(const QString& name) {
        auto entity = std::make_shared<SettingEntity>();
        entity->name = QStringLiteral("SCRIPTFILE");
        entity->value = name;
        return entity;
    }

    // Loads the text as the main page's script.
    static bool load(const QString& text) { return holder()->loadJSFileConten(text, false); }

    static std::optional<QJSValue> call(const QString& name, const QVariantList& arguments = {}) {
        return holder()->executeJSMethod(name, arguments);
    }

    // A missing page and a missing key both read as an empty string.
    static QString session(const QString& key) {
        TarvoJSPage* page = holder()->jsPage();
        return page ? page->sessionDic.value(key) : QString();
    }

    // The alerts showing over the controller's window, oldest first.
    QList<AlertPanel*> alerts() const {
        QList<AlertPanel*> shown;
        for (AlertPanel* alert : controller->window()->findChildren<AlertPanel*>())
            if (alert->isVisible())
                shown.append(alert);
        return shown;
    }
    // Title and message are joined by a bar: title "Error" with message "Full" gives "Error|Full".
    QStringList alertTexts() const {
        QStringList texts;
        for (AlertPanel* alert : alerts())
            texts.append(alert->title() + QLatin1Char('|') + alert->message());
        return texts;
    }

    ScriptPageController* scriptController = nullptr;
};
