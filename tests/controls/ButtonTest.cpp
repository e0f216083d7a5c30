/*
 * Builds buttons from entities and checks the frame, font, title and painted body that follow from
 * the entity's numbers and the configuration. The fixture sets a flat style and no focus colour,
 * and tests that need another look change the configuration themselves. Colours are read from
 * grabbed images, so they show what is really painted for the current state. Frames also feed the
 * shared extents in globe(), which the frame tests compare with the button's far edges.
 */
#include "ControlsFixture.h"

#include "controls/Button.h"
#include "controls/DropShadow.h"
#include "controls/GradientButton.h"

#include <QCoreApplication>
#include <QFontMetricsF>
#include <QImage>

#include <utility>

namespace {

class ButtonControl : public ControlsTest {
protected:
    void SetUp() override {
        // The base fixture goes first, so that the two settings below are not overwritten by its
        // own preparation.
        ControlsTest::SetUp();
        setConfig(QStringLiteral("ButtonFocusBgColor"), QString());
        setConfig(QStringLiteral("Btn_Gradient_Color"), QStringLiteral("0"));
    }

    // The colour of the button's body at its middle, away from the corners and the title.
    static QColor bodyAt(Button& control, int y) { return control.grab().toImage().pixelColor(4, y); }
    // What the button paints by itself, without the window's background behind it.
    static QColor paintedAlone(Button& control) {
        QImage image(control.size(), QImage::Format_ARGB32);
        // A new QImage holds undefined pixels; cleared first, it keeps alpha 0 wherever the button
        // paints nothing.
        image.fill(Qt::transparent);
        control.render(&image, QPoint(), QRegion(), QWidget::DrawChildren);
        return image.pixelColor(4, control.height() / 2);
    }
    static QColor middleOf(Button& control) { return bodyAt(control, control.height() / 2); }

    // Twelve steps per channel leave room for the shading of a gradient one or two rows from its
    // end.
    static void expectNear(const QColor& actual, const QColor& expected) {
        EXPECT_NEAR(actual.red(), expected.red(), 12) << actual.name().toStdString();
        EXPECT_NEAR(actual.green(), expected.green(), 12) << actual.name().toStdString();
        EXPECT_NEAR(actual.blue(), expected.blue(), 12) << actual.name().toStdString();
    }
};

TEST_F(ButtonControl, FontFollowsSizeAndFontAdjustCode) {
    const struct {
        int size;
        int code;
        float points;
    } cases[] = {{1, 0, 12}, {2, 5, 27}, {1, 133, 6}, {1, 10, 12}, {1, 128, 12}, {0, 0, 6}};
    for (const auto& c : cases) {
        auto entity = button(1, 1, 4, 1, QStringLiteral("OK"));
        entity->size = c.size;
        entity->fontSize = c.code;
        Button control(entity);
        EXPECT_NEAR(control.fontPoints(), c.points, 1e-4) << c.size << "/" << c.code;
        EXPECT_EQ(control.font().pixelSize(), qRound(c.points));
    }
}

// Columns are 16 wide, positions count half rows of 20 and heights full rows of 40. x is 2 * 16
// plus five tenths of a column, 40; y is 4 * 20 less two tenths of a row, 72, as 130 is 128 + 2.
// The extents are the far edges: 72 + 80 = 152 and 40 + 64 = 104.
TEST_F(ButtonControl, FrameStandsOnTheGridInHalfRows) {
    auto entity = button(3, 5, 4, 2, QStringLiteral("Send"));
    entity->adjustX = 5;
    entity->adjustY = 130;
    Button control(entity, &window);
    EXPECT_EQ(control.geometry(), QRect(40, 72, 64, 80));
    EXPECT_TRUE(control.wrapsTitle());
    EXPECT_FLOAT_EQ(globe()->highestUI, 152);
    EXPECT_FLOAT_EQ(globe()->widthestUI, 104);
}

TEST_F(ButtonControl, NarrowWidthsAreMeasuredFromTheTitle) {
    // Widths 0 and 1 both mean as wide as the title, which gives 0 for an empty one. From 2 on the
    // columns decide, 2 * 16 = 32, even if the title is longer.
    for (int width : {0, 1}) {
        Button control(button(1, 1, width, 1, QStringLiteral("Measured")));
        EXPECT_EQ(control.width(),
                  qRound(QFontMetricsF(control.font()).horizontalAdvance(QStringLiteral("Measured"))));
    }
    EXPECT_EQ(Button(button(1, 1, 0, 1, QString())).width(), 0);
    EXPECT_EQ(Button(button(1, 1, 2, 1, QStringLiteral("Measured"))).width(), 32);
}

// Ten columns from x = 320 would end at 480, so the width is cut to the 55 left before the edge at
// 375.
TEST_F(ButtonControl, RightEdgeIsCutAtTheScreenEdge) {
    Button control(button(21, 1, 10, 1, QStringLiteral("Edge")), &window);
    EXPECT_EQ(control.x(), 320);
    EXPECT_EQ(control.width(), 375 - 320);
}

TEST_F(ButtonControl, OneRowButtonsGrowWithTheFontAndClipTheirTitle) {
    auto entity = button(1, 1, 4, 0, QStringLiteral("Row"));
    entity->size = 2;
    entity->fontSize = 5;
    Button grown(entity);
    // A height of 0 makes one row that grows with the font: 60 for size 2, times 1.5 for the code,
    // is 90. Size 0 halves the row of 40 to 20.
    EXPECT_EQ(grown.height(), 90);
    EXPECT_FALSE(grown.wrapsTitle());
    auto half = button(1, 1, 4, 0, QStringLiteral("Row"));
    half->size = 0;
    EXPECT_EQ(Button(half).height(), 20);
}

// The mode sets only the horizontal side and leaves the title centred vertically. A position such
// as 4, 5 or 9 overrides both directions, while 14 is outside the known ones and falls back to the
// mode: right for mode 5.
TEST_F(ButtonControl, ModeAndPositionAlignTheTitle) {
    const struct {
        int mode;
        int position;
        Qt::Alignment alignment;
    } cases[] = {
        {5, 0, Qt::AlignRight | Qt::AlignVCenter}, {1, 0, Qt::AlignHCenter | Qt::AlignVCenter},
        {5, 5, Qt::AlignLeft | Qt::AlignTop},      {0, 4, Qt::AlignHCenter | Qt::AlignTop},
        {0, 9, Qt::AlignLeft | Qt::AlignBottom},   {5, 14, Qt::AlignRight | Qt::AlignVCenter},
    };
    for (const auto& c : cases) {
        auto entity = button(1, 1, 4, 1, QStringLiteral("T"));
        entity->mode = c.mode;
        entity->position = c.position;
        EXPECT_EQ(Button(entity).titleAlignment(), c.alignment) << c.mode << "/" << c.position;
    }
}

TEST_F(ButtonControl, TitleColourFromForegroundText) {
    for (const QString& text : {QStringLiteral("FF0000"), QStringLiteral("#FF0000")}) {
        auto entity = button(1, 1, 4, 1, QStringLiteral("T"));
        entity->fgColor = text;
        EXPECT_EQ(Button(entity).titleColor(), QColor(Qt::red));
    }
    auto entity = button(1, 1, 4, 1, QStringLiteral("T"));
    Button control(entity);
    EXPECT_EQ(control.titleColor(), QColor(Qt::black));
    // The button shares the entity, so a changed colour is picked up when the default is applied
    // again. Text that is no colour keeps the last good one, here green.
    entity->fgColor = QStringLiteral("00FF00");
    control.setTheDefaultForegroundColor();
    entity->fgColor = QStringLiteral("xyz");
    control.setTheDefaultForegroundColor();
    EXPECT_EQ(control.titleColor(), QColor(Qt::green));
}

TEST_F(ButtonControl, HiddenAndDisabledFlags) {
    auto entity = button(1, 1, 4, 1, QString());
    // The flag works the other way round from its name: 1 hides the button, and showing the window
    // does not bring it back.
    entity->visible = 1;
    entity->disable = 1;
    Button control(entity, &window);
    window.show();
    EXPECT_FALSE(control.isVisible());
    EXPECT_FALSE(control.isEnabled());
    EXPECT_EQ(control.titleColor(), QColor(Qt::white));
    // A disabled button stays dark grey even in a style that would otherwise paint a gradient.
    setConfig(QStringLiteral("Btn_Gradient_Color"), QStringLiteral("1"));
    expectNear(middleOf(control), QColor(85, 85, 85));
}

TEST_F(ButtonControl, FocusColourFromConfiguration) {
    // Orange is the fallback when no focus colour is configured. Each check builds a new button
    // after the setting changes.
    EXPECT_EQ(Button(button(1, 1, 4, 1, QString())).selectColor, QColor(255, 128, 0));
    setConfig(QStringLiteral("ButtonFocusBgColor"), QStringLiteral("00FF00"));
    EXPECT_EQ(Button(button(1, 1, 4, 1, QString())).selectColor, QColor(Qt::green));
}

TEST_F(ButtonControl, FlatStylesPaintTheLayerAndTheFocusColourWhenSelected) {
    for (const QString& style : {QStringLiteral("0"), QStringLiteral("2")}) {
        setConfig(QStringLiteral("Btn_Gradient_Color"), style);
        Button control(button(1, 1, 4, 1, QString()));
        expectNear(middleOf(control), QColor(0xdd, 0xdd, 0xdd));
        control.setButtonHighlighted();
        expectNear(middleOf(control), QColor(255, 128, 0));
        control.setCancelButtonHighlighted();
        expectNear(middleOf(control), QColor(0xdd, 0xdd, 0xdd));
        // Both flat styles paint alike; only style 0 casts a shadow, and it does so without a
        // QGraphicsEffect on the button.
        EXPECT_EQ(DropShadow::isCastOn(control), style == QLatin1String("0")) << style.toStdString();
        EXPECT_EQ(control.graphicsEffect(), nullptr);
    }
}

// The shadow follows the button's state; a disabled button casts none.
TEST_F(ButtonControl, ShadowFollowsTheEnabledStateOfAPaintedButton) {
    Button control(button(1, 1, 4, 1, QStringLiteral("OK")), &window);
    window.show();
    // Painted once while enabled, so the later change meets a button that already has its shadow.
    control.grab();
    control.setEnabled(false);
    EXPECT_FALSE(DropShadow::isCastOn(control));
    expectNear(middleOf(control), QColor(85, 85, 85));
    control.setEnabled(true);
    EXPECT_TRUE(DropShadow::isCastOn(control));
    expectNear(middleOf(control), QColor(0xdd, 0xdd, 0xdd));
}

TEST_F(ButtonControl, ShadowCatchesUpWithAStyleChangedAfterTheBuild) {
    Button control(button(1, 1, 4, 1, QStringLiteral("OK")), &window);
    window.show();
    // The fixture starts with style 0, so going to 2 and back makes each step a real change.
    // Painting notices the new style, and pending events run before the shadow is checked.
    for (const auto& [style, shadowed] :
         {std::pair{QStringLiteral("2"), false}, {QStringLiteral("0"), true}}) {
        setConfig(QStringLiteral("Btn_Gradient_Color"), style);
        control.grab();
        QCoreApplication::processEvents();
        EXPECT_EQ(DropShadow::isCastOn(control), shadowed) << style.toStdString();
    }
}

TEST_F(ButtonControl, OtherStylesPaintAGradient) {
    for (const QString& style : {QStringLiteral("1"), QString()}) {
        setConfig(QStringLiteral("Btn_Gradient_Color"), style);
        Button control(button(1, 1, 4, 2, QString()));
        // Read one row in from each end. Over 80 rows the fall from 255 to 136 is about 1.5 a row,
        // well within the tolerance. Selected, the focus colour takes the top and white the
        // bottom.
        expectNear(bodyAt(control, 1), QColor(Qt::white));
        expectNear(bodyAt(control, control.height() - 2), QColor(0x88, 0x88, 0x88));
        control.setButtonHighlighted();
        expectNear(bodyAt(control, 1), QColor(255, 128, 0));
        expectNear(bodyAt(control, control.height() - 2), QColor(Qt::white));
    }
}

TEST_F(ButtonControl, PictureBackgroundFromTheDownloadFolder) {
    writePicture(QStringLiteral("logo.png"), Qt::blue);
    auto entity = button(1, 1, 4, 1, QString());
    entity->bgColor = QStringLiteral("logo.png");
    Button control(entity);
    expectNear(middleOf(control), QColor(Qt::blue));

    // The first button has been checked by now, so the shared entity can be reused. With a picture
    // that cannot be found the body stays unpainted instead of falling back to a colour.
    entity->bgColor = QStringLiteral("missing.png");
    Button missing(entity, &window);
    EXPECT_EQ(paintedAlone(missing).alpha(), 0);
}

// Unlike a plain button, it ignores the height of 3 and the font code: size 2 gives 40 * 1.5 = 60
// high and 18 points. Its width is not cut at 375, so the extent reaches 320 + 160 = 480.
TEST_F(ButtonControl, GradientButtonIsOneGrownRowNeverCut) {
    auto entity = button(21, 1, 10, 3, QStringLiteral("Go"));
    entity->size = 2;
    entity->fontSize = 5;
    GradientButton control(entity, &window);
    EXPECT_EQ(control.geometry(), QRect(320, 0, 160, 60));
    EXPECT_FLOAT_EQ(control.fontPoints(), 18);
    EXPECT_FLOAT_EQ(globe()->highestUI, 60);
    EXPECT_FLOAT_EQ(globe()->widthestUI, 480);
}

TEST_F(ButtonControl, GradientButtonDrawsFromTheBackgroundColour) {
    auto entity = button(1, 1, 6, 1, QString());
    entity->size = 3;
    GradientButton control(entity, &window);
    // x = 48 is the middle of the six columns, 6 * 16 = 96.
    expectNear(control.grab().toImage().pixelColor(48, 3), QColor(Qt::white));
    expectNear(control.grab().toImage().pixelColor(48, control.height() - 3), QColor(0x88, 0x88, 0x88));
    control.setDown(true);
    expectNear(control.grab().toImage().pixelColor(48, 3), QColor(0, 122, 255));
    // With no style chosen, pressing changes the gradient but not the title colour.
    EXPECT_EQ(control.titleColor(), QColor(Qt::black));
}

TEST_F(ButtonControl, GradientButtonStylesSetRadiusAndTitleColours) {
    GradientButton control(button(1, 1, 6, 1, QStringLiteral("S")));
    control.useWhiteActionSheetStyle();
    EXPECT_EQ(control.cornerRadius, 9);
    EXPECT_EQ(control.titleColor(), QColor(Qt::black));
    control.setDown(true);
    EXPECT_EQ(control.titleColor(), QColor(Qt::white));
    // The button is still held down here, so this reads the pressed title colour of the new style.
    control.useRedDeleteStyle();
    EXPECT_EQ(control.titleColor(), QColor(Qt::white));
    // Colours and locations are paired by index, so a style has to set lists of equal length.
    EXPECT_EQ(control.normalGradientColors.size(), control.normalGradientLocations.size());
}

} // namespace
