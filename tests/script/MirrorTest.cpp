/*
 * Checks the script objects that stand for a page's button and input, called mirrors here, in both
 * directions. Scripts read and write controls through them, while the tests call the controller
 * and its InputScriptHooks as the controls would and look at what the listeners did. Scripts
 * mostly report back through session entries, which the tests read afterwards. The remaining tests
 * cover a script replaced from within its own listener, a page without an onScan function and a
 * mirror whose control is gone.
 */
#include "ScriptFixture.h"

#include "controls/Button.h"
#include "controls/Input.h"
#include "core/Tools.h"
#include "script/JSButton.h"
#include "script/JSInput.h"

namespace {

class Mirror : public ScriptTest {
protected:
    // A page with the button K, the input qty and the script, loaded once the page is built.
    void showPage(const QByteArray& script) {
        writeScript(QStringLiteral("mirror.js"), script);
        auto k = button(QStringLiteral("K"), 1, QStringLiteral("k-url"));
        k->keyVal = QStringLiteral("K");
        k->point_y = 9;
        auto qty = input(QStringLiteral("qty"));
        qty->entityID = QStringLiteral("q");
        arrive({header(), k, qty, scriptSetting(QStringLiteral("mirror.js"))});
        // A script passed to showPage must set the session entry 'loaded', at the top level or in
        // onload, or this wait fails.
        ASSERT_TRUE(waitUntil([] { return !session(QStringLiteral("loaded")).isEmpty(); }));
    }

    // Without a button value(0) gives an empty pointer, so this returns null rather than reading
    // past the list.
    Button* pageButton() const { return controller->controls().allButtons.value(0).data(); }
    Input* qty() const { return qobject_cast<Input*>(controller->controls().allInputs.value(0).data()); }
    InputScriptHooks& hooks() const { return *controller->scriptHooks; }
};

TEST_F(Mirror, InputValuesAreReadAndWrittenAsTheScriptSeesThem) {
    // The script assigns the number 12, which must reach both the field and its entity as the text
    // "12".
    showPage("var qty;"
             "function onload() { qty = page.findInputByParam('qty'); qty.value = 12; "
             "page.putSession('loaded', 'y'); }"
             "function read() { return qty.value + '|' + qty.text; }"
             "function clear() { qty.text = ''; }");
    EXPECT_EQ(qty()->text(), QStringLiteral("12"));
    EXPECT_EQ(qty()->inputEntity->strText, QStringLiteral("12"));
    // The text is changed from outside the script, so the next read shows that the mirror asks the
    // control each time and keeps no copy.
    qty()->setText(QStringLiteral("typed"));
    EXPECT_EQ(call(QStringLiteral("read"))->toString(), QStringLiteral("typed|typed"));
    // An empty string is a value like any other here and must not be taken for "nothing given".
    call(QStringLiteral("clear"));
    EXPECT_EQ(qty()->text(), QString()) << "clearing a typed value clears the field";
}

TEST_F(Mirror, ValidateEnableSwitchesTheEndOfEditingCheck) {
    showPage("var qty;"
             "function onload() { qty = page.findInputByParam('qty'); page.putSession('loaded', 'y'); }"
             "function enable(v) { qty.setAttrValidateEnable(v); }");
    EXPECT_TRUE(hooks().inputValidate(qty())) << "on when made";
    // Only 1, "1" and true switch the check on; 2 switches it off, so this is not JavaScript's
    // usual truth test. The expected results alternate, so each call has to change the state and
    // none can pass by doing nothing.
    const QList<QPair<QVariant, bool>> cases = {
        {0, false}, {1, true}, {2, false}, {QStringLiteral("1"), true}, {QVariant(), false}, {true, true}};
    for (const auto& [argument, validates] : cases) {
        // An invalid QVariant stands for a call without an argument, where the script passes on
        // undefined.
        call(QStringLiteral("enable"), argument.isValid() ? QVariantList{argument} : QVariantList{});
        EXPECT_EQ(hooks().inputValidate(qty()), validates) << argument.toString().toStdString();
    }
}

TEST_F(Mirror, AClickListenerTakesThePressInsteadOfTheRequest) {
    showPage("function onload() { page.findButtonByKey('K').setOnClickListener('clicked'); "
             "page.putSession('loaded', 'y'); }"
             "function clicked(b) { page.putSession('click', String(b === page.findButtonByKey('K'))); }");
    // The listener compares its argument with a new lookup by ===, so both must give the same
    // mirror object.
    controller->buttonClickAction(pageButton());
    EXPECT_EQ(session(QStringLiteral("click")), QStringLiteral("true"));
    EXPECT_FALSE(globe()->isCommit) << "no request went out";
}

TEST_F(Mirror, AListenerThatLoadsAnotherScriptReturnsBeforeItsEngineGoes) {
    writeScript(QStringLiteral("other.js"), "page.putSession('other', 'loaded');");
    showPage("function onload() { page.findButtonByKey('K').setOnClickListener('clicked'); "
             "page.putSession('loaded', 'y'); }"
             "function clicked(b) { page.setConfig('SCRIPTFILE', 'other.js'); return b; }");
    // The listener asks for another script while its own engine is still running it. The change
    // has to wait until the listener has returned, which is why the entry is still empty right
    // after the press.
    controller->buttonClickAction(pageButton());
    EXPECT_EQ(session(QStringLiteral("other")), QString()) << "not while the listener runs";
    ASSERT_TRUE(waitUntil([] { return session(QStringLiteral("other")) == QStringLiteral("loaded"); }));
    EXPECT_TRUE(alerts().isEmpty());
}

TEST_F(Mirror, InputListenersReceiveTheMirrorAndTheirValues) {
    showPage("var qty;"
             "function onload() {"
             "  qty = page.findInputByParam('qty');"
             "  qty.setOnEditListener('editing'); qty.setOnEditFinishedListener('finished');"
             "  qty.setOnFocusChangeListener('focus'); page.putSession('loaded', 'y');"
             "}"
             "function log(line) { page.putSession('log', (page.getSession('log') || '') + line + ';'); }"
             "function editing(m, piece) { log('edit ' + (m === qty) + ' ' + piece); }"
             "function finished(m) { log('finished ' + (m === qty)); }"
             "function focus(m, on) { log('focus ' + (m === qty) + ' ' + on); }");
    // The listener returns nothing, and that counts as consent: editing goes on unless a listener
    // objects.
    EXPECT_TRUE(hooks().inputEditing(qty(), QStringLiteral("7")));
    hooks().inputFocusChanged(qty(), true);
    hooks().inputEditFinished(qty());
    // A scan-icon tap swallows exactly one of the two callbacks that follow it.
    globe()->JSInputScanBool = true;
    // This first call is swallowed and clears the flag, so the focus change after it is delivered.
    // The log therefore holds "finished" only once.
    hooks().inputEditFinished(qty());
    hooks().inputFocusChanged(qty(), false);
    EXPECT_EQ(session(QStringLiteral("log")),
              QStringLiteral("edit true 7;focus true true;finished true;focus true false;"));
    EXPECT_FALSE(globe()->JSInputScanBool);
}

TEST_F(Mirror, ScanListenersAnswerTheResultRuleAndMayRewriteTheValue) {
    showPage("var qty;"
             "function onload() {"
             "  qty = page.findInputByParam('qty');"
             "  qty.setOnScanBeforeValidateListener('before'); qty.setOnScanListener('scanned');"
             "  page.putSession('loaded', 'y');"
             "}"
             "function before(m, type, value) { m.value = value.toUpperCase(); return value !== 'stop'; }"
             "function scanned(m, type, value) { page.putSession('scan', [m === qty, type, value].join()); }"
             "function onScan(value) { page.putSession('onScan', value); return value === 'go'; }");
    ASSERT_TRUE(hooks().hasScanBeforeValidate(qty()));
    // The listener writes the upper-case text into the mirror, and the hook returns that new text
    // instead of the scanned "abc".
    EXPECT_EQ(hooks().scanBeforeValidate(qty(), QStringLiteral("abc"), QStringLiteral("EAN-13")),
              QStringLiteral("ABC"));
    JSInput* mirror = JSInput::of(qty());
    ASSERT_TRUE(mirror);
    // Called directly, the mirror gives the listener's own verdict: it returns false for "stop"
    // and true for other values.
    EXPECT_FALSE(mirror->jsScanBeforeValidateCallBackMeyhod(qty(), QStringLiteral("stop"), QString()));
    EXPECT_TRUE(mirror->jsScanBeforeValidateCallBackMeyhod(qty(), QStringLiteral("go"), QString()));
    // The hook takes the value before the type, but the listener receives the type first. The
    // entry "true,QR-Code,ABC" would show a mix-up.
    hooks().scanned(qty(), QStringLiteral("ABC"), QStringLiteral("QR-Code"));
    EXPECT_EQ(session(QStringLiteral("scan")), QStringLiteral("true,QR-Code,ABC"));
    // onScan belongs to the page, not to an input, and its return value is passed on: true for
    // "go", false for "halt".
    EXPECT_TRUE(controller->jsOnScanWithValue(QStringLiteral("go")));
    EXPECT_FALSE(controller->jsOnScanWithValue(QStringLiteral("halt")));
    EXPECT_EQ(session(QStringLiteral("onScan")), QStringLiteral("halt"));
}

TEST_F(Mirror, OnScanNeedsAPageScriptAndAMissingOneGoesOnSilently) {
    EXPECT_FALSE(controller->jsOnScanWithValue(QStringLiteral("x"))) << "no script page yet";
    showPage("page.putSession('loaded', 'y');");
    // A script without an onScan function must not hold up the scan: the answer is true and no
    // alert appears.
    EXPECT_TRUE(controller->jsOnScanWithValue(QStringLiteral("x")));
    EXPECT_TRUE(alerts().isEmpty());
}

TEST_F(Mirror, AListenerOfAControlWhosePageIsGoneDoesNoHarm) {
    showPage("var kept;"
             "function onload() { kept = page.findInputByParam('qty'); kept.setOnEditListener('edit'); "
             "page.putSession('loaded', 'y'); }"
             "function edit(m) { page.putSession('edit', 'ran'); }"
             "function useKept() { kept.value = 'x'; return String(kept.value); }");
    // QPointer turns null when the mirror is deleted, which lets the test wait for that moment.
    const QPointer<JSInput> mirror = JSInput::of(qty());
    ASSERT_TRUE(mirror);
    // The next page names no script, so the old one stays loaded and still holds its reference to
    // the deleted mirror.
    arrive({header(), text(QStringLiteral("next page"))});
    ASSERT_TRUE(waitUntil([&] { return !mirror; }));
    // Writing to the dead mirror must not raise an error, and reading from it gives undefined.
    const std::optional<QJSValue> kept = call(QStringLiteral("useKept"));
    ASSERT_TRUE(kept);
    EXPECT_EQ(kept->toString(), QStringLiteral("undefined")) << "the mirror went with its control";
    // A null input is answered with false, and the 'edit' listener has nothing to run for.
    EXPECT_FALSE(controller->scriptHooks->inputEditing(nullptr, QStringLiteral("x")));
}

} // namespace
