/*
 * Checks the size, picture and colours of the two input types that take a camera picture or a
 * chosen file. The tests build the controls straight from an entity, mostly without a parent, and
 * read their geometry, their look or a grabbed image. Sizes come from the fixture's grid, where a
 * cell is 16 wide and a row 40 high.
 */
#include "controls/BundleImage.h"
#include "controls/Input7Type.h"
#include "controls/Input8Type.h"

#include "InputFixture.h"

#include <gtest/gtest.h>

// The camera input (a painted button) and the file input (a field with the file icon).

namespace {

class InputCameraFileTest : public ControlsTest {};

TEST_F(InputCameraFileTest, CameraButtonIsFiveCellsByDefaultAndOneScaledRowHigh) {
    // Width 0 means five cells, 5 * 16 = 80, and otherwise the given cells count, 3 * 16 = 48. The
    // height is 20 * (size + 1): 20, 40 and 60 for sizes 0, 1 and 2.
    const struct {
        int width, size;
        QSize expected;
    } rows[] = {{0, 1, {80, 40}}, {0, 2, {80, 60}}, {3, 1, {48, 40}}, {0, 0, {80, 20}}};
    for (const auto& row : rows) {
        auto entity = inputEntity(7, 1, 1, row.width);
        entity->size = row.size;
        EXPECT_EQ(Input7Type(entity).size(), row.expected) << row.width << " " << row.size;
    }
}

TEST_F(InputCameraFileTest, CameraImageShrinksToTheButtonHeightKeepingItsAspect) {
    EXPECT_EQ(Input7Type::scaleToSize(QPixmap(100, 60), 50, 30).size(), QSize(50, 30));
    const QPixmap image = BundleImage::pixmap(QStringLiteral("camera_image.png"));
    // The sizes expected below are worked out from 36 by 28, so another picture must stop the test
    // here. At height 20 the width is 36 * 20 / 28 = 25 in whole numbers.
    ASSERT_EQ(image.size(), QSize(36, 28));

    // Rows of 40 points hold the image as it comes; half a row (size 0) is lower than the image.
    EXPECT_EQ(Input7Type(inputEntity(7)).image().size(), QSize(36, 28));
    auto entity = inputEntity(7);
    entity->size = 0;
    EXPECT_EQ(Input7Type(entity).image().size(), QSize(36 * 20 / 28, 20));
}

TEST_F(InputCameraFileTest, PressedCameraButtonTurnsBlueAtTheTopAndDisabledOneDarkGrey) {
    Input7Type camera(inputEntity(7), &window);
    camera.setDown(true);
    EXPECT_EQ(camera.gradientTopColor(), QColor(0, 0, 255));
    camera.setDown(false);
    EXPECT_EQ(camera.gradientTopColor(), QColor(Qt::white));

    auto disabled = inputEntity(7);
    disabled->disable = 1;
    Input7Type grey(disabled);
    EXPECT_FALSE(grey.isEnabled());
    const QImage drawn = grey.grab().toImage();
    EXPECT_EQ(drawn.pixelColor(40, 2), InputLook::darkGrey);
}

TEST_F(InputCameraFileTest, FileFieldStaysShortOfTheScreenWhateverItsStart) {
    useScreen({320, 568});
    for (int column : {1, 5}) {
        // A hundred cells would be 1600 wide, so the field is held at 320 - 5 = 315. The start
        // column is not subtracted, which is why both columns give the same width.
        auto entity = inputEntity(8, column, 1, 100);
        EXPECT_EQ(Input8Type(entity).width(), 315) << column;
    }
    auto entity = inputEntity(8);
    // With no width given the length counts: 6 cells of 16 make 96.
    entity->len1 = 6;
    EXPECT_EQ(Input8Type(entity).width(), 96);
}

// A chosen picture's name longer than the field shows its start, as the start of a short name
// shows, and its end is cut.
TEST_F(InputCameraFileTest, FileFieldShowsTheStartOfALongChosenName) {
    auto entity = inputEntity(8);
    entity->len1 = 6;
    const auto shown = [&entity](const QString& name) {
        Input8Type field(entity);
        field.show();
        field.setText(name);
        return field.grab().toImage();
    };
    const QImage whole = shown(QStringLiteral("Ht1765"));
    const QImage cut = shown(QStringLiteral("Ht1765432109876.jpg"));
    ASSERT_EQ(whole.size(), cut.size());
    // Only the left fifth is compared, about 19 of 96 points, because both names begin with the
    // same letters there and differ further right.
    EXPECT_EQ(cut.copy(0, 0, cut.width() / 5, cut.height()),
              whole.copy(0, 0, whole.width() / 5, whole.height()))
        << "the name begins at the field's left";
}

TEST_F(InputCameraFileTest, FileFieldColoursTextAndDisabledLook) {
    auto entity = inputEntity(8);
    // A file name is no colour, so the background must fall back to white.
    entity->bgColor = QStringLiteral("picture.png");
    entity->fgColor = QStringLiteral("#FF0000");
    entity->defaultValue = QStringLiteral("photo");
    Input8Type field(entity);
    EXPECT_EQ(field.look().background, QColor(Qt::white));
    EXPECT_EQ(field.look().text, QColor(Qt::red));
    EXPECT_EQ(field.text(), QStringLiteral("photo"));
    // The default text is shown but does not count as a chosen file.
    EXPECT_FALSE(field.hasData());
    EXPECT_EQ(Input8Type::getInputLength(*entity), 0);

    field.disableUse();
    EXPECT_FALSE(field.isEnabled());
    // The grey background may come after the call, so it is awaited, whereas normalUse has to
    // restore white at once.
    EXPECT_TRUE(waitUntil([&] { return field.look().background == InputLook::darkGrey; }));
    field.normalUse();
    EXPECT_EQ(field.look().background, QColor(Qt::white));
}

} // namespace
