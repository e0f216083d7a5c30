#include "ControlsFixture.h"

#include "controls/PopUpView.h"
#include "controls/TarvoMap.h"
#include "platform/MapPanelView.h"

#include <QPushButton>

namespace {

using MapPages = ControlsTest;

TEST_F(MapPages, CentresOnThePlaceWithItsMarkerAndGoesBack) {
    window.show();
    globe()->isMapOpened = true;
    auto* page = new TarvoMap();
    ASSERT_TRUE(page->popview);
    EXPECT_EQ(page->geometry(), QRect(0, 0, 375, 667));
    auto* back = page->findChild<QPushButton*>();
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(back->geometry(), QRect(0, 0, 80, 40));

    page->popview->show();
    page->refreshCenter({35.68, 139.76}, {{QStringLiteral("Name"), QStringLiteral("Station")},
                                          {QStringLiteral("Street"), QStringLiteral("Main St")}});
    ASSERT_TRUE(page->packageMapView);
    MapPanelView& map = *page->packageMapView;
    EXPECT_EQ(map.geometry(), QRect(0, 40, 375, 627));
    EXPECT_DOUBLE_EQ(map.latitude(), 35.68);
    EXPECT_DOUBLE_EQ(map.longitude(), 139.76);
    EXPECT_FLOAT_EQ(map.zoom(), 14);
    EXPECT_TRUE(map.isMyLocationEnabled());
    EXPECT_EQ(map.marker().title, QStringLiteral("Station"));
    EXPECT_EQ(map.marker().snippet, QStringLiteral("Main St"));
    EXPECT_EQ(map.pointOf(35.68, 139.76), QRectF(map.rect()).center());

    const QPointer<PopUpView> popup = page->popview;
    back->click();
    EXPECT_FALSE(globe()->isMapOpened);
    EXPECT_FALSE(globe()->isShowPopup);
    EXPECT_TRUE(waitUntil([&] { return popup.isNull(); }, 3000));
}

TEST_F(MapPages, MarkerTextsAreEmptyWithoutAddressEntries) {
    auto* page = new TarvoMap();
    page->refreshCenter({1, 2}, {});
    EXPECT_TRUE(page->packageMapView->marker().title.isEmpty());
    EXPECT_TRUE(page->packageMapView->marker().snippet.isEmpty());
    delete page->popview;
}

} // namespace
