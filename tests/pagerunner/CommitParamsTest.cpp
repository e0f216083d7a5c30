/*
 * Puts small pages of controls on screen, fills them in and compares the whole request text that
 * setCommitParam returns with an exact expected string. Entities for inputs, radio buttons and
 * check boxes are built first and become controls in arrive; comboboxes and grids are made
 * afterwards and added to the page's lists by hand. Commits share
 * globe()->previousBatchPageParams, where values of names marked with "#" are kept for hidden
 * inputs of the form "=name". A failed check gives "url_request_illegal" in place of the request.
 */
#include "PageAccessFixture.h"

#include "controls/CheckBox.h"
#include "controls/Combobox.h"
#include "controls/Grid.h"
#include "controls/Input8Type.h"
#include "controls/Message.h"
#include "controls/RadioButton.h"
#include "core/DataRoot.h"
#include "core/Tools.h"
#include "input/PageInputChecks.h"
#include "pagelink/GridCellsEntity.h"
#include "pagelink/GridEntity.h"

#include <QApplication>
#include <QDir>
#include <QFile>

namespace {

// Already holds parameters, so a control's section is joined on with "&" and not with "?".
const QString base = QStringLiteral("P01?_si=7&_ui=u1");

class CommitParams : public PageAccessTest {
protected:
    // Format 7 takes letters, blanks and punctuation, so the tests using it can concentrate on
    // other rules. The character class test sets format 1, which refuses "12a".
    static std::shared_ptr<InputEntity> text(const QString& param, int type = 1) {
        auto entity = input(param, type);
        entity->format = 7;
        return entity;
    }

    // Call it after arrive: the box needs the content view as its parent and goes into the list of
    // the page now shown. The chosen value is the option's key exactly as written, blanks
    // included; a null string leaves the box without a selection.
    Combobox* combobox(const QString& param, const QString& options, const QString& chosen) {
        auto entity = typed(param, 6, options);
        auto* box = new Combobox(entity, controller, controller->contentView()->contentView());
        box->selectOption(chosen.isNull() ? nullptr : box->options.value(chosen));
        access()->page().allCombobox.append(box);
        return box;
    }

    // Call it after arrive, like combobox. One region spans both rows and both columns, so the
    // values hold four cells: ":" parts the cells of a row and ";" the rows, as in "1:2;3:4".
    Grid* grid(const QString& param, const QString& values) {
        auto entity = std::make_shared<GridEntity>();
        entity->rows = 2;
        entity->cols = 2;
        entity->cellwidth = 3;
        entity->cellheight = 1;
        entity->size = 1;
        entity->editable = 2;
        entity->param = param;
        auto region = std::make_shared<GridCellsEntity>();
        region->x1 = 1;
        region->y1 = 1;
        region->x2 = 2;
        region->y2 = 2;
        region->value = values;
        region->editable = 2;
        entity->cellArray = {region};
        auto* g = new Grid(entity, controller->contentView()->contentView());
        access()->page().allGrids.append(g);
        return g;
    }

    // A name that was not stored and one stored empty both read as an empty string here.
    static QString memory(const QString& name) {
        return globe()->previousBatchPageParams.get().value(name).toString();
    }
};

// The example of the page's own documentation, byte for byte.
TEST_F(CommitParams, ExamplePageGivesItsDocumentedSection) {
    // Set before the page arrives, so that the hidden input "=ref" finds A6.
    globe()->previousBatchPageParams = QVariantMap{{QStringLiteral("ref"), QStringLiteral("A6")}};
    arrive({header(), typed(QStringLiteral("prev"), 10, {}, QStringLiteral("=ref")),
            text(QStringLiteral("qty")), text(QStringLiteral("#ref")),
            typed(QStringLiteral("sz"), 4, QStringLiteral("S:Small")),
            typed(QStringLiteral("sz"), 4, QStringLiteral("M:Medium"), QStringLiteral("2")),
            typed(QStringLiteral("opt"), 5, QStringLiteral("a:Apple"), QStringLiteral("2")),
            typed(QStringLiteral("opt"), 5, QStringLiteral("b:Berry")),
            typed(QStringLiteral("opt"), 5, QStringLiteral("c:Cherry"), QStringLiteral("2"))});
    // Added after arrival, and expected at the end of the section: the comboboxes follow the check
    // boxes, and the grids come last.
    combobox(QStringLiteral("col"), QStringLiteral("G:Green;R:Red"), QStringLiteral("R"));
    grid(QStringLiteral("g"), QStringLiteral("1:2;3:4"));
    inputAt(0)->setText(QStringLiteral("12"));
    inputAt(1)->setText(QStringLiteral("A7"));

    // The hidden "prev" still sends the old A6, although this same commit stores A7 under "ref".
    // The marker "#" is dropped from the input's name, and the selected check boxes a and c are
    // joined by ";" while b is left out.
    EXPECT_EQ(controller->setCommitParam(base), base + "&prev=A6&qty=12&ref=A7&sz=M&opt=a;c&col=R&g=1:2;3:4");
    EXPECT_EQ(memory(QStringLiteral("ref")), "A7");

    // With this flag an input that has scanned code types sends an extra "<name>ct" with their
    // sum: 5 + 3 gives qtyct=8. "ref" has no such types and gets no extra parameter. The second
    // commit also shows "prev" picking up the A7 stored by the first.
    globe()->isGetCodeType = true;
    InputControl::of(inputAt(0))->scanBarcodeType = {QStringLiteral("5"), QStringLiteral("3")};
    EXPECT_EQ(controller->setCommitParam(base),
              base + "&prev=A7&qty=12&qtyct=8&ref=A7&sz=M&opt=a;c&col=R&g=1:2;3:4");
}

// One row of the table below: fill runs once the controls exist, section is the text expected
// after the base, and remembered lists the names to look up in the memory after the commit.
struct SectionCase {
    const char* name;
    PageArray entities;
    std::function<void(CommitParams&)> fill;
    QString section;
    QVariantMap remembered;
};

// Runs independent pages through one commit each. A check box group ends where another name comes
// between: A and B join as "p=A;B", then q, then D opens a second "p". Escaping covers even "~",
// "-" and "_", while "." stays, and "ä" becomes its two UTF-8 bytes. A marked radio group sends
// "#sz" but is remembered as "sz". A hidden input with a fixed value sends nothing, whereas
// "=nothing" sends an empty one.
TEST_F(CommitParams, SectionsOfControls) {
    const auto none = [](CommitParams&) {};
    const SectionCase cases[] = {
        {"page without controls", {text(QStringLiteral("x"), 3)}, none, {}, {}},
        {"values are escaped in the code page",
         {text(QStringLiteral("note"))},
         [](CommitParams& t) { t.inputAt(0)->setText(QStringLiteral("a b&c=ä/~-_.")); },
         "&note=a%20b%26c%3D%C3%A4%2F%7E%2D%5F.",
         {}},
        {"marked radio group keeps its marker",
         {typed(QStringLiteral("#sz"), 4, QStringLiteral("M:Medium"), QStringLiteral("2"))},
         none,
         "&#sz=M",
         {{"sz", "M"}}},
        {"check box items follow the page order",
         {typed(QStringLiteral("p"), 5, QStringLiteral("A:1"), QStringLiteral("2")),
          typed(QStringLiteral("p"), 5, QStringLiteral("B:2"), QStringLiteral("2")),
          typed(QStringLiteral("p"), 5, QStringLiteral("X:9")),
          typed(QStringLiteral("q"), 5, QStringLiteral("C:3"), QStringLiteral("2")),
          typed(QStringLiteral("p"), 5, QStringLiteral("D:4"), QStringLiteral("2"))},
         none,
         "&p=A;B&q=C&p=D",
         {}},
        {"check box id with colon is escaped",
         {typed(QStringLiteral("p"), 5, QStringLiteral("a b:Label"), QStringLiteral("2"))},
         none,
         "&p=a%20b",
         {}},
        {"date inputs go once, with a date or left empty",
         {text(QStringLiteral("day"), 9), text(QStringLiteral("#when"), 9)},
         [](CommitParams& t) {
             t.inputAt(0)->setText(QStringLiteral("20240105"));
             // An emptied date still sends its name with nothing after "=", and it is remembered
             // without its marker.
             t.inputAt(1)->setText(QString());
         },
         "&day=20240105&when=",
         {{"when", ""}}},
        {"hidden input without memory sends an empty value",
         {typed(QStringLiteral("prev"), 10, {}, QStringLiteral("=nothing")),
          typed(QStringLiteral("plain"), 10, {}, QStringLiteral("fixed"))},
         none,
         "&prev=",
         {}},
    };
    for (const SectionCase& c : cases) {
        // The memory is global: a value left by an earlier case could fill a hidden input or
        // satisfy a check of this one.
        globe()->previousBatchPageParams = QVariantMap();
        PageArray page{header()};
        page.append(c.entities);
        arrive(page);
        // Has to follow arrive, because fill reaches the inputs by their index on the new page.
        c.fill(*this);
        EXPECT_EQ(controller->setCommitParam(base), base + c.section) << c.name;
        // Compares the listed names and ignores others that the commit may have stored.
        for (auto it = c.remembered.begin(); it != c.remembered.end(); ++it)
            EXPECT_EQ(memory(it.key()), it.value().toString()) << c.name;
    }
}

// Without ":" the check box's option id is its text (as the control makes it) and goes unescaped.
TEST_F(CommitParams, CheckBoxWithoutColonSendsItsIdAsItIs) {
    arrive({header(), typed(QStringLiteral("#p"), 5, QStringLiteral("a&b=c"), QStringLiteral("2"))});
    // Taken from the control, since the id is made there; the test fixes just its ending and then
    // expects the same id in the request and in the memory.
    const QString id = controller->controls().allCheckboxes.first()->option()->optionId;
    EXPECT_TRUE(id.endsWith(QLatin1String("a&b=c")));
    EXPECT_EQ(controller->setCommitParam(base), base + "&p=" + id);
    EXPECT_EQ(memory(QStringLiteral("p")), id);
}

// The option key " R " is chosen with its blanks but sent and remembered as "R". A combobox drops
// the "#" from its name, while a grid keeps it. No selection gives "none=", and empty grid cells
// keep their separators, so "a b:;:d" changes just in its escaped blank.
TEST_F(CommitParams, ComboboxAndGridValues) {
    arrive({header()});
    combobox(QStringLiteral("#c"), QStringLiteral(" R :Red;G:Green"), QStringLiteral(" R "));
    combobox(QStringLiteral("none"), QString(), QString());
    grid(QStringLiteral("#g"), QStringLiteral("a b:;:d"));
    EXPECT_EQ(controller->setCommitParam(base), base + "&c=R&none=&#g=a%20b:;:d");
    EXPECT_EQ(memory(QStringLiteral("c")), "R");
}

// The text "1" is shorter than the minimum length 3 and also below the minimum value 3, so the
// valid first input cannot save the request.
TEST_F(CommitParams, FailedCheckRefusesTheWholeText) {
    auto qty = text(QStringLiteral("qty"));
    qty->minlen = 3;
    qty->min = QStringLiteral("3");
    arrive({header(), text(QStringLiteral("#first")), qty});
    inputAt(0)->setText(QStringLiteral("kept"));
    inputAt(1)->setText(QStringLiteral("1"));
    EXPECT_EQ(controller->setCommitParam(base), "url_request_illegal");
    // The refusal does not undo what was stored on the way: "first" comes before the failing input
    // and is already remembered.
    EXPECT_EQ(memory(QStringLiteral("first")), "kept");
}

// The same text is committed twice, and the scan flag alone decides: format 1 stops the typed
// "12a", but lets it pass once the input is marked as scanned.
TEST_F(CommitParams, CharacterClassRefusesTypedTextButNotScans) {
    auto digits = input(QStringLiteral("n"));
    digits->format = 1;
    arrive({header(), digits});
    inputAt(0)->setText(QStringLiteral("12a"));
    EXPECT_EQ(controller->setCommitParam(base), "url_request_illegal");
    InputControl::of(inputAt(0))->isScanCode = true;
    EXPECT_EQ(controller->setCommitParam(base), base + "&n=12a");
}

TEST_F(CommitParams, CheckBoxCountFailureShowsItsMessage) {
    auto first = typed(QStringLiteral("p"), 5, QStringLiteral("a:A"), QStringLiteral("2"));
    // The minimum stands on the first box and counts for the whole group: two boxes named "p", one
    // of them selected, gives 1 where 2 are needed.
    first->min = QStringLiteral("2");
    arrive({header(), first, typed(QStringLiteral("p"), 5, QStringLiteral("b:B"))});
    EXPECT_EQ(controller->setCommitParam(base), "url_request_illegal");
    EXPECT_EQ(controller->inputChecks().alertDialogValue,
              Tools::getLocalizedString(QStringLiteral("checknum_not_enough")));
}

// An empty file choice blocks the commit unless the submitting button's upload value is 2. The
// file input adds no parameter of its own, so each accepted commit returns the bare base.
TEST_F(CommitParams, FileChoiceChecksFollowTheSubmittingButton) {
    arrive({header(), input(QStringLiteral("file"), 8), button(QStringLiteral("Send"), 2)});
    auto* choice = access()->page().allInput8Type.first().data();
    ASSERT_TRUE(choice);
    // Committed before the test sets a submitting button, so the check for a missing file name
    // applies.
    EXPECT_EQ(controller->setCommitParam(base), "url_request_illegal");
    auto* alert = controller->findChild<Message*>();
    ASSERT_TRUE(alert);
    EXPECT_TRUE(alert->message().contains(Tools::getLocalizedString(QStringLiteral("filename_cannot_null"))));

    buttonAt(0)->buttonEntity->upload = 2;
    // The check reads the button from the controller, so the upload value takes effect through
    // this pointer.
    controller->uploadBtn = buttonAt(0);
    EXPECT_EQ(controller->setCommitParam(base), base);

    // Back to a button that demands the file; now the choice has both a name and data and passes.
    buttonAt(0)->buttonEntity->upload = 0;
    choice->setText(QStringLiteral("photo.jpg"));
    choice->setHasData(true);
    EXPECT_EQ(controller->setCommitParam(base), base);
}

// Names waiting for upload are looked up as files in the Download folder, and the alert names the
// one not found.
TEST_F(CommitParams, LocalUploadFilesMustExist) {
    arrive({header(), button(QStringLiteral("Send"), 2)});
    access()->page().allUnDownloadFile.insert(QStringLiteral("report.csv"), nullptr);
    // No file is ever made for this name, yet the second commit succeeds: a name starting with "$"
    // does not have to exist on disk.
    access()->page().allUnDownloadFile.insert(QStringLiteral("$photo"), nullptr);
    EXPECT_EQ(controller->setCommitParam(base), "url_request_illegal");
    auto* alert = controller->findChild<Message*>();
    ASSERT_TRUE(alert);
    EXPECT_TRUE(alert->message().contains(QStringLiteral("report.csv")));

    const QString folder = DataRoot::documentsFolder(QStringLiteral("Download"));
    // Opening a file for writing does not create its folder, so the folder comes first.
    QDir().mkpath(folder);
    QFile file(folder + QStringLiteral("/report.csv"));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("a;b\n");
    file.close();
    EXPECT_EQ(controller->setCommitParam(base), base);
}

// A tap on a radio button deselects the others of its own name and leaves the group "other" alone.
// Control and option must change together, as the commit at the end shows the taps in the request.
TEST_F(CommitParams, RadioAndCheckBoxTaps) {
    arrive({header(), typed(QStringLiteral("sz"), 4, QStringLiteral("S:Small"), QStringLiteral("2")),
            typed(QStringLiteral("sz"), 4, QStringLiteral("M:Medium")),
            typed(QStringLiteral("other"), 4, QStringLiteral("X:x"), QStringLiteral("2")),
            typed(QStringLiteral("opt"), 5, QStringLiteral("a:A"))});
    const PageControls& page = controller->controls();
    page.allRadioButton[1]->click();
    EXPECT_FALSE(page.allRadioButton[0]->isSelected());
    EXPECT_TRUE(page.allRadioButton[1]->isSelected());
    EXPECT_TRUE(page.allRadioButton[1]->option()->selected);
    EXPECT_TRUE(page.allRadioButton[2]->isSelected());
    // A second tap on a selected radio button keeps it selected, unlike a check box, which the
    // last tap of this test turns off again.
    page.allRadioButton[1]->click();
    EXPECT_TRUE(page.allRadioButton[1]->isSelected());
    page.allCheckboxes[0]->click();
    EXPECT_TRUE(page.allCheckboxes[0]->isSelected());
    EXPECT_EQ(page.allCheckboxes[0]->imageName(), "ckb_true.png");
    EXPECT_EQ(controller->setCommitParam(base), base + "&sz=M&other=X&opt=a");
    page.allCheckboxes[0]->click();
    EXPECT_FALSE(page.allCheckboxes[0]->option()->selected);
}

} // namespace
