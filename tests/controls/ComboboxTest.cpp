/*
 * Drives Combobox from its options text to a chosen option through both lists it can open: a
 * pop-up ComboboxSimple1 for ten options or fewer here, and a ComboboxTableView pushed on the
 * navigation stack from eleven on. A click on the box focuses it and opens the list; a row is then
 * picked by a signal of the list's table or by a real click. The outcome is read in the box's
 * text, in the script calls kept by MirrorProbe and in the buttons pressed on PageProbe, which the
 * fixture puts in charge through globe()->viewController.
 */
#include "ControlsFixture.h"
#include "WindowPointer.h"

#include "controls/BaseNavigationController.h"
#include "controls/Button.h"
#include "controls/Combobox.h"
#include "controls/ComboboxOptionTable.h"
#include "controls/ComboboxSimple1.h"
#include "controls/ComboboxTableView.h"
#include "controls/DropShadow.h"
#include "controls/InputEditHooks.h"
#include "controls/NavigationBar.h"
#include "controls/PageInputControls.h"
#include "controls/PopUpView.h"
#include "pagelink/InputEntity.h"
#include "script/JSCombobox.h"
#include "script/JSExecute.h"

#include <QImage>
#include <QLabel>
#include <QPushButton>
#include <QScrollBar>
#include <QTest>
#include <QToolButton>

#include <cstdlib>
#include <string>
#include <utility>

namespace {

// The script mirror of a combobox whose listeners record the calls the combobox makes.
class MirrorProbe {
public:
    // The listeners are tied by name only, so the function names in the script and the names given
    // to the mirror have to match. JSExecute is shared by all tests, and loading the script again
    // starts with an empty list of calls.
    explicit MirrorProbe(Combobox* box) {
        JSExecute::getInstence()->loadJSFileConten(
            QStringLiteral("var calls = [];"
                           "function onItem(m, o) { calls.push('item'); }"
                           "function onClick(m) { calls.push('click'); }"
                           "function onFocus(m, f) { calls.push('focus ' + (f ? 1 : 0)); }"
                           "function recorded() { return calls.join(','); }"
                           "function forget() { calls = []; }"),
            false);
        JSCombobox* mirror = JSCombobox::bindTo(box);
        mirror->itemSelectMethodName = QStringLiteral("onItem");
        mirror->comboboxClickMethod = QStringLiteral("onClick");
        mirror->comboboxFocusChangeListener = QStringLiteral("onFocus");
    }

    QStringList calls() const {
        const QString text =
            JSExecute::getInstence()->executeJSMethod(QStringLiteral("recorded"))->toString();
        // Splitting an empty text would give a list with one empty entry, so no calls are turned
        // into an empty list here. The calls are joined by commas, so no recorded entry may
        // contain one.
        return text.isEmpty() ? QStringList() : text.split(QLatin1Char(','));
    }
    void clear() { JSExecute::getInstence()->executeJSMethod(QStringLiteral("forget")); }
};

// Stands for the page controller in charge: its buttons and what it is asked to do.
class PageProbe : public QObject, public PageInputControls, public InputEditHooks {
public:
    QList<QWidget*> allButtons() const override { return buttons; }
    std::shared_ptr<ButtonEntity> buttonEntity(QWidget* button) const override {
        // The cast is unchecked: only Button objects may be put in the list, as typeTwentyOne
        // does.
        return static_cast<Button*>(button)->buttonEntity;
    }
    void buttonClickAction(QWidget* button) override { pressed << button; }
    // The editing hooks allow everything and record nothing, since these tests look only at
    // buttons and focus.
    bool shouldBeginEditing(QWidget*) override { return true; }
    bool shouldChangeCharacters(QWidget*, int, int, const QString&, bool) override { return true; }
    void editingBegan(QWidget*) override {}
    void editingEnded(QWidget*) override {}
    void returnPressed(QWidget*) override {}
    void tabPressed(QWidget*, bool) override {}
    void cancelLastControlsTheFocus(QWidget* control) override { focused = control; }

    QList<QWidget*> buttons;
    QList<QWidget*> pressed;
    QWidget* focused = nullptr;
};

class Comboboxes : public ControlsTest {
protected:
    void SetUp() override {
        ControlsTest::SetUp();
        // Set after the base set-up and before any box is made, so each box finds this page in
        // charge.
        globe()->viewController = QPointer<QObject>(&page);
    }
    // The page is a member of the fixture and dies with it, so the global pointer is let go first.
    void TearDown() override { globe()->viewController = nullptr; }

    static std::shared_ptr<InputEntity> entity(const QString& options, const QString& defaultValue = {}) {
        auto e = std::make_shared<InputEntity>();
        e->type = 6;
        e->point_x = 2;
        e->point_y = 3;
        e->size = 1;
        e->strText = options;
        e->defaultValue = defaultValue;
        // Linked buttons find the box by this name: a button whose keyVal holds "c" belongs to it.
        e->param = QStringLiteral("c");
        return e;
    }

    Combobox* combobox(const std::shared_ptr<InputEntity>& e) { return new Combobox(e, &page, &window); }

    // Gives "1:item 1;2:item 2" for a count of 2; the single arg() fills both places of %1. The
    // ids start at 1, while the rows of a list start at 0.
    static QString numbered(int count) {
        QStringList items;
        for (int i = 1; i <= count; ++i)
            items << QStringLiteral("%1:item %1").arg(i);
        return items.join(QLatin1Char(';'));
    }

    // Adds a button to the page that a choice in a combobox can press. The order of the calls
    // matters, because it is the order in which the page offers its buttons to the box.
    Button* typeTwentyOne(const QString& keyVal) {
        auto e = button(1, 1, 4, 1, QStringLiteral("go"));
        e->type = 21;
        e->keyVal = keyVal;
        auto* b = new Button(e, &window);
        page.buttons << b;
        return b;
    }

    PageProbe page;
};

// One options text with the ids and values expected from it, paired by index.
struct OptionsCase {
    const char* text;
    QStringList ids;
    QStringList values;
};

TEST_F(Comboboxes, OptionsTextGivesIdsAndTextsInOrder) {
    // Options are separated by semicolons and need a colon: "x" has none and is dropped, leaving
    // only id 2. Anything after a second colon is ignored, and line breaks vanish even inside a
    // value, so "A\r\nx" reads "Ax". With the colon present, an option stays although its id or
    // its value is missing.
    const OptionsCase cases[] = {
        {"1:Red;2:Green;3:Blue", {"1", "2", "3"}, {"Red", "Green", "Blue"}},
        {" 1:A\r\n;2:B", {"1", "2"}, {"A", "B"}},
        {"1:A\r\nx;2:B", {"1", "2"}, {"Ax", "B"}},
        {"x;2:B", {"2"}, {"B"}},
        {"1:A:extra", {"1"}, {"A"}},
        {"a:;:b", {"a", ""}, {"", "b"}},
        {"", {}, {}},
        {"nothing;here", {}, {}},
    };
    for (const OptionsCase& c : cases) {
        Combobox* box = combobox(entity(QString::fromUtf8(c.text)));
        QStringList ids, values;
        for (const auto& option : box->orderOptions) {
            ids << option->optionId;
            values << option->value;
        }
        EXPECT_EQ(ids, c.ids) << c.text;
        EXPECT_EQ(values, c.values) << c.text;
        // value(0) gives an empty string for an empty list, so the same line covers texts without
        // options, where the box shows nothing and has no selected option.
        EXPECT_EQ(box->text(), c.values.value(0)) << c.text;
        EXPECT_EQ(box->selectOption() == nullptr, c.ids.isEmpty()) << c.text;
    }
}

TEST_F(Comboboxes, RepeatedIdKeepsTheLastInTheTableAndBothInTheList) {
    // Both options share id 1: the ordered list keeps the two, while in the table by id the later
    // B replaces A.
    Combobox* box = combobox(entity(QStringLiteral("1:A;1:B")));
    EXPECT_EQ(box->orderOptions.size(), 2);
    EXPECT_EQ(box->options.value(QStringLiteral("1"))->value, QStringLiteral("B"));
}

TEST_F(Comboboxes, DefaultValueChoosesTheShownOption) {
    // A default value starting with "=" is looked up by name among these parameters, so "=K"
    // stands for id 1. An id that is not among the options, such as 9, falls back to the first
    // option, as does a name that is not found.
    globe()->previousBatchPageParams = QVariantMap{{QStringLiteral("K"), QStringLiteral("1")}};
    const struct {
        const char* defaultValue;
        const char* shown;
    } cases[] = {{"2", "B"}, {"=K", "A"}, {"9", "A"}, {"=missing", "A"}, {"", "A"}};
    for (const auto& c : cases) {
        Combobox* box = combobox(entity(QStringLiteral("1:A;2:B"), QString::fromUtf8(c.defaultValue)));
        EXPECT_EQ(box->text(), QString::fromUtf8(c.shown)) << c.defaultValue;
        EXPECT_TRUE(box->selectOption()->selected) << c.defaultValue;
        // Adding the flags counts the marked options, which shows that choosing a default leaves
        // no second option marked.
        int marked = 0;
        for (const auto& option : box->orderOptions)
            marked += option->selected;
        EXPECT_EQ(marked, 1) << c.defaultValue;
    }
}

TEST_F(Comboboxes, SizeFollowsWidthAndSizeScale) {
    auto wide = entity(QStringLiteral("1:A"));
    EXPECT_EQ(combobox(wide)->geometry(), QRect(16, 40, 160, 40));
    // Both entities have the same point, so only the size differs: a width of 4 gives 64 px, and
    // size 2 raises the height from 40 to 60.
    auto big = entity(QStringLiteral("1:A"));
    big->width = 4;
    big->size = 2;
    Combobox* box = combobox(big);
    EXPECT_EQ(box->geometry(), QRect(16, 40, 64, 60));
    EXPECT_EQ(box->font().pixelSize(), 18);
}

TEST_F(Comboboxes, ColoursFromTheEntity) {
    // The picture has to exist before the box naming it is built.
    writePicture(QStringLiteral("bg.png"), Qt::blue);
    // A colour is read with or without the leading "#". For a picture name, or a text that is
    // neither picture nor colour, the layer colour is the invalid QColor().
    const struct {
        const char* fg;
        const char* bg;
        QColor title;
        QColor layer;
        bool picture;
    } cases[] = {
        {"ff0000", "", Qt::red, QColor(0xdd, 0xdd, 0xdd), false},
        {"#ff0000", "00ff00", Qt::red, Qt::green, false},
        {"", "bg.png", Qt::black, QColor(), true},
        {"", "nonsense", Qt::black, QColor(), false},
    };
    for (const auto& c : cases) {
        auto e = entity(QStringLiteral("1:A"));
        e->fgColor = QString::fromUtf8(c.fg);
        e->bgColor = QString::fromUtf8(c.bg);
        Combobox* box = combobox(e);
        EXPECT_EQ(box->titleColor(), c.title) << c.fg << c.bg;
        EXPECT_EQ(box->layerColor(), c.layer) << c.fg << c.bg;
        EXPECT_EQ(!box->backgroundImage().isNull(), c.picture) << c.bg;
        if (c.picture) {
            // The picture is fitted to the box, whatever size it had on disk.
            EXPECT_EQ(box->backgroundImage().size(), box->size());
        }
    }
}

TEST_F(Comboboxes, GradientStyleOnePaintsWhiteToGreyAndZeroCastsAShadow) {
    setConfig(QStringLiteral("Combo_Gradient_Color"), QStringLiteral("1"));
    // The option has an id but no text, so no letters are painted where the pixels are sampled.
    // The setting is made before the box is built.
    Combobox* box = combobox(entity(QStringLiteral("1:")));
    QImage image(box->size(), QImage::Format_ARGB32);
    box->render(&image);
    // The samples lie a few pixels inside the upper and lower edge, so the border does not count.
    // The top must be nearly white and the bottom close to 0x88, which is 136, give or take 12.
    const QColor top = image.pixelColor(box->width() / 4, 2);
    const QColor bottom = image.pixelColor(box->width() / 4, box->height() - 3);
    EXPECT_GT(top.red(), 240);
    EXPECT_NEAR(bottom.red(), 0x88, 12);
    EXPECT_FALSE(DropShadow::isCastOn(*box));

    setConfig(QStringLiteral("Combo_Gradient_Color"), QStringLiteral("0"));
    Combobox* shadowed = combobox(entity(QStringLiteral("1:A")));
    EXPECT_TRUE(DropShadow::isCastOn(*shadowed));
    // The shadow is not a Qt graphics effect on the box, so only DropShadow can tell that it is
    // there.
    EXPECT_EQ(shadowed->graphicsEffect(), nullptr);
}

TEST_F(Comboboxes, TenOptionsOpenThePopUpListCentred) {
    window.show();
    Combobox* box = combobox(entity(numbered(10)));
    box->click();
    auto* list = window.findChild<ComboboxSimple1*>();
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list->table()->rowCount(), 10);
    // 667 / 2 is 333 in whole numbers, so the list starts at 133 and is 400 high. It leaves 20 px
    // free on either side.
    EXPECT_EQ(list->table()->geometry(), QRect(20, 667 / 2 - 200, 375 - 40, 400));
    EXPECT_TRUE(globe()->isShowPopup);
    EXPECT_EQ(page.focused, box);
    EXPECT_TRUE(box->isSelectedState());
}

// The window turns while the short list is open: the list stays open, centred on the window, with
// every row inside it (a list taller than the window scrolls its rows), and a click on the last row
// chooses it.
TEST_F(Comboboxes, ATurnKeepsTheOpenListCentredWithEveryRowInReach) {
    // Ten options make a list 400 px high, more than the 375 px left after the turn, so that case
    // covers scrolling. Three options cover the turn both ways.
    const struct {
        int options;
        ScreenSize from;
        QSize to;
    } turns[] = {{3, portrait, {667, 375}}, {10, portrait, {667, 375}}, {3, landscape, {375, 667}}};
    for (const auto& turn : turns) {
        const std::string what = std::to_string(turn.options) + " options, " +
                                 std::to_string(turn.to.width()) + "x" + std::to_string(turn.to.height());
        useScreen(turn.from);
        window.show();
        Combobox* box = combobox(entity(numbered(turn.options)));
        box->click();
        auto* list = window.findChild<ComboboxSimple1*>();
        ASSERT_NE(list, nullptr) << what;
        const QPointer<PopUpView> popup = list->popview;
        ASSERT_TRUE(waitUntil([&] { return popup && popup->isVisible(); })) << what;
        ComboboxOptionTable* table = list->table();

        window.resize(turn.to);
        // Measured anew on every call, because the table moves while the test waits for the
        // layout.
        const auto tableFrame = [&] { return QRect(table->mapTo(&window, QPoint(0, 0)), table->size()); };
        EXPECT_TRUE(waitUntil([&] { return window.rect().contains(tableFrame()); })) << what;
        // One pixel is allowed for the rounding of odd heights.
        EXPECT_LE(std::abs(tableFrame().center().y() - turn.to.height() / 2), 1) << what;
        EXPECT_EQ(tableFrame().width(), turn.to.width() - 40) << what;

        const int last = turn.options - 1;
        // Scrolling comes before the row is measured, since visualRect depends on the scroll
        // position.
        table->scrollTo(table->model()->index(last, 0));
        const QRect row = table->visualRect(table->model()->index(last, 0));
        EXPECT_TRUE(table->viewport()->rect().contains(row)) << what << ": the last row shows whole";
        const QPoint at = table->viewport()->mapTo(&window, row.center());
        // The topmost widget at the row's middle belongs to the list, so nothing laid over it
        // would catch the click.
        EXPECT_TRUE(list->isAncestorOf(window.childAt(at))) << what << ": the last row takes the click";
        QTest::mouseClick(table->viewport(), Qt::LeftButton, {}, row.center());
        EXPECT_EQ(box->text(), QStringLiteral("item %1").arg(turn.options)) << what;
        EXPECT_TRUE(waitUntil([&] { return popup.isNull(); })) << what;
        // The window outlives each turn of the loop, so the box is removed here and does not carry
        // over into the next case.
        delete box;
    }
}

TEST_F(Comboboxes, ElevenOptionsPushTheLongListOnTheNavigationStack) {
    auto* root = new QWidget();
    BaseNavigationController navigation(root);
    // Declared after the navigation, the box is destroyed before it, so it is gone before the
    // navigation and its screens are.
    Combobox box(entity(numbered(11)), root, root);
    box.click();
    auto* list = qobject_cast<ComboboxTableView*>(navigation.topViewController());
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list->options.size(), 11);
    // The long list takes the place of the pop-up and does not come on top of it.
    EXPECT_EQ(window.findChild<ComboboxSimple1*>(), nullptr);
}

TEST_F(Comboboxes, RowTapCallsBothListenersRadioTapOnlyTheClick) {
    window.show();
    Combobox* box = combobox(entity(QStringLiteral("1:A;2:B")));
    MirrorProbe mirror(box);

    box->click();
    auto* list = window.findChild<ComboboxSimple1*>();
    ASSERT_NE(list, nullptr);
    const QPointer<PopUpView> popup = list->popview;
    // Emits the table's own signal, so the test covers what follows a row tap without depending on
    // where the row is drawn.
    emit list->table()->rowChosen(1);
    EXPECT_EQ(box->text(), QStringLiteral("B"));
    EXPECT_TRUE(box->options.value(QStringLiteral("2"))->selected);
    EXPECT_FALSE(box->options.value(QStringLiteral("1"))->selected);
    // The click on the box gives "focus 1"; the row then reports the item before the click.
    EXPECT_EQ(mirror.calls(), (QStringList{"focus 1", "item", "click"}));
    EXPECT_FALSE(globe()->isShowPopup);
    // The old pop-up has to be gone before the box is clicked again, or the search below could
    // find its list instead of the new one.
    EXPECT_TRUE(waitUntil([&] { return popup.isNull(); }));

    mirror.clear();
    box->setCancelComboboxHighlight();
    box->click();
    list = window.findChild<ComboboxSimple1*>();
    ASSERT_NE(list, nullptr);
    emit list->table()->radioChosen(0);
    EXPECT_EQ(box->text(), QStringLiteral("A"));
    // Cancelling the highlight gives "focus 0" and the second click "focus 1". The radio then adds
    // the click alone, although the choice changes to A just the same.
    EXPECT_EQ(mirror.calls(), (QStringList{"focus 0", "focus 1", "click"}));
}

TEST_F(Comboboxes, BackgroundTapClosesWithoutAChoice) {
    window.show();
    Combobox* box = combobox(entity(QStringLiteral("1:A;2:B")));
    box->click();
    auto* list = window.findChild<ComboboxSimple1*>();
    ASSERT_NE(list, nullptr);
    // Calls the handler of a tap beside the list directly. The box keeps the option it had.
    list->TapBgClickEvent();
    EXPECT_FALSE(globe()->isShowPopup);
    EXPECT_EQ(box->text(), QStringLiteral("A"));
}

TEST_F(Comboboxes, LongListRowTapSelectsPopsAndPressesTheLinkedButton) {
    auto* root = new QWidget();
    BaseNavigationController navigation(root);
    Combobox box(entity(numbered(12)), root, root);
    MirrorProbe mirror(&box);
    Button* linked = typeTwentyOne(QStringLiteral("c"));
    box.click();
    auto* list = qobject_cast<ComboboxTableView*>(navigation.topViewController());
    ASSERT_NE(list, nullptr);
    // Rows count from 0, so row 11 is "item 12".
    emit list->table()->rowChosen(11);
    EXPECT_EQ(box.text(), QStringLiteral("item 12"));
    EXPECT_EQ(navigation.topViewController(), root);
    // The button's keyVal names the box's param "c", so choosing a row presses it as well.
    EXPECT_EQ(page.pressed, QList<QWidget*>{linked});
    EXPECT_EQ(mirror.calls(), (QStringList{"focus 1", "item", "click"}));
}

// The long list is a screen of the navigation stack: its bar shows the page it is on, the paging
// buttons and the way back, which leaves the list with nothing chosen.
TEST_F(Comboboxes, LongListGoesBackWithoutAChoice) {
    for (const auto by : {WindowPointer::By::Mouse, WindowPointer::By::Finger}) {
        SCOPED_TRACE(WindowPointer::nameOf(by));
        auto* root = new QWidget();
        BaseNavigationController navigation(root);
        navigation.resize(375, 667);
        navigation.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&navigation));
        // Starts on the third option, so a list that wrongly chose its first row would change the
        // text.
        Combobox box(entity(numbered(15), QStringLiteral("3")), root, root);
        MirrorProbe mirror(&box);
        // A linked button is on the page so that an unwanted choice would show up as a press.
        typeTwentyOne(QStringLiteral("c"));
        box.click();
        ASSERT_TRUE(qobject_cast<ComboboxTableView*>(navigation.topViewController()));
        auto* bar = navigation.findChild<NavigationBar*>();
        ASSERT_TRUE(bar);
        ASSERT_TRUE(waitUntil([bar] { return bar->isVisible(); })) << "the list shows the navigation bar";
        // Fifteen options at ten a page make two pages.
        EXPECT_EQ(bar->title(), QStringLiteral("1 / 2"));
        ASSERT_TRUE(bar->rightView());
        const QList<QToolButton*> paging = bar->rightView()->findChildren<QToolButton*>();
        ASSERT_EQ(paging.size(), 2) << "< and >";
        for (const QToolButton* button : paging)
            EXPECT_TRUE(button->isVisible()) << button->text().toStdString();
        QPushButton* back = bar->leftButton();
        ASSERT_TRUE(back->isVisible());
        EXPECT_GE(back->height(), 44) << "a finger's reach";
        // Opening the list has already recorded "focus 1"; dropping it lets the check below demand
        // that going back makes no call at all.
        mirror.clear();
        WindowPointer(navigation.windowHandle(), by).tap(back->mapTo(&navigation, back->rect().center()));
        EXPECT_TRUE(waitUntil([&] { return navigation.topViewController() == root; }));
        EXPECT_EQ(box.text(), QStringLiteral("item 3"));
        EXPECT_TRUE(page.pressed.isEmpty());
        EXPECT_EQ(mirror.calls(), QStringList());
        // The page serves both passes of the loop, so its buttons are taken off before the next
        // pass adds its own.
        page.buttons.clear();
    }
}

TEST_F(Comboboxes, LinkedSubmitButtonFollowsKeyVal) {
    Combobox* box = combobox(entity(QStringLiteral("1:A")));
    // keyVal is a list of names separated by semicolons. "a;b" does not hold "c", so this button
    // is passed over although it comes first.
    typeTwentyOne(QStringLiteral("a;b"));
    Button* second = typeTwentyOne(QStringLiteral("c"));
    typeTwentyOne(QString());
    box->fun21Action();
    EXPECT_EQ(page.pressed, QList<QWidget*>{second});

    page.pressed.clear();
    page.buttons.clear();
    typeTwentyOne(QStringLiteral("x"));
    Button* any = typeTwentyOne(QStringLiteral(""));
    // This button would match too, but one call presses a single button, and an earlier one has
    // already been taken.
    typeTwentyOne(QStringLiteral("c"));
    box->fun21Action();
    EXPECT_EQ(page.pressed, QList<QWidget*>{any});
}

TEST_F(Comboboxes, LongListPagingAndTitle) {
    // A step moves ten rows and is then limited. Forward from row 20 of 30 would reach 30 and
    // stops at the last row, 29; with 80 options, forward from 45 stops at 49. Back from row 5
    // stops at 0.
    const struct {
        int first;
        bool forward;
        int count;
        int row;
    } steps[] = {{0, true, 30, 10},  {10, true, 30, 20}, {20, true, 30, 29}, {45, true, 80, 49},
                 {49, true, 80, 49}, {15, false, 80, 5}, {5, false, 80, 0}};
    for (const auto& s : steps)
        EXPECT_EQ(ComboboxTableView::pagedRow(s.first, s.forward, s.count), s.row) << s.first << s.count;

    // The page comes from the first visible row divided by ten and rounded up, with 1 as the
    // least: row 10 is still on page 1 and row 11 on page 2. Thirty options make three pages.
    const struct {
        int first;
        int count;
        const char* title;
    } titles[] = {
        {0, 30, "1 / 3"}, {10, 30, "1 / 3"}, {11, 30, "2 / 3"}, {20, 30, "2 / 3"}, {21, 30, "3 / 3"}};
    for (const auto& t : titles)
        EXPECT_EQ(ComboboxTableView::pageTitle(t.first, t.count), QString::fromUtf8(t.title)) << t.first;
}

TEST_F(Comboboxes, LongListOpensOnTheFirstPageAndStepsForward) {
    ComboboxTableView list(nullptr, [] {
        QList<std::shared_ptr<Option>> options;
        for (int i = 0; i < 30; ++i)
            options << std::make_shared<Option>(Option{QString::number(i), QString::number(i), false});
        return options;
    }());
    // The list is kept low so that there is enough left to scroll for rows 10 and 20 to reach its
    // top.
    list.resize(375, 200);
    list.show();
    EXPECT_EQ(list.title(), QStringLiteral("1 / 3"));
    list.changePage(ComboboxTableView::forwardTag);
    EXPECT_EQ(list.firstVisibleRow(), 10);
    // The title has not changed after the first step, because row 10 still counts as page 1.
    EXPECT_EQ(list.title(), QStringLiteral("1 / 3"));
    list.changePage(ComboboxTableView::forwardTag);
    EXPECT_EQ(list.firstVisibleRow(), 20);
}

// The names repeat when more options are asked for than there are names, and only the first option
// is marked as selected. The first three names all have a letter reaching below the line, which
// the test of the row height needs.
QList<std::shared_ptr<Option>> colourOptions(int count) {
    const QStringList names{QStringLiteral("Magenta"), QStringLiteral("Orange"), QStringLiteral("Grey"),
                            QStringLiteral("Yellow"), QStringLiteral("Purple")};
    QList<std::shared_ptr<Option>> options;
    for (int i = 0; i < count; ++i)
        options << std::make_shared<Option>(Option{QString::number(i), names[i % names.size()], i == 0});
    return options;
}

// Each option's text shows whole in its row, descenders too, in both lists on a phone and a tablet.
TEST_F(Comboboxes, EachOptionShowsItsWholeTextInItsRow) {
    for (const bool tablet : {false, true}) {
        // Set before the look is asked for, so that the look fits the device.
        globe()->isIpad = tablet;
        for (const bool longList : {false, true}) {
            SCOPED_TRACE(std::string(tablet ? "tablet, " : "phone, ") +
                         (longList ? "long list" : "short list"));
            const ComboboxOptionTable::RowLook look =
                longList ? ComboboxOptionTable::longListLook() : ComboboxOptionTable::shortListLook();
            ComboboxOptionTable table(colourOptions(3), look);
            table.resize(tablet ? 800 : 375, 600);
            table.show();
            for (int row = 0; row < table.rowCount(); ++row) {
                const QLabel* label = table.cellWidget(row, 0)->findChild<QLabel*>();
                ASSERT_TRUE(label);
                // The font height includes the part below the base line, so a label at least this
                // tall does not cut off a "g" or a "y".
                EXPECT_GE(label->height(), QFontMetrics(label->font()).height())
                    << label->text().toStdString();
                EXPECT_GE(label->y(), 0);
                // bottom() is the last pixel row inside the label, so the lowest one allowed is
                // the row height less one.
                EXPECT_LE(label->geometry().bottom(), look.rowHeight - 1);
            }
        }
    }
}

// The scroll bar's thumb stands out from the list at the end the list shows: at the top while the
// list shows its first rows, at the foot once it shows its last.
TEST_F(Comboboxes, TheLongListsThumbStandsOutAtTheEndTheListShows) {
    ComboboxTableView list(nullptr, colourOptions(15));
    list.resize(375, 340);
    list.show();
    QScrollBar* bar = list.table()->verticalScrollBar();
    // Fifteen rows do not fit into 340 px. The test waits until the layout has given the bar a
    // range, since without one there is no thumb to look for.
    ASSERT_TRUE(waitUntil([bar] { return bar->isVisible() && bar->maximum() > 0; }));
    // The lightness of the upper and of the lower half of the bar, its ends left out.
    const auto halves = [&list, bar] {
        // The bar over what lies behind it, as the screen shows it.
        const QImage picture = list.grab(QRect(bar->mapTo(&list, QPoint()), bar->size())).toImage();
        // Leaves out a piece as long as the bar is wide at both ends.
        const int end = bar->width();
        const int middle = picture.height() / 2;
        double upper = 0;
        double lower = 0;
        for (int y = end; y < picture.height() - end; ++y)
            for (int x = 0; x < picture.width(); ++x)
                (y < middle ? upper : lower) += QColor(picture.pixel(x, y)).lightnessF();
        return std::pair{upper, lower};
    };
    const auto [topUpper, topLower] = halves();
    EXPECT_LT(topUpper, topLower) << "the thumb stands out at the top";
    // Moves the list to its last rows, which must bring the darker half from the top to the foot.
    bar->setValue(bar->maximum());
    const auto [endUpper, endLower] = halves();
    EXPECT_GT(endUpper, endLower) << "the thumb stands out at the foot";
}

TEST_F(Comboboxes, CancelHighlightTellsTheFocusListenerFalse) {
    Combobox* box = combobox(entity(QStringLiteral("1:A")));
    MirrorProbe mirror(box);
    // Highlighting alone already tells the focus listener, without a click and without a list
    // being opened.
    box->setComboboxHighlight();
    box->setCancelComboboxHighlight();
    EXPECT_EQ(mirror.calls(), (QStringList{"focus 1", "focus 0"}));
    EXPECT_FALSE(box->isSelectedState());
}

} // namespace
