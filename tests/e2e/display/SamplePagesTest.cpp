#include "DisplayTerminal.h"

#include "SamplePages.h"

#include <QThread>

namespace {

// The page server's built-in pages as a newcomer first meets them: a name and a quantity typed, a
// grade chosen, OK sends them and the next page shows; Back returns to the form.
class SamplePagesOnScreen : public DisplayTerminal {
protected:
    // The window area of a place of the page body, which starts below the header bar.
    QRect areaOf(SamplePages::Place place, int rows = 1) const {
        return PagePicture::gridArea(place.column, place.row, place.width, rows)
            .translated(0, bodyTop - int(PagePicture::pageTop));
    }

    // Starts the program on its first page and finds where the page body starts.
    void launchOnTheForm() {
        launch();
        const QImage form = waitForColour(QColor(SamplePages::okColour), {}, 2000);
        ASSERT_FALSE(form.isNull()) << terminal.log().toStdString();
        bodyTop = PagePicture::areaOf(form, QColor(SamplePages::headerColour)).bottom() + 1;
        ASSERT_GT(bodyTop, int(PagePicture::pageTop));
    }

    int bodyTop = 0;
};

TEST_F(SamplePagesOnScreen, TheFormGoesWithOkAndBackReturns) {
    launchOnTheForm();
    window->saveScreenshot(QStringLiteral("display-sample-index.png"));

    window->click(areaOf(SamplePages::nameInput).center());
    window->type(QStringLiteral("Anna K"));
    window->click(areaOf(SamplePages::quantityInput).center());
    window->type(QStringLiteral("12"));
    SamplePages::Place gradeB = SamplePages::gradeChoice;
    gradeB.row += 2;
    window->click(areaOf(gradeB).center());
    window->saveScreenshot(QStringLiteral("display-sample-filled.png"));
    ASSERT_TRUE(
        clickToNextPage(areaOf(SamplePages::okButton, 2).center(), QColor(SamplePages::doneHeaderColour)))
        << terminal.log().toStdString();
    window->saveScreenshot(QStringLiteral("display-sample-next.png"));
    const QList<QJsonObject> sent = requestsFor(QStringLiteral("next"));
    ASSERT_EQ(sent.size(), 1);
    const QJsonObject keys = sent[0]["keys"].toObject();
    EXPECT_EQ(keys["name"].toString(), "Anna K");
    EXPECT_EQ(keys["qty"].toString(), "12");
    EXPECT_EQ(keys["grade"].toString(), "B");

    window->click(areaOf(SamplePages::backButton, 2).center());
    EXPECT_FALSE(waitForColour(QColor(SamplePages::okColour)).isNull()) << terminal.log().toStdString();
    EXPECT_EQ(requestsFor(QStringLiteral("index")).size(), 2);
}

// A gloved double tap on OK, its taps 60, 100 or 150 ms apart: the second lands on "Scan goods" of
// the page the first brought and acts on nothing. A tap there 600 ms later asks for it.
TEST_F(SamplePagesOnScreen, ADoubleTapOnOkAsksForTheNextPageAlone) {
    launchOnTheForm();
    const QPoint ok = areaOf(SamplePages::okButton, 2).center();
    ASSERT_TRUE(areaOf(SamplePages::scanButton, 2).contains(ok));
    const QColor next(SamplePages::doneHeaderColour);
    const QRect header(0, 0, 375, bodyTop);
    const QList<int> gaps{60, 100, 150};
    for (const int gap : gaps) {
        window->doubleClick(ok, gap);
        ASSERT_FALSE(waitForColour(next, header).isNull()) << gap << terminal.log().toStdString();
        const QImage shown = stillScreenshot();
        ASSERT_FALSE(shown.isNull());
        EXPECT_EQ(shown.pixelColor(header.center()), next) << gap << " ms apart";
        EXPECT_TRUE(requestsFor(QStringLiteral("scan")).isEmpty()) << gap << " ms apart";
        window->click(areaOf(SamplePages::backButton, 2).center());
        ASSERT_FALSE(waitForColour(QColor(SamplePages::okColour)).isNull()) << terminal.log().toStdString();
    }
    EXPECT_EQ(requestsFor(QStringLiteral("next")).size(), gaps.size());

    window->click(ok);
    ASSERT_FALSE(waitForColour(next, header).isNull()) << terminal.log().toStdString();
    QThread::msleep(600);
    window->click(ok);
    EXPECT_TRUE(waitUntil([&] { return requestsFor(QStringLiteral("scan")).size() == 1; }))
        << terminal.log().toStdString();
}

} // namespace
