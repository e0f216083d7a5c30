/*
 * Checks RadioButton by itself and as part of a page. A button takes its text, default value,
 * width and colours from an InputEntity and keeps an option with the id, the value and the
 * selected flag. A group has no object of its own: it is the buttons of one page list that share a
 * `param`, so the list handed to build or selectInGroup settles which others are reset. Changes
 * from a script come in through static functions, which pass the choice on to the controller held
 * in globe().
 */
#include "controls/RadioButton.h"
#include "controls/InputControlTable.h"
#include "controls/PageRadioButtons.h"

#include "InputFixture.h"

#include <QFontMetricsF>

#include <gtest/gtest.h>

// Radio buttons: title and option id from the option text, the frame with its state image, and
// the group rule that at most one button of a `param` is selected.

namespace {

class RadioButtonTest : public ControlsTest {
protected:
    // A default value of "2" makes the button start selected; "1" and "x" leave it unselected.
    static std::shared_ptr<InputEntity> radio(const QString& param, const QString& text,
                                              const char* defaultValue, int width = 2) {
        auto entity = inputEntity(4, 1, 1, width);
        entity->param = param;
        entity->strText = text;
        entity->defaultValue = QString::fromLatin1(defaultValue);
        return entity;
    }

    // Builds the radio buttons as the page builder does, into one page list.
    QList<RadioButton*> buildPage(const QList<std::shared_ptr<InputEntity>>& entities) {
        QList<RadioButton*> page;
        for (const auto& entity : entities) {
            // `page` holds only the buttons built so far, which are the ones a new selected button
            // has to reset. The entities must therefore come in page order.
            const auto built = InputControlTable::build(entity, &window, nullptr, page);
            // The cast is unchecked, so only radio entities may be passed in.
            page.append(static_cast<RadioButton*>(built.control));
        }
        return page;
    }

    // Besides collecting the states, this checks that button, option and state image agree, so
    // each test that calls it covers that as well.
    static QList<bool> states(const QList<RadioButton*>& buttons) {
        QList<bool> selected;
        for (const RadioButton* button : buttons) {
            EXPECT_EQ(button->isSelected(), button->option()->selected);
            EXPECT_EQ(button->imageName(), button->isSelected() ? "rb_true.png" : "rb_false.png");
            selected.append(button->isSelected());
        }
        return selected;
    }
};

TEST_F(RadioButtonTest, TitleAndOptionIdFromTheOptionText) {
    // The text is split at its first colon: "a:b:c" gives the id "a" and the title "b:c". Without
    // a colon the whole text serves as both, and a leading colon gives an empty id.
    const struct {
        const char* text;
        const char* title;
        const char* id;
    } rows[] = {
        {"7:Red", "Red", "7"}, {"Red", "Red", "Red"}, {"", "", ""}, {"a:b:c", "b:c", "a"}, {":x", "x", ""}};
    for (const auto& row : rows) {
        RadioButton button(radio(QStringLiteral("p"), QString::fromUtf8(row.text), "1"), false);
        EXPECT_EQ(button.text(), QString::fromUtf8(row.title)) << row.text;
        EXPECT_EQ(button.option()->value, QString::fromUtf8(row.title)) << row.text;
        EXPECT_EQ(button.option()->optionId, QString::fromUtf8(row.id)) << row.text;
    }
}

TEST_F(RadioButtonTest, SelectedAtBuildLeavesOnlyTheLastOfAGroupSelected) {
    const QList<RadioButton*> page = buildPage({
        radio(QStringLiteral("colour"), QStringLiteral("1:Red"), "2"),
        radio(QStringLiteral("size"), QStringLiteral("S"), "2"),
        radio(QStringLiteral("colour"), QStringLiteral("2:Blue"), "2"),
        radio(QStringLiteral("colour"), QStringLiteral("3:Green"), "2"),
        radio(QStringLiteral("size"), QStringLiteral("M"), "1"),
        radio(QStringLiteral("size"), QStringLiteral("L"), "x"),
    });
    // Red is reset when Blue is built, and Blue when Green is built. S keeps its selection,
    // because M and L belong to its group but do not start selected.
    EXPECT_EQ(states(page), (QList<bool>{false, true, false, true, false, false}));
}

TEST_F(RadioButtonTest, ChoosingSelectsOneOfTheGroupAndKeepsASelectedOneSelected) {
    const QList<RadioButton*> page = buildPage({
        radio(QStringLiteral("colour"), QStringLiteral("Red"), "2"),
        radio(QStringLiteral("colour"), QStringLiteral("Blue"), "1"),
        radio(QStringLiteral("size"), QStringLiteral("S"), "2"),
    });
    RadioButton::selectInGroup(page, page[1]);
    EXPECT_EQ(states(page), (QList<bool>{false, true, true}));
    // Choosing the selected button again must not switch it off, and the `size` group is untouched
    // both times.
    RadioButton::selectInGroup(page, page[1]);
    EXPECT_EQ(states(page), (QList<bool>{false, true, true}));
}

TEST_F(RadioButtonTest, FrameHoldsTheStateImageAndWidensForALongTitle) {
    // Cells of 16 points, one row 40 points high, a state image 20 points wide.
    RadioButton narrow(radio(QStringLiteral("p"), QStringLiteral("A"), "1", 2), false);
    EXPECT_EQ(narrow.geometry(), QRect(0, 0, 32 + 20, 40));

    const QString title = QStringLiteral("A rather long title");
    // The narrow button has already raised this shared maximum, and its 32 + 20 = 52 would hide
    // the smaller value expected below.
    globe()->widthestUI = 0;
    RadioButton wide(radio(QStringLiteral("p"), title, "1", 1), false);
    const qreal titleWidth = QFontMetricsF(wide.font()).horizontalAdvance(title);
    EXPECT_EQ(wide.width(), qRound(titleWidth + 20));
    // The frame grows with the title, but the page extent counts only the width asked for: one
    // cell of 16 plus the image.
    EXPECT_FLOAT_EQ(globe()->widthestUI, 16 + 20);
    EXPECT_FLOAT_EQ(globe()->highestUI, 40);
}

TEST_F(RadioButtonTest, ColoursOfTitleAndBackground) {
    auto entity = radio(QStringLiteral("p"), QStringLiteral("A"), "1");
    entity->fgColor = QStringLiteral("#0000FF");
    EXPECT_EQ(RadioButton(entity, false).titleColor(), QColor(Qt::blue));
    // A colour that cannot be read falls back to white.
    entity->fgColor = QStringLiteral("bad");
    EXPECT_EQ(RadioButton(entity, false).titleColor(), QColor(Qt::white));
}

// Stands in for the page: it notes which button a script asked to select and changes no state, so
// the test can tell the button's own work from the page's.
class GroupController : public QObject, public PageRadioButtons {
public:
    void jsChangeRadioButtonCheck(RadioButton* button) override { chosen = button; }
    RadioButton* chosen = nullptr;
};

TEST_F(RadioButtonTest, ScriptChangesApplyAtOnceAndLeaveTheGroupToThePage) {
    GroupController controller;
    globe()->viewController = &controller;
    RadioButton button(radio(QStringLiteral("p"), QStringLiteral("A"), "1"), false);
    RadioButton::jsChangedRadioButtonCheck(true, &button);
    EXPECT_TRUE(button.option()->selected);
    // The script call sets the option at once, but the button itself changes only when the page
    // applies the group rule, which this controller does not do.
    EXPECT_FALSE(button.isSelected());
    EXPECT_EQ(controller.chosen, &button);

    RadioButton::jsChangedRadioButtonValue(QStringLiteral("B"), &button);
    EXPECT_EQ(button.text(), QStringLiteral("B"));
    // Despite the function's name, the argument is the enabled state: false disables the button.
    RadioButton::jsChangedRadioButtonDisable(false, &button);
    EXPECT_FALSE(button.isEnabled());
    // The controller is a local object while globe() is shared, so the pointer must be cleared
    // before the test returns.
    globe()->viewController = nullptr;
}

} // namespace
