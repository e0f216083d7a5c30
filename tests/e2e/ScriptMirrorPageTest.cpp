/*
 * Serves a form whose script changes its controls on load, then checks that both the screen and
 * the values sent follow the script. One test walks three pages: index is committed by a script
 * call and brings done, and a pick in done's combobox makes that page's script ask for picked. The
 * controller's control lists tell what stands on the screen, and the server's request log tells
 * what each step sent. Pages load and scripts run while the test polls, so each step first waits
 * for the state it needs.
 */
#include "PageStreamBuilder.h"
#include "ServedTerminal.h"

#include "controls/CheckBox.h"
#include "controls/Combobox.h"
#include "controls/ComboboxOptionTable.h"
#include "controls/ComboboxSimple1.h"
#include "controls/Input.h"
#include "controls/Text.h"
#include "core/DataRoot.h"
#include "core/Globe.h"
#include "pagelink/SettingEntity.h"
#include "pagelink/TextEntity.h"
#include "script/JSCombobox.h"
#include "script/JSExecute.h"

#include <QDir>
#include <QJsonArray>

#include <gtest/gtest.h>

namespace {

// The options travel in strText as key:text pairs. A combobox (type 6) takes them all in one
// entity, parted by semicolons; a radio group (4) or check box group (5) takes one entity for each
// option, tied together by the same param.
InputEntity optionInput(const QString& param, int type, const QString& options, int row) {
    InputEntity e = scanPageInput(param, row, 1, QString());
    e.type = type;
    e.strText = options;
    e.width = 10;
    return e;
}

// A label, two inputs, a combobox of three, a radio group of three, a check box group of two and
// the kind 2 button "OK", with the script.
QByteArray formPage() {
    XMLEntity header;
    header.bitmap = 1;
    TextEntity label;
    label.value = QStringLiteral("Label");
    label.entityID = QStringLiteral("t");
    label.point_x = 2;
    label.point_y = 1;
    label.size = 1;
    label.fgColor = QStringLiteral("FFFFFF");
    ButtonEntity ok = pageButton(QStringLiteral("OK"), 2, QStringLiteral("done"), 24);
    // The script finds the button by this key, not by its caption.
    ok.keyVal = QStringLiteral("OK");
    PageStreamBuilder page;
    page.header(header)
        .add(label)
        .add(scanPageInput(QStringLiteral("qty"), 3, 1, QString()))
        .add(scanPageInput(QStringLiteral("note"), 6, 1, QString()))
        .add(optionInput(QStringLiteral("c"), 6, QStringLiteral("1:A;2:B;3:C"), 9));
    // The row moves on before it is used: the radio options land on 14, 16 and 18, the check boxes
    // on 20 and 22, which leaves 24 for the button.
    int row = 12;
    for (const char* option : {"a:Alpha", "b:Beta", "c:Gamma"})
        page.add(optionInput(QStringLiteral("r"), 4, QString::fromLatin1(option), row += 2));
    for (const char* option : {"x:Ex", "y:Why"})
        page.add(optionInput(QStringLiteral("x"), 5, QString::fromLatin1(option), row += 2));
    return page.add(ok).add(scriptFile(QStringLiteral("form.js"))).data();
}

// A combobox whose item-selected listener asks for a page with the picked option's key.
QByteArray pickPage() {
    XMLEntity header;
    header.bitmap = 1;
    return PageStreamBuilder()
        .header(header)
        .add(optionInput(QStringLiteral("pick"), 6, QStringLiteral("1:One;2:Two;3:Three"), 3))
        .add(scriptFile(QStringLiteral("pick.js")))
        .data();
}

class ScriptMirrorPage : public ServedTerminal {
protected:
    void SetUp() override {
        write(QStringLiteral("index"), formPage());
        write(QStringLiteral("done"), pickPage());
        write(QStringLiteral("picked"), textPage(QStringLiteral("Picked")));
        // The options the script sets replace 1, 2 and 3 of the page, and the one with check 1
        // becomes the choice, so c shows Eight and sends 8. The radio option is picked by its key,
        // the check box by its position: option[1] is y.
        writeScript(
            "form.js",
            "function o(k, v, c) { var x = new Option(); x.key = k; x.value = v; x.check = c; return x; }"
            "function onload() {"
            "  var t = page.findTextByID('t'); t.text = 'Ready'; t.bgcolor = 0;"
            "  page.findInputByParam('qty').value = '12';"
            "  page.findInputByParam('note').visible = false;"
            "  page.findComboboxByParam('c').options = [o('7', 'Seven', 0), o('8', 'Eight', 1), o('9', "
            "'Nine', 0)];"
            "  page.findRadioButtonByParam('r').getOptionByKey('b').check = true;"
            "  var x = page.findCheckboxByParam('x'); x.option[1].check = true;"
            "}"
            "function send() { page.findButtonByKey('OK').request(); }");
        // The listener gets the picked option as its second argument. Picking key 2 asks for
        // picked?k=2, which the log holds as page picked with the key k.
        writeScript("pick.js",
                    "function onload() { page.findComboboxByParam('pick').setOnItemSelected('picked'); }"
                    "function picked(m, o) { page.requestUrl('picked?k=' + o.key, 1); }");
        startTerminal();
    }

    // Polls the log until the page was asked for. The loop runs to the end of the log, so the
    // latest matching request wins; the result is empty if none came in time.
    std::optional<QJsonObject> request(const QString& page) const {
        std::optional<QJsonObject> found;
        waitUntil([&] {
            for (const QJsonObject& logged : server.requests())
                if (logged["page"].toString() == page)
                    found = logged;
            return found.has_value();
        });
        return found;
    }

    static void savePicture(QWidget* window, const QString& name) {
        const QString folder = QCoreApplication::applicationDirPath() + QStringLiteral("/../artifacts");
        QDir().mkpath(folder);
        EXPECT_TRUE(window->grab().save(folder + QLatin1Char('/') + name));
    }
};

TEST_F(ScriptMirrorPage, AScriptFillsThePageAndItsCommitSendsTheScriptsValues) {
    CheckBox* why = nullptr;
    // Checking the box y is the last statement of onload, so the wait covers the changes before
    // it. The order of the conditions matters too: the combobox is only dereferenced once the
    // second check box exists and is selected.
    ASSERT_TRUE(waitUntil([&] {
        why = controller->controls().allCheckboxes.value(1).data();
        return why && why->isSelected() && !controller->controls().allCombobox.value(0)->text().isEmpty() &&
               controller->controls().allCombobox.value(0)->text() == QStringLiteral("Eight");
    }));
    const PageControls& page = controller->controls();
    EXPECT_EQ(page.allTexts.value(0)->text(), QStringLiteral("Ready"));
    EXPECT_EQ(page.allTexts.value(0)->backgroundColor(), QColor(Qt::black));
    // isHidden tells the input's own hidden flag, whatever the state of the window around it.
    EXPECT_TRUE(page.allInputs.value(1)->isHidden());
    savePicture(controller->window(), QStringLiteral("script-mirrors-form.png"));

    JSExecute::getInstence()->executeJSMethod(QStringLiteral("send"));
    const std::optional<QJsonObject> done = request(QStringLiteral("done"));
    ASSERT_TRUE(done.has_value());
    const QJsonObject keys = (*done)["keys"].toObject();
    EXPECT_EQ(keys["qty"].toString(), QStringLiteral("12"));
    EXPECT_EQ(keys["c"].toString(), QStringLiteral("8"));
    EXPECT_EQ(keys["r"].toString(), QStringLiteral("b"));
    EXPECT_EQ(keys["x"].toString(), QStringLiteral("y"));
    // A missing key and an empty value both read as an empty string here.
    EXPECT_EQ(keys["note"].toString(), QString());

    Combobox* pick = nullptr;
    // The first combobox may still be c of the form, hence the check of the param. The script's
    // side of the combobox must stand as well, or the pick would reach no listener.
    ASSERT_TRUE(waitUntil([&] {
        pick = controller->controls().allCombobox.value(0).data();
        return pick && pick->inputEntity->param == QStringLiteral("pick") && pick->jsComboBox &&
               !Globe::getInstall()->isCommit;
    }));
    pick->click();
    auto* list = controller->window()->findChild<ComboboxSimple1*>();
    ASSERT_NE(list, nullptr);
    // Rows count from 0, so row 1 is "2:Two" and its key 2 must arrive as k.
    emit list->table()->rowChosen(1);
    const std::optional<QJsonObject> picked = request(QStringLiteral("picked"));
    ASSERT_TRUE(picked.has_value());
    EXPECT_EQ((*picked)["keys"].toObject()["k"].toString(), QStringLiteral("2"));
}

} // namespace
