#include "DisplayTerminal.h"

// What lies below the window's foot comes up under a drag of the mouse, as under a finger: on a long
// page and on a sub-page pop-up taller than the turned window. The drag presses, focuses and types
// nothing; what came up takes its taps, and the server gets what was typed there.

namespace {

const QSize portrait(375, 667);
const QSize landscape(667, 375);

const QColor paper(QStringLiteral("#ECEFF1"));
const QColor fieldColour(QStringLiteral("#FFEB3B"));
const QColor lastColour(QStringLiteral("#80DEEA"));
const QColor sendColour(QStringLiteral("#2E7D32"));
const QColor detailsColour(QStringLiteral("#6A1B9A"));
const QColor panelColour(QStringLiteral("#F8BBD0"));
const QColor closeColour(QStringLiteral("#8D6E63"));

constexpr int anyText = 3;
constexpr int jumpKind = 1;
constexpr int commitKind = 2;
constexpr int closeKind = 31;

InputEntity coloured(InputEntity e, const QColor& colour) {
    e.bgColor = colour.name();
    return e;
}

// Inputs every fourth half row from the third, `count` of them, the last of its own colour.
void addInputs(PageStreamBuilder& page, const QString& prefix, int count) {
    for (int i = 0; i < count; ++i)
        page.add(coloured(gridInput(QStringLiteral("%1%2").arg(prefix).arg(i), anyText, 2, 3 + 4 * i, 17),
                          i == count - 1 ? lastColour : fieldColour));
}

XMLEntity paperHeader() {
    XMLEntity header = pageHeader();
    header.bgColor = paper.name();
    return header;
}

// Twenty inputs down a page taller than the window, and Send at its foot.
QByteArray longForm() {
    PageStreamBuilder page;
    page.header(paperHeader());
    addInputs(page, QStringLiteral("f"), 20);
    page.add(colouredButton(commitKind, QStringLiteral("next"), 2, 83, 17, sendColour.name()));
    return page.data();
}

// A page whose Details opens the sub-page DETAIL, 26 rows high: twelve inputs and Close at its foot.
// The page's Send commits it all.
QByteArray pageWithTallDetails() {
    SubXmlEntity detail;
    detail.name = QStringLiteral("DETAIL");
    detail.dialog = 2;
    detail.bitmap = 1;
    detail.width = 17;
    detail.height = 26;
    detail.bgColor = panelColour.name();
    // The page's first button takes the focus look; a plain one comes first, out of the way.
    ButtonEntity first = colouredButton(jumpKind, QStringLiteral("index"), 1, 30, 4, QString());
    first.height = 1;
    PageStreamBuilder page;
    page.header(paperHeader())
        .add(first)
        .add(colouredButton(jumpKind, QStringLiteral("DETAIL"), 2, 3, 17, detailsColour.name()))
        .add(colouredButton(commitKind, QStringLiteral("next"), 2, 8, 17, sendColour.name()))
        .add(detail);
    addInputs(page, QStringLiteral("d"), 12);
    page.add(colouredButton(closeKind, QString(), 2, 49, 17, closeColour.name()));
    return page.data();
}

class DragToReach : public DisplayTerminal {
protected:
    // A slow drag straight up from the point, in steps a hand's moves come apart by.
    void dragUp(const QPoint& from, int distance) {
        constexpr int steps = 10;
        QList<QPoint> stroke;
        for (int step = 0; step <= steps; ++step)
            stroke.append(from - QPoint(0, distance * step / steps));
        window->drag(stroke);
    }

    // The keys of the first commit the server got.
    QJsonObject committed() {
        if (!waitUntil([&] { return !requestsFor(QStringLiteral("next")).isEmpty(); }, 10000))
            return {};
        return requestsFor(QStringLiteral("next")).first()[QStringLiteral("keys")].toObject();
    }

    static QString shot(const QString& step) { return QStringLiteral("display-drag-%1.png").arg(step); }
};

TEST_F(DragToReach, ALongPageComesUpUnderADragAndItsSendTakesATap) {
    write(QStringLiteral("index"), longForm());
    launch();
    const QImage top = waitForColour(fieldColour);
    ASSERT_FALSE(top.isNull()) << terminal.log().toStdString();
    ASSERT_EQ(PagePicture::pixelsOf(top, sendColour), 0) << "Send lies below the window's foot";

    // Twice up the window from its tenth input, which takes no focus from the drags: what is typed
    // next is not its.
    const QPoint tenth = PagePicture::gridArea(2, 39, 17, 1).center();
    dragUp(tenth, 450);
    dragUp(tenth, 450);
    const QImage dragged = waitForColour(sendColour, {}, 500, 10000);
    window->saveScreenshot(shot(QStringLiteral("page")));
    ASSERT_FALSE(dragged.isNull()) << terminal.log().toStdString();
    window->type(QStringLiteral("x"));

    window->click(PagePicture::areaOf(stillScreenshot(), lastColour).center());
    window->type(QStringLiteral("42"));
    // The keyboard that came up for the input covers the page's foot: up again, from the middle.
    dragUp(QPoint(portrait.width() / 2, portrait.height() / 2), 250);
    ASSERT_FALSE(waitForColour(sendColour, {}, 500, 10000).isNull()) << terminal.log().toStdString();
    window->click(PagePicture::areaOf(stillScreenshot(), sendColour).center());
    const QJsonObject keys = committed();
    ASSERT_FALSE(keys.isEmpty()) << terminal.log().toStdString();
    EXPECT_EQ(keys[QStringLiteral("f19")].toString(), QStringLiteral("42"));
    EXPECT_EQ(keys[QStringLiteral("f9")].toString(), QString());
}

TEST_F(DragToReach, ATallPopUpOnATurnedWindowComesUpUnderADragAndCloses) {
    write(QStringLiteral("index"), pageWithTallDetails());
    launch();
    const QImage page = waitForColour(detailsColour);
    ASSERT_FALSE(page.isNull()) << terminal.log().toStdString();
    window->click(PagePicture::areaOf(page, detailsColour).center());
    ASSERT_FALSE(waitForColour(panelColour, {}, 2000).isNull()) << terminal.log().toStdString();
    window->resize(landscape);
    ASSERT_TRUE(waitUntil([&] { return window->screenshot().size() == landscape; }));
    const QImage turned = stillScreenshot();
    window->saveScreenshot(shot(QStringLiteral("popup-turned")));
    const QRect panel = PagePicture::areaOf(turned, panelColour);
    ASSERT_FALSE(panel.isEmpty());
    ASSERT_EQ(PagePicture::pixelsOf(turned, closeColour), 0) << "Close lies below the window's foot";

    // Twice up the window from the pop-up's fifth input, the 19th half row down the panel.
    const QPoint fifth = panel.topLeft() + QPoint(panel.width() / 2, int(PagePicture::rowHeight * 9.5));
    dragUp(fifth, 250);
    dragUp(fifth, 250);
    const QImage dragged = waitForColour(closeColour, {}, 500, 10000);
    window->saveScreenshot(shot(QStringLiteral("popup-dragged")));
    ASSERT_FALSE(dragged.isNull()) << terminal.log().toStdString();
    window->type(QStringLiteral("x"));

    const QImage still = stillScreenshot();
    window->click(PagePicture::areaOf(still, lastColour).center());
    window->type(QStringLiteral("7"));
    window->click(PagePicture::areaOf(still, closeColour).center());
    ASSERT_TRUE(waitUntil([&] { return PagePicture::pixelsOf(window->screenshot(), panelColour) == 0; }))
        << "the pop-up closes " << terminal.log().toStdString();
    window->click(PagePicture::areaOf(window->screenshot(), sendColour).center());
    const QJsonObject keys = committed();
    ASSERT_FALSE(keys.isEmpty()) << terminal.log().toStdString();
    EXPECT_EQ(keys[QStringLiteral("d11")].toString(), QStringLiteral("7"));
    EXPECT_EQ(keys[QStringLiteral("d4")].toString(), QString());
}

} // namespace
