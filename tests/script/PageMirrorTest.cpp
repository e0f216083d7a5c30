/*
 * Tests how the objects a page script looks up, for buttons, texts, inputs, comboboxes, option
 * groups, printers and images, reach the entities and widgets behind them. A test lets a page
 * arrive with its script, runs script functions that write to a mirror, and then compares widgets
 * and entities in C++. Values come back from the script as a function's result or through session
 * entries. A button write is in the entity during the call but reaches the widget from the event
 * queue, so checks on widgets follow a turn of the event loop or a waitUntil.
 */
#include "ScriptFixture.h"

#include "controls/Button.h"
#include "controls/CheckBox.h"
#include "controls/Combobox.h"
#include "controls/HImage.h"
#include "controls/Input.h"
#include "controls/RadioButton.h"
#include "controls/Text.h"
#include "controls/UIScanImageTapGestureRecognizer.h"
#include "core/Globe.h"
#include "devices/Print.h"
#include "pagelink/ButtonEntity.h"
#include "pagelink/ImageEntity.h"
#include "pagelink/InputEntity.h"
#include "pagelink/PrintEntity.h"
#include "pagelink/TextEntity.h"
#include "script/JSButton.h"
#include "script/JSImage.h"
#include "script/MirrorColour.h"

namespace {

// A page of a label, a button of width 0 and one of fixed width, two inputs, a combobox of three
// options, a radio group of three and a check box group of two; the script is loaded once built.
class PageMirror : public ScriptTest {
protected:
    // Call this before the accessors below, as they read the controls of the arrived page. The
    // functions text is appended behind an onload that writes the 'loaded' entry; a second onload
    // in it would replace that one and the wait at the end would fail.
    void showPage(const QByteArray& functions) {
        writeScript(QStringLiteral("page.js"),
                    "function onload() { page.putSession('loaded', 'y'); }" + functions);
        auto label = text(QStringLiteral("Label"), 1, 1);
        label->entityID = QStringLiteral("t");
        label->name = QStringLiteral("lbl");
        auto fitted = button(QStringLiteral("Go"), 1, QStringLiteral("go"));
        fitted->keyVal = QStringLiteral("FIT");
        // Width 0 has the button sized to its title, while the other keeps the width it came with;
        // the title test compares the two.
        fitted->width = 0;
        fitted->point_y = 2;
        auto fixed = button(QStringLiteral("OK"), 2, QStringLiteral("ok"));
        fixed->keyVal = QStringLiteral("OK");
        fixed->point_y = 16;
        auto qty = input(QStringLiteral("qty"));
        qty->entityID = QStringLiteral("q");
        auto other = input(QStringLiteral("other"));
        other->point_y = 5;
        // Type 6 makes this input a combobox. Its strText lists the options as id:title pairs
        // parted by semicolons, here ids 1, 2 and 3 with the titles A, B and C.
        auto choice = input(QStringLiteral("c"), 6);
        choice->strText = QStringLiteral("1:A;2:B;3:C");
        choice->point_y = 7;
        PageArray page{header(), label, fitted, fixed, qty, other, choice};
        // The page holds seven entities at this point and its size is read before each append, so
        // the radio buttons get rows 16, 17 and 18 and the check boxes after them rows 19 and 20.
        // The shared param joins the options into one group.
        for (const char* option : {"a:Alpha", "b:Beta", "c:Gamma"})
            page.append(grouped(QStringLiteral("r"), 4, QString::fromLatin1(option), 9 + page.size()));
        for (const char* option : {"x:Ex", "y:Why"})
            page.append(grouped(QStringLiteral("x"), 5, QString::fromLatin1(option), 9 + page.size()));
        page.append(scriptSetting(QStringLiteral("page.js")));
        arrive(page);
        // A fatal assertion in a helper ends only the helper: after a timeout here the calling
        // test still goes on.
        ASSERT_TRUE(waitUntil([] { return !session(QStringLiteral("loaded")).isEmpty(); }));
    }

    static std::shared_ptr<InputEntity> grouped(const QString& param, int type, const QString& option,
                                                int row) {
        auto entity = input(param, type);
        entity->strText = option;
        entity->point_y = row;
        return entity;
    }

    // Runs the script text as a function of the page, then lets the queued view changes happen.
    static QJSValue run(const QByteArray& body) {
        // Wrapping the body in f lets it use return and keeps its var names local; each run
        // defines f anew.
        load(QStringLiteral("function f() {") + QString::fromUtf8(body) + QStringLiteral("}"));
        const std::optional<QJSValue> result = call(QStringLiteral("f"));
        // One turn of the event loop carries out the changes that setters have queued. Whatever
        // may take longer is awaited in the tests with waitUntil.
        QCoreApplication::processEvents();
        // Without a result the caller gets an undefined value, which answer() turns into the text
        // "undefined" and not into an empty string.
        return result ? *result : QJSValue();
    }
    static QString answer(const QByteArray& body) { return run(body).toString(); }

    // The accessors look the control up again at each call, by its place among the controls of its
    // kind. For an index out of range value() gives a default entry, so a control that was not
    // built shows as a null pointer.
    const PageControls& controls() const { return controller->controls(); }
    Text* label() const { return controls().allTexts.value(0); }
    Button* fitted() const { return controls().allButtons.value(0); }
    Button* fixed() const { return controls().allButtons.value(1); }
    Input* field(int i) const { return qobject_cast<Input*>(controls().allInputs.value(i).data()); }
    Combobox* combobox() const { return controls().allCombobox.value(0); }
    RadioButton* radio(int i) const { return controls().allRadioButton.value(i); }
    CheckBox* box(int i) const { return controls().allCheckboxes.value(i); }
};

TEST_F(PageMirror, ButtonSettersWriteTheEntityAtOnceAndTheViewAfterTheCall) {
    showPage("");
    const int fittedWidth = fitted()->width();
    const int fixedWidth = fixed()->width();
    // load and call stand in for run here, because run would process the events and hide the
    // moment between the write and the change of the view. The script reads the title through the
    // same mirror and through a second lookup, and both must already give the new one.
    load(QStringLiteral("function f() { var b = page.findButtonByKey('FIT'); b.value = 'A much longer title';"
                        " page.putSession('during', b.value + '|' + page.findButtonByKey('FIT').value); }"));
    call(QStringLiteral("f"));
    EXPECT_EQ(session(QStringLiteral("during")), QStringLiteral("A much longer title|A much longer title"));
    EXPECT_EQ(fitted()->text(), QStringLiteral("Go")) << "the view waits for the call to return";
    QCoreApplication::processEvents();
    EXPECT_EQ(fitted()->text(), QStringLiteral("A much longer title"));
    EXPECT_GT(fitted()->width(), fittedWidth) << "a button of width 0 fits its new title";

    run("var b = page.findButtonByKey('OK'); b.value = 'A much longer title'; b.visible = false;"
        "b.disable = true;");
    EXPECT_EQ(fixed()->text(), QStringLiteral("A much longer title"));
    EXPECT_EQ(fixed()->width(), fixedWidth);
    EXPECT_TRUE(fixed()->isHidden());
    EXPECT_FALSE(fixed()->isEnabled());
    EXPECT_EQ(answer("var b = page.findButtonByKey('OK'); return b.visible + '|' + b.disable;"),
              QStringLiteral("false|true"));
    run("var b = page.findButtonByKey('OK'); b.visible = true; b.disable = false;");
    EXPECT_FALSE(fixed()->isHidden());
    EXPECT_TRUE(fixed()->isEnabled());
}

TEST_F(PageMirror, ButtonUrlsEncodeEveryValueInThePagesCodePage) {
    showPage("");
    // Set before the writes, because the setter does the encoding. In code page 932 the katakana
    // letter of the fourth case is the bytes 83 65; 65 is the plain letter e, so the result is
    // %83e.
    globe()->cp = QStringLiteral("932");
    const struct {
        const char* written;
        const char* kept;
    } cases[] = {
        {"plain", "plain"},
        {"page?name=a b&n=5", "page?name=a%20b&n=5"},
        {"page?k=x=y&flag&z=", "page?k=x%3Dy&flag&z="},
        {"a=b c?q=\xE3\x83\x86", "a=b c?q=%83e"},
        {"page?q=\xF0\x9F\x98\x80", "a=b c?q=%83e"},
    };
    // The cases run in order on one button. The last value has a character that 932 lacks, so the
    // write is dropped and the URL of the case before it remains; reordering the cases would break
    // that expectation. Text before the question mark stays as it is, spaces included. After it,
    // the first equals sign splits name from value, so a second one becomes %3D, and a part
    // without a sign or a value passes unchanged.
    for (const auto& c : cases) {
        load(QStringLiteral("function f(u) { page.findButtonByKey('OK').url = u; }"));
        call(QStringLiteral("f"), {QString::fromUtf8(c.written)});
        EXPECT_EQ(fixed()->buttonEntity->url, QString::fromUtf8(c.kept)) << c.written;
    }
}

TEST_F(PageMirror, ColoursFollowTheMirrorsLastWrite) {
    const struct {
        QJSValue number;
        std::optional<QString> stored;
    } cases[] = {
        {QJSValue(0), QStringLiteral("000000")},
        {QJSValue(0xFF), QStringLiteral("0000FF")},
        {QJSValue(0xFFFFFF), QStringLiteral("FFFFFF")},
        {QJSValue(-1), std::nullopt},
        {QJSValue(0x1000000), std::nullopt},
        {QJSValue(QStringLiteral("red")), std::nullopt},
    };
    // A fresh object for each case keeps them apart, since a MirrorColour remembers its last
    // number. Both ends of the range are tried: 0 and 0xFFFFFF give six hex digits, padded with
    // zeros, while -1, 0x1000000 and a string give no value.
    for (const auto& c : cases)
        EXPECT_EQ(MirrorColour().write(c.number), c.stored) << c.number.toString().toStdString();
    // Nothing is remembered at first, so even 0, which is black, counts as a change on the first
    // write.
    MirrorColour colour;
    EXPECT_TRUE(colour.write(QJSValue(0)).has_value());
    EXPECT_FALSE(colour.write(QJSValue(0)).has_value()) << "the same number again";
    EXPECT_EQ(MirrorColour::read(QStringLiteral("#00FF00")).toInt(), 0xFF00);
}

TEST_F(PageMirror, TextMirrorsAreNewAtEveryLookupAndEachWritesItsColours) {
    showPage("");
    // Both lookups find the same label but return different objects, and a write through either
    // one reaches it.
    EXPECT_EQ(answer("var a = page.findTextByID('t'), b = page.findTextByName('lbl');"
                     "a.text = 'Changed'; a.bgcolor = 0; b.fgcolor = 0xFF0000; return String(a === b);"),
              QStringLiteral("false"));
    EXPECT_EQ(label()->text(), QStringLiteral("Changed"));
    EXPECT_EQ(label()->backgroundColor(), QColor(Qt::black)) << "black through a fresh mirror";
    EXPECT_EQ(label()->textColor(), QColor(Qt::red));
    // White gives the next black something to change. An earlier mirror has already written 0, but
    // a new mirror has no last write of its own to compare with, so it applies the number again.
    label()->setBackgroundColor(Qt::white);
    run("var a = page.findTextByID('t'); a.bgcolor = 0; page.findTextByID('t').bgcolor = 0;");
    EXPECT_EQ(label()->backgroundColor(), QColor(Qt::black));
    label()->setBackgroundColor(Qt::white);
    // The repeated number yields no new value on the second write, and that must leave the stored
    // colour in place instead of clearing it.
    run("var a = page.findTextByID('t'); a.bgcolor = 0x00FF00; a.bgcolor = 0x00FF00;");
    EXPECT_EQ(label()->textEntity->bgColor, QStringLiteral("00FF00"));
    run("page.findTextByID('t').visible = false;");
    EXPECT_TRUE(label()->isHidden());
    // This text stands for no label. join() turns its three undefined values into empty strings,
    // which leaves the separators and the visible state: |||true.
    EXPECT_EQ(answer("var t = new Text('ignored'); t.value = 'x'; t.bgcolor = 5;"
                     "return [t.value, t.text, t.bgcolor, t.visible].join('|');"),
              QStringLiteral("|||true"))
        << "a made text reads undefined and changes nothing";
}

TEST_F(PageMirror, InputSettersChangeTheInputAfterTheCall) {
    showPage("");
    EXPECT_EQ(answer("return page.getFocus();"), QString());
    run("page.findInputByParam('qty').requestFocus();");
    ASSERT_TRUE(waitUntil([&] { return field(0)->hasFocus(); }));
    // getFocus answers with the entity's id, q, and not with the param qty that the lookup used.
    EXPECT_EQ(answer("return page.findInputByParam('qty').focus + '|' + page.getFocus();"),
              QStringLiteral("true|q"));
    run("page.findInputByParam('qty').visible = false;");
    EXPECT_FALSE(field(0)->hasFocus()) << "hiding ends the editing first";
    EXPECT_TRUE(field(0)->isHidden());

    run("var o = page.findInputByParam('other'); o.disable = true; o.bgcolor = 0x123456;");
    EXPECT_FALSE(field(1)->isEnabled());
    // The entity keeps the colour as hex text, while the script reads it as a number: 0x123456 is
    // stored as "123456" and read back below as 1193046.
    EXPECT_EQ(field(1)->inputEntity->bgColor, QStringLiteral("123456"));
    EXPECT_EQ(answer("var o = page.findInputByParam('other'); o.autoBadHint = 3;"
                     "return [o.disable, o.visible, o.bgcolor, o.autoBadHint, o.focus].join('|');"),
              QStringLiteral("true|true|1193046|3|false"));
    // The background was written while the input was disabled and has to show once it is enabled,
    // beside the text colour written now.
    run("var o = page.findInputByParam('other'); o.disable = false; o.fgcolor = 0xFF0000;");
    EXPECT_TRUE(field(1)->isEnabled());
    EXPECT_EQ(field(1)->look().text, QColor(Qt::red));
    EXPECT_EQ(field(1)->look().background, QColor(0x12, 0x34, 0x56)) << "enabling keeps the script's colours";
}

TEST_F(PageMirror, ComboboxOptionWrites) {
    showPage("");
    const struct {
        const char* list;
        QStringList ids;
        QString selected;
        QString title;
    } cases[] = {
        {"[o('1','A',0), o('2','B',1), o('3','C',0), o('4','D',1)]", {"1", "2", "3", "4"}, "4", "D"},
        {"[o('5','E',0), 'not an option', {key: 'x', value: 'y'}, o('6','F',0)]", {"5", "6"}, "5", "E"},
        {"[o('1','A',0), o('2','B',0), o('3','',1), o('4','D',0)]", {"1", "2"}, QString(), "E"},
        {"[]", {}, QString(), QString()},
    };
    // The lists go to the same combobox one after another, so their order counts. Of two checked
    // options the later wins, id 4. With none checked the first is selected, and entries that are
    // not Option objects are skipped, even one with fitting property names. The third list ends at
    // its third option: ids 1 and 2 stay, nothing is selected and the title is still E from the
    // list before.
    for (const auto& c : cases) {
        run("function o(k, v, c) { var x = new Option(); x.key = k; x.value = v; x.check = c; return x; }"
            "page.findComboboxByParam('c').options = " +
            QByteArray(c.list) + ";");
        QStringList ids;
        for (const auto& option : combobox()->orderOptions)
            ids.append(option->optionId);
        EXPECT_EQ(ids, c.ids) << c.list;
        // A combobox without a selection is compared as an empty id.
        const auto chosen = combobox()->selectOption();
        EXPECT_EQ(chosen ? chosen->optionId : QString(), c.selected) << c.list;
        ASSERT_TRUE(waitUntil([&] { return combobox()->text() == c.title; })) << c.list;
    }
}

TEST_F(PageMirror, ComboboxReadsSelectsAndOptionChanges) {
    showPage("");
    EXPECT_EQ(answer("return String(page.findComboboxByID('none'));"), QStringLiteral("undefined"));
    // The first option is checked although nothing in the entity's text marks one.
    EXPECT_EQ(answer("return page.findComboboxByParam('c').options.map(function (o) {"
                     " return o.key + o.value + o.check; }).join(',');"),
              QStringLiteral("1Atrue,2Bfalse,3Cfalse"));
    // defaultIndex can be called or assigned, and it takes an option's id, not a position: '3'
    // selects C, where a position counted from zero would have no match.
    run("var c = page.findComboboxByParam('c'); c.defaultIndex('3');");
    EXPECT_EQ(combobox()->selectOption()->optionId, QStringLiteral("3"));
    run("page.findComboboxByParam('c').defaultIndex = '2';");
    EXPECT_EQ(combobox()->text(), QStringLiteral("B"));
    // getSelectValue gives the id 2 and not the title B. The combobox's value reads as nothing, so
    // the joined text ends with a separator.
    EXPECT_EQ(answer("var c = page.findComboboxByParam('c'); var s = c.getSelectOption();"
                     "return [s.key, s.value, s.check, c.getSelectValue(), c.value].join('|');"),
              QStringLiteral("2|B|true|2|"));
    // The order inside the script matters: the changed title is replaced as soon as the third
    // option is checked. In the next run the title is written alone and stays.
    run("var c = page.findComboboxByParam('c'); c.getSelectOption().value = 'Shown';"
        "c.options[2].check = true;");
    EXPECT_EQ(combobox()->text(), QStringLiteral("C")) << "checking an option selects it";
    run("page.findComboboxByParam('c').getSelectOption().value = 'Shown';");
    EXPECT_EQ(combobox()->text(), QStringLiteral("Shown"));
    EXPECT_EQ(combobox()->selectOption()->value, QStringLiteral("C")) << "the options stay";
    // Assigning value replaces the whole list from text in the id:title form, and the first
    // option, 7, becomes the selected one.
    run("page.findComboboxByParam('c').value = '7:Seven;8:Eight';");
    EXPECT_EQ(combobox()->options.keys().size(), 2) << "a fresh parse";
    EXPECT_EQ(combobox()->text(), QStringLiteral("Seven"));
}

TEST_F(PageMirror, RadioAndCheckBoxOptionsReachTheirOwnControls) {
    showPage("");
    // Both writes are in one script: unchecking a after checking b must not take the selection
    // from b.
    run("var r = page.findRadioButtonByParam('r'); r.getOptionByKey('b').check = true;"
        "r.getOptionByKey('a').check = false;");
    EXPECT_EQ(QList<bool>({radio(0)->isSelected(), radio(1)->isSelected(), radio(2)->isSelected()}),
              QList<bool>({false, true, false}));
    run("var x = page.findCheckboxByParam('x'); x.option[1].check = true; x.option[0].value = 'First';");
    ASSERT_TRUE(waitUntil([&] { return box(1)->isSelected(); }));
    EXPECT_FALSE(box(0)->isSelected()) << "an option read from the list acts on its own box";
    ASSERT_TRUE(waitUntil([&] { return box(0)->text().contains(QStringLiteral("First")); }));
    EXPECT_EQ(answer("return page.findCheckboxByParam('none') === undefined && "
                     "page.findRadioButtonByParam('r').getOptionByKey('z') === undefined;"),
              QStringLiteral("true"));
}

TEST_F(PageMirror, ChangeListenersGetTheTappedControlsOptionAndOnlyTheNewestMirrorListens) {
    // A listener is registered by its function's name and gets the mirror, the tapped option and
    // the checked state. The global tapped keeps that option after the call, so that uncheck can
    // still write to its box.
    showPage("var tapped;"
             "function old(m, o, c) { page.putSession('old', 'called'); }"
             "function changed(m, o, c) { tapped = o; page.putSession('box', o.key + '|' + c); }"
             "function radio(m, o) { page.putSession('radio', o.key + '|' + o.check); }"
             "function listen() { page.findCheckboxByParam('x').setOnCheckedChangeListener('old');"
             " page.findCheckboxByParam('x').setOnCheckedChangeListener('changed');"
             " page.findRadioButtonByParam('r').setOnCheckedChangeListener('radio'); }"
             "function uncheck() { tapped.check = false; }");
    // Each lookup of the group gives a mirror of its own, so the second registration silences the
    // first and 'old' stays without an entry.
    call(QStringLiteral("listen"));
    box(1)->click();
    EXPECT_EQ(session(QStringLiteral("box")), QStringLiteral("y|true"));
    EXPECT_EQ(session(QStringLiteral("old")), QString());
    call(QStringLiteral("uncheck"));
    QCoreApplication::processEvents();
    ASSERT_TRUE(waitUntil([&] { return !box(1)->isSelected(); }));
    radio(2)->click();
    EXPECT_EQ(session(QStringLiteral("radio")), QStringLiteral("c|true"));
}

TEST_F(PageMirror, MirrorsOfAPageThatIsGoneActOnNothing) {
    showPage("var kept;"
             "function keep() { kept = [page.findButtonByKey('OK'), page.findTextByID('t'),"
             " page.findComboboxByParam('c'), page.findCheckboxByParam('x').option[0]]; }"
             "function use() { kept[0].value = 'x'; kept[1].text = 'y';"
             " kept[2].options = []; kept[3].check = true;"
             " page.putSession('after', String(kept[1].text)); }");
    call(QStringLiteral("keep"));
    // The pointer turns null when the button is destroyed, which shows that the first page's
    // widgets are gone. Calling use before that could still reach live ones.
    const QPointer<Button> old = fixed();
    // This page brings no script, so the first page's functions and its kept mirrors can still be
    // used.
    arrive({header(), text(QStringLiteral("Next"))});
    ASSERT_TRUE(waitUntil([&] { return old.isNull(); }));
    call(QStringLiteral("use"));
    QCoreApplication::processEvents();
    // The text "undefined" also proves that use ran to its last statement; had it stopped earlier,
    // the entry would be absent and read as empty.
    EXPECT_EQ(session(QStringLiteral("after")), QStringLiteral("undefined"));
    EXPECT_TRUE(alerts().isEmpty()) << alertTexts().join(QLatin1Char('\n')).toStdString();
    EXPECT_FALSE(globe()->isCommit);
}

TEST_F(PageMirror, PrintMirrorsKeepUtf8AndHearThePrintersAnswer) {
    writeScript(QStringLiteral("print.js"),
                "function onload() { var p = page.findPrintByID('p'); p.value = '\xC3\xA9t\xC3\xA9';"
                " p.type = 7; p.print('printed'); page.putSession('loaded', p.value + '|' + p.target); }"
                "function printed(m, code) { page.putSession('code', String(code) + '|' + m.type); }");
    auto print = std::make_shared<PrintEntity>();
    print->entityID = QStringLiteral("p");
    print->target = QStringLiteral("nowhere:9100");
    arrive({header(), print, scriptSetting(QStringLiteral("print.js"))});
    ASSERT_TRUE(waitUntil([] { return !session(QStringLiteral("loaded")).isEmpty(); }));
    EXPECT_EQ(session(QStringLiteral("loaded")), QString::fromUtf8("\xC3\xA9t\xC3\xA9|nowhere:9100"));
    const std::shared_ptr<Print> element = controller->controls().allPrint.value(0);
    ASSERT_TRUE(element);
    // The entity holds bytes, so the three letters of the script string must arrive as the five
    // UTF-8 bytes C3 A9 74 C3 A9.
    EXPECT_EQ(element->printEntity->value, QByteArray("\xC3\xA9t\xC3\xA9"));
    EXPECT_TRUE(element->isJSPrint);
    // Plays the printer's answer by hand. The code goes to the function named in print(), with a
    // mirror that still has type 7, hence 3|7.
    element->jsPrnt(3);
    EXPECT_EQ(session(QStringLiteral("code")), QStringLiteral("3|7"));
}

} // namespace

namespace {

TEST_F(PageMirror, ImagesWaitingForTheirDownloadBindWhenTheirViewIsMade) {
    // onload runs while the image has no view, so the listener and x are set on the mirror alone
    // and must last until a view takes it over.
    writeScript(QStringLiteral("image.js"),
                "function onload() { var i = page.findAllImage()[0]; i.setOnClickListener('tapped');"
                " i.x = 4; page.putSession('loaded', i.name + '|' + i.url + '|' + i.x); }"
                "function tapped(m) { page.putSession('tapped', m.name); }"
                "function rename() { page.findAllImage()[0].url = 'other'; }");
    auto image = std::make_shared<ImageEntity>();
    image->name = QStringLiteral("pic.png");
    image->url = QStringLiteral("img-url");
    image->isRelativeToFile = true;
    image->x2 = 4;
    image->y2 = 4;
    // With isRelativeToFile set, a name in this list leaves the image without a view until
    // showQRcodeWithImage is called with that name. It has to be filled before arrive, which
    // builds the page.
    globe()->allRelativeImageAndFile = QStringList{QStringLiteral("pic.png")};
    arrive({header(), image, scriptSetting(QStringLiteral("image.js"))});
    ASSERT_TRUE(waitUntil([] { return !session(QStringLiteral("loaded")).isEmpty(); }));
    EXPECT_EQ(session(QStringLiteral("loaded")), QStringLiteral("pic.png|img-url|4"));
    ASSERT_TRUE(image->jsImage);
    EXPECT_FALSE(image->jsImage->image) << "no view yet";

    controller->showQRcodeWithImage(QStringLiteral("pic.png"));
    HImage* view = image->jsImage->image;
    ASSERT_TRUE(view) << "the view adopts the mirror";
    EXPECT_EQ(view->jsImage, image->jsImage);
    auto* tap = view->findChild<UIScanImageTapGestureRecognizer*>();
    ASSERT_TRUE(tap);
    controller->clickImage(tap);
    EXPECT_EQ(session(QStringLiteral("tapped")), QStringLiteral("pic.png"));
    EXPECT_FALSE(globe()->isCommit) << "the listener takes the tap";

    // The entry of the first tap must go, or it would pass for a listener call at the second one.
    holder()->jsPage()->sessionDic.remove(QStringLiteral("tapped"));
    // rename looks the image up again, which puts a new mirror without a listener in place of the
    // one from onload, so the second tap takes the other path.
    call(QStringLiteral("rename"));
    EXPECT_EQ(image->url, QStringLiteral("other"));
    EXPECT_EQ(view->jsImage, image->jsImage) << "the view keeps the newest mirror";
    controller->clickImage(tap);
    EXPECT_EQ(session(QStringLiteral("tapped")), QString()) << "an older mirror's listener is not called";
    EXPECT_TRUE(globe()->isCommit) << "the image asks for its URL";
}

} // namespace
