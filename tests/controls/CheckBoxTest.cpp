/*
 * Builds check boxes from entities and checks that text, option, state and picture agree. The
 * entity's text splits at the colon into id and value, and without a colon the whole text serves
 * as both. flip() acts at once, whereas the static jsChanged functions act later, so their test
 * has to wait on the event loop.
 */
#include "controls/CheckBox.h"

#include "InputFixture.h"

#include <gtest/gtest.h>

// Check boxes: a title behind one space, a tap that flips the state, and script changes that
// land a tenth of a second later.

namespace {

class CheckBoxTest : public ControlsTest {
protected:
    static std::shared_ptr<InputEntity> box(const QString& text) {
        auto entity = inputEntity(5, 1, 1, 2);
        entity->strText = text;
        return entity;
    }
};

TEST_F(CheckBoxTest, TitleStartsWithASpaceAndTheIdToo) {
    CheckBox withId(box(QStringLiteral("7:Red")), false);
    EXPECT_EQ(withId.text(), QStringLiteral(" Red"));
    EXPECT_EQ(withId.option()->optionId, QStringLiteral("7"));
    EXPECT_EQ(withId.titleColor(), QColor(Qt::black));

    // The second argument is the starting state, which the option and the picture take over
    // without a tap.
    CheckBox plain(box(QStringLiteral("Red")), true);
    EXPECT_EQ(plain.option()->optionId, QStringLiteral(" Red"));
    EXPECT_EQ(plain.option()->value, QStringLiteral(" Red"));
    EXPECT_TRUE(plain.option()->selected);
    EXPECT_EQ(plain.imageName(), QStringLiteral("ckb_true.png"));
}

TEST_F(CheckBoxTest, TapFlipsStateOptionAndImageTogether) {
    CheckBox check(box(QStringLiteral("A")), false);
    check.flip();
    EXPECT_TRUE(check.isSelected());
    EXPECT_TRUE(check.option()->selected);
    EXPECT_EQ(check.imageName(), QStringLiteral("ckb_true.png"));
    check.flip();
    EXPECT_FALSE(check.isSelected());
    EXPECT_FALSE(check.option()->selected);
    EXPECT_EQ(check.imageName(), QStringLiteral("ckb_false.png"));
}

TEST_F(CheckBoxTest, ScriptChangesLandATenthOfASecondLater) {
    CheckBox check(box(QStringLiteral("A")), false);
    CheckBox::jsChangedCheck(true, &check);
    CheckBox::jsChangedValue(QStringLiteral(" B"), &check);
    // Right after the two calls the box still shows its old state and text.
    EXPECT_FALSE(check.isSelected());
    EXPECT_EQ(check.text(), QStringLiteral(" A"));
    // Waits for both changes together, so the checks below see the settled box.
    EXPECT_TRUE(waitUntil([&] { return check.isSelected() && check.text() == QStringLiteral(" B"); }));
    EXPECT_TRUE(check.option()->selected);
    EXPECT_EQ(check.imageName(), QStringLiteral("ckb_true.png"));
}

} // namespace
