/*
 * The font name is read from the shared Globe, so it is set before each call; only
 * "CourierNewPSMT" leads to Courier New here, while "Other" falls back to the application's
 * family.
 */
#include "core/TarvoFont.h"
#include "core/Globe.h"

#include <QGuiApplication>

#include <gtest/gtest.h>

namespace {

TEST(TarvoFont, CourierNewOnlyWhenThePageAsksForIt) {
    Globe::getInstall()->font_Name = u"CourierNewPSMT"_qs;
    const QFont courier = TarvoFont::tarvoFontMethod(14);
    EXPECT_EQ(courier.family(), u"Courier New"_qs);
    EXPECT_EQ(courier.pixelSize(), 14);

    Globe::getInstall()->font_Name = u"Other"_qs;
    const QFont system = TarvoFont::tarvoFontMethod(14);
    EXPECT_EQ(system.family(), QGuiApplication::font().family());
    EXPECT_EQ(system.pixelSize(), 14);
}

} // namespace
