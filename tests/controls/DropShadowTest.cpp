/*
 * Checks that a control's shadow is painted by its parent, by rendering the parent into an image
 * and reading single pixels near the control's frame. The background is plain white, so a darker
 * or tinted pixel outside the frame comes from the shadow. The tests cast a shadow, then move,
 * hide, reparent or restyle the control and take a new picture for each reading.
 */
#include "ControlsFixture.h"

#include "controls/DropShadow.h"
#include "controls/Input.h"
#include "controls/InputLook.h"
#include "pagelink/InputEntity.h"

#include <QImage>

namespace {

// Shadows are painted by the parent under its children; a test reads them off the parent's picture.
class DropShadows : public ControlsTest {
protected:
    // The filled white background covers the whole image, which starts uninitialised, and lets
    // bare spots be compared with exact white. The parent need not be shown for render to work.
    void SetUp() override {
        ControlsTest::SetUp();
        parent.setAutoFillBackground(true);
        parent.setPalette(QPalette(Qt::white));
        parent.resize(400, 700);
        control.setGeometry(frame);
    }

    QImage picture() {
        QImage image(parent.size(), QImage::Format_ARGB32);
        parent.render(&image);
        return image;
    }

    // Just below the middle of the frame's bottom edge, where the shadow falls.
    static QPoint below(const QRect& box) { return {box.center().x(), box.bottom() + 2}; }
    QColor underCorner() { return picture().pixelColor(below(frame)); }
    QColor farAway() { return picture().pixelColor(390, 690); }

    const QRect frame{40, 40, 60, 30};
    QWidget parent;
    // Declared after the parent so that it is destroyed first; otherwise the parent would delete a
    // child that is not on the heap.
    QWidget control{&parent};
};

TEST_F(DropShadows, TheParentPaintsTheShadowOutsideTheFrameAndNoEffectIsSet) {
    EXPECT_EQ(underCorner(), QColor(Qt::white));
    DropShadow::gradientStyle(5).castOn(control);
    // White has lightness 255, so the spot must be more than 20 levels darker.
    EXPECT_LT(underCorner().lightness(), 235);
    EXPECT_EQ(farAway(), QColor(Qt::white));
    EXPECT_EQ(control.graphicsEffect(), nullptr);
    // The offset shifts the shadow down and right: the opposite corner stays nearly clear.
    EXPECT_GT(picture().pixelColor(frame.topLeft() - QPoint(3, 3)).lightness(), 240);

    DropShadow::removeFrom(control);
    EXPECT_EQ(underCorner(), QColor(Qt::white));
}

TEST_F(DropShadows, FollowsTheControlAsItMovesHidesAndChangesParent) {
    DropShadow::gradientStyle(0).castOn(control);
    control.move(100, 100);
    EXPECT_EQ(underCorner(), QColor(Qt::white));
    EXPECT_LT(picture().pixelColor(below(control.geometry())).lightness(), 235);

    // Back at the first frame the shadow would fall on the probed spot again, so white after
    // hide() can only come from the hiding.
    control.move(frame.topLeft());
    control.hide();
    EXPECT_EQ(underCorner(), QColor(Qt::white));
    control.show();
    EXPECT_LT(underCorner().lightness(), 235);

    QWidget other;
    other.setAutoFillBackground(true);
    other.setPalette(QPalette(Qt::white));
    other.resize(parent.size());
    control.setParent(&other);
    // Changing the parent hides a widget, and a hidden control has no shadow.
    control.show();
    EXPECT_EQ(underCorner(), QColor(Qt::white));
    QImage image(other.size(), QImage::Format_ARGB32);
    other.render(&image);
    EXPECT_LT(image.pixelColor(below(frame)).lightness(), 235);
    // The control must leave before the local parent goes out of scope, which would delete it as a
    // child although it is a fixture member.
    control.setParent(&parent);
}

TEST_F(DropShadows, CastingAgainReplacesTheShadow) {
    DropShadow::gradientStyle(0).castOn(control);
    const DropShadow glow{QPointF(0, 0), 8, InputLook::orange, 0};
    glow.castOn(control);
    ASSERT_NE(DropShadow::of(control), nullptr);
    EXPECT_EQ(*DropShadow::of(control), glow);
    // The new shadow has no offset, so it also shows to the left of the frame.
    const QColor beside = picture().pixelColor(frame.left() - 3, frame.center().y());
    // White and greys have equal red and blue, so the gap of 20 proves a tint and not mere
    // darkening.
    EXPECT_GT(beside.red(), beside.blue() + 20) << beside.name().toStdString();
}

// The focused input glows orange around its frame, painted under it by its parent; leaving the
// input takes the glow away.
TEST_F(DropShadows, TheFocusedInputGlows) {
    auto entity = std::make_shared<InputEntity>();
    entity->point_x = 1;
    entity->point_y = 1;
    entity->width = 6;
    entity->size = 1;
    entity->type = 1;
    Input input(entity, &parent);
    const QRect box = input.geometry();
    const QPoint beside(box.center().x(), box.bottom() + 3);
    EXPECT_EQ(picture().pixelColor(beside), QColor(Qt::white));
    // The style is applied by a direct call, so the test needs no active window or keyboard focus.
    input.hDrectBorderStyle();
    const QColor glow = picture().pixelColor(beside);
    EXPECT_GT(glow.red(), glow.blue() + 20) << glow.name().toStdString();
    EXPECT_EQ(input.graphicsEffect(), nullptr);
    input.restoreHDrectBorderStyle();
    EXPECT_EQ(picture().pixelColor(beside), QColor(Qt::white));
}

} // namespace
