/*
 * Checks the arithmetic behind page layout: scale factors, packed alignment codes, the furthest
 * edges controls reach, and the grid units picked for a sub page. Scales and alignment codes are
 * compared as return values from tables of cases. The other tests set fields of the shared state
 * behind globe(), make the call and read the result back from there.
 */
#include "ControlsFixture.h"

#include "controls/GridGeometry.h"
#include "controls/PageControllerControls.h"
#include "controls/PageLayout.h"

#include <QObject>

namespace {

struct ScaleCase {
    int size;
    int fontSizeCode;
    float factor;
};

// Size 1 is neutral and each step is worth a half; font codes 1 to 9 add tenths and 129 to 137
// take them away. Size 2 with code 5 gives 1.5 * 1.5 = 2.25, while codes 10, 128 and 138 change
// nothing.
TEST(GridGeometry, SizeScaleAndFontAdjustCode) {
    const ScaleCase cases[] = {
        {1, 0, 1.0f}, {2, 5, 2.25f}, {1, 133, 0.5f}, {1, 10, 1.0f},  {1, 128, 1.0f}, {0, 0, 0.5f},
        {3, 0, 2.0f}, {1, 1, 1.1f},  {1, 9, 1.9f},   {1, 129, 0.9f}, {1, 137, 0.1f}, {1, 138, 1.0f},
    };
    for (const ScaleCase& c : cases) {
        const float scale = GridGeometry::fontAdjusted(GridGeometry::sizeScale(c.size), c.fontSizeCode);
        EXPECT_NEAR(scale, c.factor, 1e-5) << "size " << c.size << " code " << c.fontSizeCode;
    }
}

// The low two bits are horizontal and the next two vertical: 9 is binary 1001, giving 1 and 2.
TEST(GridGeometry, AlignmentCodeReadsTwoBitsEach) {
    const struct {
        int position;
        int horizontal;
        int vertical;
    } cases[] = {{5, 1, 1}, {4, 0, 1}, {9, 1, 2}, {10, 2, 2}, {15, 3, 3}, {3, 3, 0}};
    for (const auto& c : cases) {
        const AlignmentCode code = GridGeometry::alignmentCode(c.position);
        EXPECT_EQ(code.horizontal, c.horizontal) << c.position;
        EXPECT_EQ(code.vertical, c.vertical) << c.position;
    }
}

class Extents : public ControlsTest {};

TEST_F(Extents, OnlyLargerEdgesAreWrittenAndBarsCountWhileBuilt) {
    globe()->isHeaderSubView = true;
    GridGeometry::raiseExtents(QRectF(10, 20, 100, 30));
    // The first rectangle ends at x 110 and y 50, so this smaller one must leave both maxima
    // alone.
    GridGeometry::raiseExtents(QRectF(0, 0, 50, 10));
    EXPECT_FLOAT_EQ(globe()->highestUI, 50);
    EXPECT_FLOAT_EQ(globe()->headerHighestUI, 50);
    EXPECT_FLOAT_EQ(globe()->widthestUI, 110);
    EXPECT_FLOAT_EQ(globe()->footerHighestUI, 0);

    globe()->isHeaderSubView = false;
    globe()->isFooterSubView = true;
    // With false the right edge of 300 is not recorded, but the bottom edge of 80 still raises the
    // overall and footer heights.
    GridGeometry::raiseExtents(QRectF(0, 0, 300, 80), false);
    EXPECT_FLOAT_EQ(globe()->highestUI, 80);
    EXPECT_FLOAT_EQ(globe()->headerHighestUI, 50);
    EXPECT_FLOAT_EQ(globe()->footerHighestUI, 80);
    EXPECT_FLOAT_EQ(globe()->widthestUI, 110);
}

class LandscapeController : public QObject, public PageControllerControls {
public:
    void landscapeAdapter() override { ++adapted; }
    void changeScrolView() override {}
    void restoreScrolView() override {}
    int adapted = 0;
};

class SubPageLayout : public ControlsTest {
protected:
    void SetUp() override {
        ControlsTest::SetUp();
        useTables(phoneTables());
    }

    void expectGrid(float bitmap, float row, float font) {
        EXPECT_FLOAT_EQ(globe()->bitmap, bitmap);
        EXPECT_FLOAT_EQ(globe()->clospan_height, row);
        EXPECT_FLOAT_EQ(globe()->fontSize, font);
    }
};

TEST_F(SubPageLayout, LayoutNumberPicksItsEntryOfTheTables) {
    PageLayout::useSubPageLayout(2);
    expectGrid(14.0625f, 25, 19.1f);
    PageLayout::useSubPageLayout(4);
    expectGrid(9.375f, 18, 14.7f);
}

TEST_F(SubPageLayout, NumbersOutsideTheTablesKeepTheGrid) {
    for (int number : {0, -1, 5, 200}) {
        PageLayout::useSubPageLayout(number);
        expectGrid(16, 40, 12);
    }
}

TEST_F(SubPageLayout, ScreenInfoGridIsKept) {
    globe()->Screen_Info_Array =
        QVariantList{QStringLiteral("0"), QStringLiteral("20"), QStringLiteral("24")};
    // Number 2 has a table entry of its own, yet the filled Screen_Info_Array takes precedence.
    PageLayout::useSubPageLayout(2);
    expectGrid(16, 40, 12);
}

TEST_F(SubPageLayout, ScreenActionFlagAsksTheControllerForTheScreenDirection) {
    LandscapeController controller;
    globe()->viewController = QPointer<QObject>(&controller);
    globe()->act_Array = QVariantList{0, 0};
    PageLayout::useSubPageLayout(1);
    EXPECT_EQ(controller.adapted, 0);
    // Only the second entry differs from the call above, so it is what triggers
    // landscapeAdapter().
    globe()->act_Array = QVariantList{0, 1};
    PageLayout::useSubPageLayout(1);
    EXPECT_EQ(controller.adapted, 1);
}

} // namespace
