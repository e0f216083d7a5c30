/*
 * Lays out a colour code row at three widths and checks where the code field and the delete button
 * land.
 */
#include "ControlsFixture.h"

#include "controls/ColorCodeView.h"

namespace {

using ColourCodeRows = ControlsTest;

TEST_F(ColourCodeRows, FieldAndButtonFollowTheRowWidth) {
    // The button keeps 62 px from its left edge to the row's right end: 320 gives 258, 150 gives
    // 88.
    const struct {
        int width;
        QRectF field;
        QRect button;
    } cases[] = {
        {320, QRectF(5, 4, 640.0 / 3, 45), QRect(258, 6, 60, 40)},
        {160, QRectF(2, 4, 320.0 / 3 - 13, 45), QRect(98, 6, 60, 40)},
        {150, QRectF(2, 4, 87, 45), QRect(88, 6, 60, 40)},
    };
    for (const auto& c : cases) {
        ColorCodeView row;
        row.setGeometry(0, 60, c.width, 55);
        row.setTag(3);
        row.setView();
        // toRect() rounds the fractions: 640 / 3 becomes 213.
        EXPECT_EQ(row.codeStringField->geometry(), c.field.toRect()) << c.width;
        EXPECT_EQ(row.deleteCodeViewButton->geometry(), c.button) << c.width;
        EXPECT_TRUE(row.codeStringField->isReadOnly());
        EXPECT_EQ(row.deleteCodeViewButton->text(), QStringLiteral("删除"));
        EXPECT_EQ(row.deleteCodeViewButton->property("tag").toInt(), 3);
    }
}

} // namespace
