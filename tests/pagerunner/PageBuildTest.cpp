/*
 * Checks what a controller makes of an arriving page: which controls it builds, where they stand
 * and which one takes the focus. arrive() hands over a list of entities, and their order can
 * decide the outcome, as with submit buttons and radio groups. Results are read from the lists in
 * controls(), from the geometry and from the global state, which also feeds into the build, as
 * isOnLine does. Some tests let several pages arrive on the same controller, so what the page
 * before left behind counts too.
 */
#include "PageRunnerFixture.h"

#include "controls/Button.h"
#include "controls/ControlBlock.h"
#include "controls/FooterView.h"
#include "controls/HeaderView.h"
#include "controls/Input.h"
#include "controls/RadioButton.h"
#include "controls/ScrollView.h"
#include "controls/Text.h"
#include "core/Tools.h"
#include "pagelink/MessageEntity.h"
#include "pagelink/SettingEntity.h"
#include "pagerunner/DialogViewController.h"
#include "script/JSExecute.h"

#include <QApplication>

namespace {

using PageBuild = PageRunnerTest;

TEST_F(PageBuild, ControlsStandOnTheGridOfTheHeaderLayout) {
    auto title = text(QStringLiteral("Stock count"), 3, 5);
    auto qty = input(QStringLiteral("qty"));
    auto ok = button(QStringLiteral("OK"), 6, QStringLiteral("commit"));
    arrive({header(2), title, qty, ok});

    // Bitmap 2 picks layout index 1, with columns 14.0625 wide and rows 25 high. The label's
    // column 3 and row 5 are turned into pixels on that grid below.
    EXPECT_EQ(globe()->xmlBitmap.load(), 1);
    EXPECT_FLOAT_EQ(globe()->bitmap, 14.0625f);
    EXPECT_FLOAT_EQ(globe()->clospan_height, 25);
    const PageControls& page = controller->controls();
    ASSERT_EQ(page.allTexts.size(), 1);
    ASSERT_EQ(page.allInputs.size(), 1);
    ASSERT_EQ(page.allButtons.size(), 1);
    Text* label = page.allTexts.first();
    EXPECT_EQ(label->text(), "Stock count");
    QWidget* content = controller->contentView()->contentView();
    EXPECT_TRUE(content->isAncestorOf(label));
    // Both agree only if the label's parent lies at the origin of the content, so a control keeps
    // its page position even inside a block.
    EXPECT_EQ(label->mapTo(content, QPoint()), label->pos());
    EXPECT_EQ(label->x(), qRound(Tools::getPointx(3, 0)));
    EXPECT_EQ(label->y(), qRound(Tools::getPointy(5, 0)));
    EXPECT_FALSE(label->isHidden());
    EXPECT_EQ(title->fgColor, "#000000");
    EXPECT_EQ(controller->autoFunc6ButtonUrl, "commit");
    EXPECT_EQ(controller->contentView()->geometry(), QRect(0, 20, 375, 647));
}

TEST_F(PageBuild, LayoutIndexFollowsTheHeaderBitmap) {
    // From 1 up the rows fit (bitmap - 1) modulo 4, so 6 gives 1 and 8 gives 3. Bitmap 0 falls
    // outside that and gives layout 0.
    const QList<std::pair<int, int>> cases{{0, 0}, {1, 0}, {4, 3}, {5, 0}, {6, 1}, {8, 3}, {9, 0}};
    for (const auto& [bitmap, index] : cases) {
        arrive({header(bitmap), text(QStringLiteral("x"))});
        EXPECT_EQ(globe()->xmlBitmap.load(), index) << "bitmap " << bitmap;
    }
}

TEST_F(PageBuild, HeaderAndFooterBarsBuildOnlyTheirShownKinds) {
    auto head =
        bar(QStringLiteral("head"), {text(QStringLiteral("Title")), input(QStringLiteral("skipped"))});
    // A bar without a colour of its own takes the page's, and the build writes it into the entity.
    head->bgColor.clear();
    auto foot = bar(QStringLiteral("FOOT"), {button(QStringLiteral("F4"))});
    auto page = header(1);
    page->bgColor = QStringLiteral("#123456");
    arrive({page, head, foot, text(QStringLiteral("Body"))});

    ASSERT_TRUE(controller->mHeaderView);
    ASSERT_TRUE(controller->mFooterView);
    EXPECT_EQ(head->bgColor, "#123456");
    // Both bars are 60 high: the content starts at 20 + 60 = 80 and ends at the footer's 607,
    // which leaves 527.
    EXPECT_EQ(controller->mHeaderView->geometry(), QRect(0, 20, 375, 60));
    EXPECT_EQ(controller->mFooterView->geometry(), QRect(0, 607, 375, 60));
    EXPECT_EQ(controller->contentView()->geometry(), QRect(0, 80, 375, 527));
    EXPECT_FLOAT_EQ(controller->footer_position_y, 607);
    // Title and Body: controls of a bar join the same lists as those of the body. The input in the
    // header bar is left out.
    EXPECT_EQ(controller->controls().allTexts.size(), 2);
    EXPECT_TRUE(controller->controls().allInputs.isEmpty());
    EXPECT_TRUE(
        controller->mFooterView->contentView()->isAncestorOf(controller->controls().allButtons.first()));

    arrive({header(1), text(QStringLiteral("Next"))});
    EXPECT_FALSE(controller->mHeaderView);
    EXPECT_FALSE(controller->mFooterView);
    EXPECT_EQ(controller->contentView()->geometry(), QRect(0, 20, 375, 647));
}

TEST_F(PageBuild, ANewPageReplacesTheControlsOfTheOldOne) {
    arrive({header(), text(QStringLiteral("old")), input(QStringLiteral("a")), button(QStringLiteral("Go"))});
    // The old label is deleted some time after arrive() returns, but must have left the content by
    // then. The QPointer shows when it is really gone.
    QPointer<Text> old = controller->controls().allTexts.first();
    const qsizetype topLevels = QApplication::topLevelWidgets().size();
    arrive({header(), text(QStringLiteral("new"))});
    // The old controls leave inside the window, never as top-level widgets of their own.
    EXPECT_EQ(QApplication::topLevelWidgets().size(), topLevels);
    EXPECT_EQ(controller->contentView()->contentView()->findChildren<Text*>().size(), 1);
    waitUntil([&] { return old.isNull(); });
    EXPECT_TRUE(old.isNull());
    EXPECT_EQ(controller->controls().allTexts.size(), 1);
    EXPECT_TRUE(controller->controls().allInputs.isEmpty());
    EXPECT_TRUE(controller->controls().allButtons.isEmpty());
    EXPECT_EQ(controller->contentView()->contentView()->findChildren<Text*>().size(), 1);
}

TEST_F(PageBuild, ControlsOfALongPageStandAtTheirGridPointsInPageOrder) {
    PageArray page{header()};
    // Enough rows for three blocks, so grid points and order are checked across their borders too.
    // The column runs 2, 3, 1 as the row grows.
    for (int row = 1; row <= 3 * ControlBlock::capacity; ++row)
        page << text(QStringLiteral("row %1").arg(row), 1 + row % 3, row);
    arrive(page);

    QWidget* content = controller->contentView()->contentView();
    const auto& texts = controller->controls().allTexts;
    ASSERT_EQ(texts.size(), 3 * ControlBlock::capacity);
    for (int row = 1; row <= texts.size(); ++row) {
        Text* label = texts[row - 1];
        EXPECT_FALSE(label->isHidden());
        EXPECT_EQ(label->mapTo(content, QPoint()),
                  QPoint(qRound(Tools::getPointx(1 + row % 3, 0)), qRound(Tools::getPointy(row, 0))))
            << row;
    }
    EXPECT_EQ(ControlBlock::controlsOf(content), liveControls<QWidget>(texts));
}

TEST_F(PageBuild, SubmitButtonsOfThePage) {
    struct Case {
        const char* name;
        PageArray buttons;
        bool online;
        QString autoUrl;
        QString batchUrl;
    };
    // autoUrl is the url of the first type 6 button, but a type 66 button leaves it empty, both
    // ahead of it online and behind it offline. batchUrl keeps the text before the semicolon, so
    // menu;x gives menu.
    const QList<Case> cases{
        {"first type 6 wins", {button("a", 6, "one"), button("b", 6, "two")}, true, "one", ""},
        {"type 66 before type 6", {button("m", 66, "menu;x"), button("b", 6, "two")}, true, "", "menu"},
        {"type 66 offline clears", {button("b", 6, "two"), button("m", 66, "menu")}, false, "", "menu"},
    };
    for (const Case& c : cases) {
        globe()->isOnLine = c.online;
        PageArray page{header()};
        page.append(c.buttons);
        arrive(page);
        EXPECT_EQ(controller->autoFunc6ButtonUrl, c.autoUrl) << c.name;
        EXPECT_EQ(globe()->batchCommitUrl.get(), c.batchUrl) << c.name;
    }
}

TEST_F(PageBuild, AMessageEndsTheBuild) {
    auto message = std::make_shared<MessageEntity>();
    message->title = QStringLiteral("Stopped");
    // The build stops at the message: what came before stays, what follows is not made. The late
    // input asks for focus 3, so currentInput would show it if it were built.
    arrive({header(), text(QStringLiteral("before")), message, text(QStringLiteral("after")),
            input(QStringLiteral("late"), 1, 3)});
    ASSERT_EQ(controller->controls().allTexts.size(), 1);
    EXPECT_EQ(controller->controls().allTexts.first()->text(), "before");
    EXPECT_TRUE(controller->controls().allInputs.isEmpty());
    EXPECT_FALSE(globe()->currentInput.get());
}

TEST_F(PageBuild, RadioButtonCheckedByDefaultUnchecksItsGroup) {
    auto first = input(QStringLiteral("colour"), 4);
    first->defaultValue = QStringLiteral("2");
    auto second = input(QStringLiteral("colour"), 4);
    second->defaultValue = QStringLiteral("2");
    auto plain = input(QStringLiteral("colour"), 4);
    plain->defaultValue = QStringLiteral("1");
    // The first two both have the default that checks them, and they share a param. The later one
    // wins, because checking it clears the one built before.
    arrive({header(), first, second, plain});
    const auto& radios = controller->controls().allRadioButton;
    ASSERT_EQ(radios.size(), 3);
    EXPECT_FALSE(radios[0]->isSelected());
    EXPECT_TRUE(radios[1]->isSelected());
    EXPECT_FALSE(radios[2]->isSelected());
}

TEST_F(PageBuild, InputsWithoutParamOrOfUnknownTypeGetNoControl) {
    auto hidden = input(QStringLiteral("h"), 10);
    // Four inputs, one control: the empty param and types 3 and 11 give none, and type 10 goes to
    // a list of its own, without a parent widget.
    arrive(
        {header(), input(QString()), input(QStringLiteral("x"), 3), input(QStringLiteral("y"), 11), hidden});
    EXPECT_TRUE(controller->controls().allInputs.isEmpty());
    ASSERT_EQ(controller->controls().allHinddleInputs.size(), 1);
    EXPECT_FALSE(controller->controls().allHinddleInputs.first()->parentWidget());
}

TEST_F(PageBuild, TheLastScriptFileSettingIsKept) {
    auto first = std::make_shared<SettingEntity>();
    first->name = QStringLiteral("SCRIPTFILE");
    first->value = QStringLiteral("a.js");
    auto second = std::make_shared<SettingEntity>();
    // Differs from the first in case only, yet it counts as the same setting and takes its place,
    // so a single entry is left.
    second->name = QStringLiteral("scriptfile");
    second->value = QStringLiteral("b.js");
    arrive({header(), first, second});
    ASSERT_EQ(controller->controls().jsSetting.size(), 1);
    EXPECT_EQ(controller->controls().jsSetting.first()->value, "b.js");
}

TEST_F(PageBuild, ADialogPageGoesToADialogController) {
    arrive({header(1, 2), text(QStringLiteral("Confirm"))});
    // The dialog is looked up after pending events have run. The page fills the dialog's own lists
    // and leaves the controller's empty, and the global viewController moves on to the dialog.
    QCoreApplication::processEvents();
    auto* dialog = controller->findChild<DialogViewController*>();
    ASSERT_TRUE(dialog);
    EXPECT_TRUE(JSExecute::getInstence()->dialogBOOL);
    EXPECT_TRUE(controller->controls().allTexts.isEmpty());
    ASSERT_EQ(dialog->controls().allTexts.size(), 1);
    EXPECT_EQ(dialog->controls().allTexts.first()->text(), "Confirm");
    EXPECT_EQ(Globe::getInstall()->viewController.get(), dialog);
}

TEST_F(PageBuild, InitialFocus) {
    struct Case {
        const char* name;
        std::function<PageArray()> page;
        QString currentParam;
        QString focusView;
    };
    // The current input and the focus view can differ: with a button ahead of the first input the
    // button is the focus view and no input is current. A leading radio button is passed over for
    // the first text input.
    const QList<Case> cases{
        {"last input with focus 3 wins",
         [] {
             return PageArray{header(), input("a", 1, 3), input("b", 1, 2), input("c", 1, 3)};
         },
         "c", "c"},
        {"focus 2 alone takes the focus",
         [] {
             return PageArray{header(), input("a"), input("b", 1, 2)};
         },
         "b", "b"},
        {"a button before the first input is the focus view",
         [] {
             return PageArray{header(), button("Go"), input("a")};
         },
         "", "Go"},
        {"a radio button first: the first text input is current",
         [] {
             return PageArray{header(), input("r", 4), input("a"), input("b")};
         },
         "a", "a"},
    };
    for (const Case& c : cases) {
        arrive(c.page());
        EXPECT_EQ(controller->currentInputParam().value_or(QString()), c.currentParam) << c.name;
        QString focus;
        // The focus view may be a button or an input, so a button is named by its value and an
        // input by its entity's param.
        if (auto* b = qobject_cast<Button*>(controller->focusView.data()))
            focus = b->buttonEntity->value;
        else if (auto entity = controller->inputEntity(controller->focusView.data()))
            focus = entity->param;
        EXPECT_EQ(focus, c.focusView) << c.name;
    }
}

TEST_F(PageBuild, TheCameraReaderClosesOnAPageWithoutScannerInput) {
    auto scanner = input(QStringLiteral("code"));
    scanner->bar = 2;
    globe()->isOpenZbarScan = true;
    // bar = 2 marks the input as one for the scanner, so the reader stays open. The next page has
    // no such input and closes it.
    arrive({header(), scanner});
    EXPECT_TRUE(globe()->isOpenZbarScan);
    arrive({header(), input(QStringLiteral("qty"))});
    EXPECT_FALSE(globe()->isOpenZbarScan);
}

TEST_F(PageBuild, AnEmptyPageChangesNothing) {
    arrive({header(), text(QStringLiteral("kept"))});
    // No entities at all, so not even the old controls are cleared.
    arrive({});
    ASSERT_EQ(controller->controls().allTexts.size(), 1);
    EXPECT_EQ(controller->controls().allTexts.first()->text(), "kept");
}

TEST_F(PageBuild, LandscapeKeepsThePortraitGridCounts) {
    globe()->screenWidth = 667;
    globe()->screenHight = 375;
    globe()->UIDirection = 1;
    // Layout 0 starts from portrait cells of 18.75 by 30. The counts stay and the cells stretch:
    // 667 / 20 = 33.35 wide and 375 / 22, about 17.05, high. The font is 4 less than the cell
    // height.
    globe()->xmlBitmap = 0;
    controller->landscapeAdapter();
    // 375 / 18.75 = 20 columns and 667 / 30 = 22 rows, spread over the landscape screen.
    EXPECT_FLOAT_EQ(globe()->bitmap, 667.0f / 20);
    EXPECT_FLOAT_EQ(globe()->clospan_height, 375.0f / 22);
    EXPECT_FLOAT_EQ(globe()->fontSize, 375.0f / 22 - 4);

    // A row count given here replaces the derived counts on both axes: 667 / 10 = 66.7 and 375 /
    // 10 = 37.5.
    globe()->Screen_Info_rows = 10;
    controller->landscapeAdapter();
    EXPECT_FLOAT_EQ(globe()->bitmap, 66.7f);
    EXPECT_FLOAT_EQ(globe()->clospan_height, 37.5f);
}

} // namespace
