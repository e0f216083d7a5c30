/*
 * Exercises the functions of the script's page object: finding controls, hints, toasts, dialogs,
 * focus, settings and the loading of further scripts. A page arrives with a script that writes a
 * 'loaded' session entry, and a test waits for it before calling more script functions by name.
 * Effects that appear only after the event loop has turned are awaited, not read at once. Script
 * files are also checked by the path their name resolves to and by the alert a failed load shows.
 */
#include "ScriptFixture.h"

#include "controls/Button.h"
#include "controls/Input.h"
#include "controls/UIToast.h"
#include "core/Tools.h"

#include <QApplication>

namespace {

class PageObject : public ScriptTest {
protected:
    // A page with buttons keyed K (id b1) and L (id b2), inputs qty (id 12) and lot (id i2), and
    // the script.
    void showPage(const QByteArray& script) {
        // The script must write a non-empty 'loaded' entry, or the wait below fails. It is saved
        // as page.js while the page asks for js/page.js, which works because only the last
        // component of the name counts.
        writeScript(QStringLiteral("page.js"), script);
        auto k = button(QStringLiteral("K"), 1, QStringLiteral("k-url"));
        k->keyVal = QStringLiteral("K");
        k->entityID = QStringLiteral("b1");
        auto l = button(QStringLiteral("L"), 1, QStringLiteral("l-url"));
        l->keyVal = QStringLiteral("L");
        l->entityID = QStringLiteral("b2");
        l->point_y = 9;
        auto qty = input(QStringLiteral("qty"));
        // An id made of digits can also be looked up with a number, as one test does with 12.
        qty->entityID = QStringLiteral("12");
        auto lot = input(QStringLiteral("lot"));
        lot->entityID = QStringLiteral("i2");
        lot->point_y = 5;
        arrive({header(), k, l, qty, lot, scriptSetting(QStringLiteral("js/page.js"))});
        ASSERT_TRUE(waitUntil([] { return !session(QStringLiteral("loaded")).isEmpty(); }));
    }

    // Index 0 is K and 1 is L; for the inputs below they are qty and lot.
    Button* pageButton(int index) const { return controller->controls().allButtons.value(index).data(); }
    Input* pageInput(int index) const {
        return qobject_cast<Input*>(controller->controls().allInputs.value(index).data());
    }
};

TEST_F(PageObject, FindsHandOutOneMirrorPerControlAndUndefinedForNoMatch) {
    // Comparing with === demands the same object, so lookups by key, by id and through the list
    // must share one mirror for a button. A call without an argument counts as no match.
    showPage("function onload() {"
             "  var k = page.findButtonByKey('K');"
             "  var all = page.findAllButtons();"
             "  var byNumber = page.findInputByID(12);"
             "  page.putSession('loaded', [k === page.findButtonByKey('K'), k === page.findButtonByID('b1'),"
             "    all.length, all[0] === k, all[1] === page.findButtonByKey('L'),"
             "    byNumber === page.findInputByParam('qty'), page.findInputByParam('lot') === "
             "page.findInputByID('i2'),"
             "    typeof page.findButtonByKey('Z'), typeof page.findInputByParam('none'),"
             "    typeof page.findButtonByID()].join());"
             "}");
    EXPECT_EQ(session(QStringLiteral("loaded")),
              QStringLiteral("true,true,2,true,true,true,true,undefined,undefined,undefined"));
}

TEST_F(PageObject, APageWithoutButtonsHasNoButtonArray) {
    // The entry is written by top-level code, without an onload. The answer is undefined and not
    // an empty array, so a script cannot read its length unchecked.
    writeScript(QStringLiteral("bare.js"), "page.putSession('loaded', typeof page.findAllButtons());");
    arrive({header(), text(QStringLiteral("only text")), scriptSetting(QStringLiteral("bare.js"))});
    ASSERT_TRUE(waitUntil([] { return !session(QStringLiteral("loaded")).isEmpty(); }));
    EXPECT_EQ(session(QStringLiteral("loaded")), QStringLiteral("undefined"));
}

TEST_F(PageObject, HintPlaysOnTheNextTurnAndAnswersZero) {
    showPage("function onload() { page.putSession('loaded', page.hint(2, 10, 1, 3)); }");
    EXPECT_EQ(session(QStringLiteral("loaded")), QStringLiteral("0"));
    // last() needs a list that is not empty, so the test must stop here if no hint arrives.
    ASSERT_TRUE(waitUntil([this] { return !scriptController->hints.isEmpty(); }));
    const HintEntity& hint = *scriptController->hints.last();
    EXPECT_EQ(QList<int>({hint.method, hint.time, hint.delay, hint.count}), QList<int>({2, 10, 1, 3}));
}

TEST_F(PageObject, TextMessagesShowForTheDurationInWholeSeconds) {
    showPage("function onload() { page.putSession('loaded', 'yes'); }"
             "function toast(tenths) { page.showTextMessage('note ' + tenths, tenths); }");
    // Scripts give tenths of a second and the toast counts whole ones: 35 becomes 3, with the rest
    // dropped, and 100 becomes 10. 5 and 0 hold no full second and give 2.
    for (const auto& [tenths, seconds] : QList<QPair<int, int>>{{5, 2}, {35, 3}, {0, 2}, {100, 10}}) {
        SCOPED_TRACE(tenths);
        // Each pass starts with the flag cleared, whatever the toast before it left behind.
        globe()->isUIToastShow = false;
        ASSERT_FALSE(call(QStringLiteral("toast"), {tenths})->isError());
        UIToast* toast = nullptr;
        // The number in the message ties the widget found to this pass, as a toast from an earlier
        // one may still exist.
        const QString message = QStringLiteral("note %1").arg(tenths);
        ASSERT_TRUE(waitUntil([&] {
            for (QWidget* widget : QApplication::allWidgets())
                if (auto* shown = qobject_cast<UIToast*>(widget); shown && shown->showMessage == message)
                    toast = shown;
            return toast && toast->isVisible();
        }));
        EXPECT_EQ(toast->showTime, seconds);
        toast->disappear();
    }
}

TEST_F(PageObject, ShowDialogPresentsAnOkAlert) {
    showPage("function onload() { page.showDialog('Title', 'Body'); page.putSession('loaded', 'yes'); }");
    ASSERT_TRUE(waitUntil([this] { return !alerts().isEmpty(); }));
    EXPECT_EQ(alertTexts(), QStringList{"Title|Body"});
    EXPECT_EQ(alerts().first()->actionTitles(), QStringList{"OK"});
}

TEST_F(PageObject, FocusIsReadAndMovedByEntityID) {
    showPage("function onload() { page.putSession('loaded', 'yes'); }"
             "function focusOn(id) { page.setFocus(id); return page.getFocus(); }"
             "function focused() { return page.getFocus(); }");
    // Drops any focus the arriving page may have set, so that the empty answer does not depend on
    // it.
    controller->focusView = nullptr;
    EXPECT_EQ(call(QStringLiteral("focused"))->toString(), QString());

    call(QStringLiteral("focusOn"), {QStringLiteral("b2")});
    // A button shows the focus as its selected state, while an input takes the keyboard focus,
    // hence the different checks.
    ASSERT_TRUE(waitUntil([this] { return pageButton(1)->isSelectedState(); }));
    EXPECT_EQ(call(QStringLiteral("focused"))->toString(), QStringLiteral("b2"));
    EXPECT_FALSE(pageInput(0)->hasFocus() || pageInput(1)->hasFocus());

    call(QStringLiteral("focusOn"), {QStringLiteral("i2")});
    // Must be checked straight after the call, since the next wait turns the event loop and the
    // flag is cleared there.
    EXPECT_TRUE(globe()->JSSetFocusBool) << "set until the run loop turns";
    ASSERT_TRUE(waitUntil([this] { return pageInput(1)->hasFocus(); }));
    EXPECT_FALSE(globe()->JSSetFocusBool);
}

TEST_F(PageObject, SetConfigAppliesTheSettingAndLoadsANamedScriptAfterTheCallingOne) {
    // Written before showPage, because the page's onload already asks for it.
    writeScript(QStringLiteral("next.js"),
                "page.putSession('order', page.getSession('order') + ',next loaded');");
    showPage("function onload() {"
             "  page.putSession('order', 'first');"
             "  page.setConfig('SCRIPTFILE', 'folder/next.js');"
             "  page.putSession('order', page.getSession('order') + ',first ended');"
             "  page.putSession('loaded', 'yes');"
             "}");
    // Had setConfig run the new script inside the call, 'next loaded' would come before 'first
    // ended' and this wait would time out.
    ASSERT_TRUE(
        waitUntil([] { return session(QStringLiteral("order")).endsWith(QStringLiteral("next loaded")); }));
    EXPECT_EQ(session(QStringLiteral("order")), QStringLiteral("first,first ended,next loaded"));
}

TEST_F(PageObject, ScriptFileNamesUseTheirLastComponentAndRefuseTheRest) {
    const QString download = DataRoot::documentsFolder(QStringLiteral("Download"));
    // Folders are dropped, so ../x.js still resolves inside Download. An empty path means the name
    // is refused: its last component is empty, one or two dots, or holds a NUL. The length 6 keeps
    // that NUL in the string, which would otherwise end after the a.
    const QList<QPair<QString, QString>> cases = {
        {"x.js", download + "/x.js"},
        {"dir/sub/x.js", download + "/x.js"},
        {"../x.js", download + "/x.js"},
        {"dir/..", QString()},
        {"dir/.", QString()},
        {"dir/", QString()},
        {QString::fromLatin1("a\0b.js", 6), QString()},
    };
    for (const auto& [name, path] : cases)
        EXPECT_EQ(ViewController::getJSFilePath(name), path) << name.toStdString();
}

TEST_F(PageObject, AMissingOrEmptyScriptShowsItsAlertAndThePageStaysUsable) {
    const QString notExist = Tools::getLocalizedString(QStringLiteral("js_file_notExist_title")) + "|" +
                             Tools::getLocalizedString(QStringLiteral("js_file_notExist_subTitle"));
    writeScript(QStringLiteral("empty.js"), QByteArray());
    const QList<QPair<QString, QString>> cases = {{"missing.js", notExist},
                                                  {"empty.js", "Load File Failed|Load JS File Failed"}};
    for (const auto& [name, alert] : cases) {
        SCOPED_TRACE(name.toStdString());
        // The wait below ends at any alert and the texts are compared as a whole list, so alerts
        // of the earlier pass have to go first.
        for (AlertPanel* shown : alerts())
            delete shown;
        auto send = button(QStringLiteral("Go"), 1, QStringLiteral("go"));
        arrive({header(), send, scriptSetting(name)});
        ASSERT_TRUE(waitUntil([this] { return !alerts().isEmpty(); }));
        EXPECT_EQ(alertTexts(), QStringList{alert});
        // The button shows that the page was built although its script failed to load.
        EXPECT_EQ(controller->controls().allButtons.size(), 1);
    }
}

} // namespace
