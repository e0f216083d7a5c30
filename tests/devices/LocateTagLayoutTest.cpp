#include "devices/LocateTagLayout.h"

#include "controls/ScreenMetrics.h"
#include <QList>
#include <QString>

#include <gtest/gtest.h>

// Where the SP1 tag-locating screen's views stand on screens of phones and tablets, upright and
// turned: all of them on the screen, none over another, the rows across their column and the radar
// centred in the room left.

namespace {

struct ScreenCase {
    const char* what;
    QSize size;
    bool tablet;
};

QString text(const QRect& frame) {
    return QStringLiteral("(%1, %2, %3 x %4)")
        .arg(frame.x())
        .arg(frame.y())
        .arg(frame.width())
        .arg(frame.height());
}

TEST(LocateTagLayout, EveryViewLiesOnTheScreenBesideTheOthers) {
    const ScreenCase cases[] = {
        {"phone", {375, 667}, false},          {"small phone", {320, 480}, false},
        {"phone turned", {667, 375}, false},   {"tablet turned", {1280, 800}, true},
        {"tablet upright", {800, 1280}, true}, {"tablet's window made phone-sized", {375, 667}, true},
    };
    for (const ScreenCase& c : cases) {
        const ScreenMetrics screen(c.size, c.tablet);
        const LocateTagLayout layout = LocateTagLayout::forScreen(screen);
        const QRect whole(QPoint(0, 0), c.size);
        const QRect radar = layout.radar;
        const QList<QRect> controls = {
            layout.powerField, layout.readButton,   layout.uiiLabel, layout.uiiBox,
            layout.uiiButton,  layout.searchButton, radar,           layout.result};
        for (qsizetype i = 0; i < controls.size(); ++i) {
            EXPECT_TRUE(whole.contains(controls[i])) << c.what << " " << text(controls[i]).toStdString();
            EXPECT_FALSE(controls[i].isEmpty()) << c.what << " " << i;
            for (qsizetype j = i + 1; j < controls.size(); ++j)
                EXPECT_FALSE(controls[i].intersects(controls[j]))
                    << c.what << " " << text(controls[i]).toStdString() << " "
                    << text(controls[j]).toStdString();
        }
        EXPECT_TRUE(whole.contains(layout.backButton)) << c.what;
        EXPECT_TRUE(layout.titleRow.contains(layout.backButton)) << c.what;
        EXPECT_EQ(layout.picker, QRect(0, c.size.height() - 200, c.size.width(), 200)) << c.what;

        // The rows span the window, or its left half on a wide one, within the margins; the radar
        // stands in the middle of the rest, its result box below it.
        const int column = c.size.width() > c.size.height() ? c.size.width() / 2 : c.size.width();
        const int margin = screen.scaled(20);
        EXPECT_EQ(layout.searchButton.left(), margin) << c.what;
        EXPECT_EQ(layout.searchButton.right() + 1, column - margin) << c.what;
        EXPECT_EQ(layout.readButton.right(), layout.searchButton.right()) << c.what;
        EXPECT_EQ(layout.uiiButton.right(), layout.searchButton.right()) << c.what;
        const int areaCentre = column == c.size.width() ? c.size.width() / 2 : (column + c.size.width()) / 2;
        EXPECT_NEAR(radar.center().x(), areaCentre, 1) << c.what;
        EXPECT_NEAR(layout.result.center().x(), areaCentre, 1) << c.what;
        EXPECT_GT(layout.result.top(), radar.bottom()) << c.what;
        EXPECT_EQ(layout.radarView, QRect(0, 0, radar.width(), radar.width())) << c.what;
    }
}

// The phone's layout is the one the screen has always had there.
TEST(LocateTagLayout, APhoneKeepsItsLayout) {
    const LocateTagLayout layout = LocateTagLayout::forScreen(ScreenMetrics({375, 667}, false));
    EXPECT_EQ(layout.backButton, QRect(10, 20, 37, 22));
    EXPECT_EQ(layout.powerField, QRect(20, 80, 160, 34));
    EXPECT_EQ(layout.readButton, QRect(195, 80, 160, 36));
    EXPECT_EQ(layout.uiiLabel, QRect(20, 130, 50, 34));
    EXPECT_EQ(layout.uiiBox, QRect(75, 130, 230, 60));
    EXPECT_EQ(layout.uiiButton, QRect(310, 130, 45, 34));
    EXPECT_EQ(layout.searchButton, QRect(20, 205, 335, 40));
    EXPECT_EQ(layout.radar, QRect(57, 260, 260, 290));
    EXPECT_EQ(layout.result, QRect(87, 555, 200, 60));
}

} // namespace
