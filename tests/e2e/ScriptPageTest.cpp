/*
 * Runs page scripts in a served terminal and checks what they request, what they keep between
 * pages and what is left working after they fail. The first fixture chains index, second, third
 * and fourth: a script's request, a click listener and a button's own URL each cause one step, and
 * the request log shows which of them acted. The second fixture starts a script job that never
 * ends and sends mouse and key events through the window, so that an alert on top can take them.
 * Both wait for the script's side of a control before using it, since a press or key before that
 * would miss the listener.
 */
#include "PageStreamBuilder.h"
#include "ServedTerminal.h"

#include "controls/AlertPanel.h"
#include "controls/Button.h"
#include "controls/Input.h"
#include "controls/InputControl.h"
#include "core/DataRoot.h"
#include "core/Globe.h"
#include "core/Tools.h"
#include "pagelink/SettingEntity.h"
#include "script/JSExecute.h"
#include "script/TarvoJSPage.h"

#include <QDir>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

namespace {

// The key K is what scripts look the button up by. The URL does two jobs: a press without a
// listener asks for it, and pageKey tells by it which page stands.
ButtonEntity keyedButton(const QString& url) {
    ButtonEntity k;
    k.type = 1;
    k.value = QStringLiteral("K");
    k.keyVal = QStringLiteral("K");
    k.url = url;
    k.point_x = 2;
    k.point_y = 8;
    k.size = 1;
    k.width = 10;
    return k;
}

// A page with the input qty, the button K asking for its own URL, and the script.
QByteArray scriptPage(const QString& script, const QString& buttonUrl) {
    XMLEntity header;
    header.bitmap = 1;
    return PageStreamBuilder()
        .header(header)
        .add(scanPageInput(QStringLiteral("qty"), 3, 2, QString()))
        .add(keyedButton(buttonUrl))
        .add(scriptFile(QStringLiteral("scripts/") + script))
        .data();
}

class ScriptPage : public ServedTerminal {
protected:
    void SetUp() override {
        write(QStringLiteral("index"), scriptPage(QStringLiteral("flow.js"), QStringLiteral("index-own")));
        write(QStringLiteral("second"),
              scriptPage(QStringLiteral("second.js"), QStringLiteral("second-own")));
        write(QStringLiteral("third"), scriptPage(QStringLiteral("third.js"), QStringLiteral("fourth")));
        write(QStringLiteral("fourth"), textPage(QStringLiteral("Fourth")));
        // Two requests in one onload: the test expects second to be asked for and never not at
        // all. The session value next is stored here for the script of the page that follows.
        writeScript("flow.js", "function onload() {"
                               "  page.findInputByParam('qty').value = '12';"
                               "  page.putSession('next', 'third');"
                               "  page.findButtonByKey('K').setOnClickListener('pressed');"
                               "  page.requestUrl('second', 2);"
                               "  page.requestUrl('never', 1);"
                               "}");
        // The name of the next page comes from the session that flow.js filled, so K leads to
        // third only if the value outlived the change of page.
        writeScript("second.js",
                    "function onload() { page.findButtonByKey('K').setOnClickListener('pressed'); }"
                    "function pressed(button) { page.requestUrl(page.getSession('next'), 1); }");
        // The call of the undefined function throws at the top level, outside onload, which is
        // declared by then and is still expected to run.
        writeScript("third.js", "function onload() { page.putSession('third', 'onload ran'); }"
                                "undefinedFunction();");
        startTerminal();
    }

    // Keeps the order of the log, so a position in this list is also the position in
    // server.requests().
    QStringList requestedPages() const {
        QStringList pages;
        for (const QJsonObject& request : server.requests())
            pages.append(request["page"].toString());
        return pages;
    }

    bool requested(const QString& page) const {
        return waitUntil([&] { return requestedPages().contains(page); });
    }

    // K of the page whose K asks for the URL, once that page stands and no request is running.
    Button* pageKey(const QString& url) const {
        Button* key = nullptr;
        waitUntil([&] {
            key = controller->controls().allButtons.value(0).data();
            return key && key->buttonEntity->url == url && !Globe::getInstall()->isCommit;
        });
        // After a timeout key may still point to the button of another page, so the URL is checked
        // once more and such a button is not handed out.
        return key && key->buttonEntity->url == url ? key : nullptr;
    }
};

TEST_F(ScriptPage, ScriptsRequestPagesListenToButtonsAndSurviveTheirOwnErrors) {
    ASSERT_TRUE(requested(QStringLiteral("second")));
    const QJsonObject second = server.requests().at(requestedPages().indexOf(QStringLiteral("second")));
    EXPECT_EQ(second["keys"].toObject()["qty"].toString(), QStringLiteral("12"));

    Button* key = pageKey(QStringLiteral("second-own"));
    ASSERT_TRUE(key);
    // Clicked before the listener is set, K would ask for its own URL, second-own.
    ASSERT_TRUE(waitUntil([&] { return !key->jsButton.isNull(); }));
    key->click();
    ASSERT_TRUE(requested(QStringLiteral("third")));
    EXPECT_FALSE(requestedPages().contains(QStringLiteral("second-own")));

    ASSERT_TRUE(waitUntil([&] { return controller->window()->findChild<AlertPanel*>() != nullptr; }));
    const AlertPanel* alert = controller->window()->findChild<AlertPanel*>();
    EXPECT_EQ(alert->title(), Tools::getLocalizedString(QStringLiteral("js_file_loadFailed_title")));
    EXPECT_TRUE(alert->message().contains(QStringLiteral("undefinedFunction")))
        << alert->message().toStdString();
    // The value that onload stored proves that it ran in spite of the error the alert reports.
    EXPECT_EQ(JSExecute::getInstence()->jsPage()->sessionDic.value(QStringLiteral("third")),
              QStringLiteral("onload ran"));

    // K of third has no listener and so asks for its own URL. click() acts on the button directly,
    // so the alert that still stands is not in its way.
    Button* fourth = pageKey(QStringLiteral("fourth"));
    ASSERT_TRUE(fourth);
    fourth->click();
    ASSERT_TRUE(requested(QStringLiteral("fourth")));
    // Checked last, after three further pages were asked for, so that a delayed request would be
    // in the log by now.
    EXPECT_FALSE(requestedPages().contains(QStringLiteral("never")));
}

// A page of two inputs, a and b, and the button K that sends the page. The script starts a job
// that never ends once a has taken its sixth character.
class ScriptJobPage : public ServedTerminal {
protected:
    void SetUp() override {
        XMLEntity header;
        header.bitmap = 1;
        ButtonEntity send = keyedButton(QStringLiteral("sent"));
        // Type 2 makes K send the page with its inputs.
        send.type = 2;
        write(QStringLiteral("index"), PageStreamBuilder()
                                           .header(header)
                                           .add(scanPageInput(QStringLiteral("a"), 3, 0, QString()))
                                           .add(scanPageInput(QStringLiteral("b"), 5, 0, QString()))
                                           .add(send)
                                           .add(scriptFile(QStringLiteral("job.js")))
                                           .data());
        // Each edit of a counts once, and comparing with == starts a single job, at the sixth
        // edit.
        writeScript("job.js", "var edits = 0;"
                              "function onload() { page.findInputByParam('a').setOnEditListener('edited'); }"
                              "function edited() { if (++edits == 6) new JSThread().execute('spin2'); }"
                              "function spin2() { for (;;) {} }");
        startTerminal();
        // A low limit, so that the endless job is stopped soon and the test need not wait for the
        // usual one.
        JSExecute::getInstence()->setCallTimeLimit(300);
        ASSERT_TRUE(waitUntil([this] {
            return controller->allInputs().size() == 2 && !InputControl::of(input(0))->jsInput.isNull();
        }));
    }

    Input* input(int index) const { return qobject_cast<Input*>(controller->allInputs().value(index)); }

    // A press where the operator sees the widget, through the window as the screen gives it.
    void tap(QWidget* widget) const {
        // The click goes to the window at the widget's place on the screen, not to the widget
        // itself, so Qt hands it to whatever lies on top there. Sent straight to the widget, it
        // would pass by the alert.
        QWindow* window = controller->window()->windowHandle();
        QTest::mouseClick(window, Qt::LeftButton, {},
                          window->mapFromGlobal(widget->mapToGlobal(widget->rect().center())));
    }

    QList<QJsonObject> requestsFor(const QString& page) const { return server.requestsFor(page); }

    void type(const QString& text) const {
        // The keys go to the window, which passes them to what has the focus. Only Latin-1
        // characters can be typed: toLatin1 gives 0 for others.
        for (const QChar c : text)
            QTest::keyClick(controller->window()->windowHandle(), c.toLatin1());
    }
};

// The job freezes the page until it is stopped, and its error alert then takes the presses made
// meanwhile: the keys typed with them go nowhere, not into the input a that kept the focus; the
// server gets what the operator typed into a.
TEST_F(ScriptJobPage, KeysTypedWhileAStoppedScriptJobsAlertShowsGoNowhere) {
    tap(input(0));
    // Six characters, so the last one starts the job.
    type(QStringLiteral("typedA"));
    ASSERT_TRUE(waitUntil([&] { return controller->window()->findChild<AlertPanel*>() != nullptr; }));
    const AlertPanel* alert = controller->window()->findChild<AlertPanel*>();
    EXPECT_EQ(alert->title(), Tools::getLocalizedString(QStringLiteral("js_method_executeFailed_title")));

    ASSERT_EQ(input(0)->text(), QStringLiteral("typedA"));
    Button* send = controller->controls().allButtons.value(0).data();
    // All of these are aimed at controls that the alert covers: neither input may change and no
    // request may start.
    tap(input(1));
    type(QStringLiteral("typedB"));
    tap(send);
    EXPECT_EQ(input(0)->text(), QStringLiteral("typedA"));
    EXPECT_EQ(input(1)->text(), QString());
    EXPECT_TRUE(alert->isVisible());
    EXPECT_FALSE(Globe::getInstall()->isCommit);

    // The alert's button closes it; the same tap on K then gets through.
    tap(alert->findChild<QPushButton*>());
    tap(send);
    ASSERT_TRUE(waitUntil([&] { return !requestsFor(QStringLiteral("sent")).isEmpty(); }));
    const QList<QJsonObject> sent = requestsFor(QStringLiteral("sent"));
    // Exactly one request: the tap on K made under the alert was not kept and acted on later.
    ASSERT_EQ(sent.size(), 1);
    EXPECT_EQ(sent[0]["keys"].toObject()["a"].toString(), QStringLiteral("typedA"));
    EXPECT_EQ(sent[0]["keys"].toObject()["b"].toString(), QString());
}

} // namespace
