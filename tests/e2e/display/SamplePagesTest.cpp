#include "DisplayTerminal.h"

#include "SamplePages.h"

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

    int bodyTop = 0;
};

TEST_F(SamplePagesOnScreen, TheFormGoesWithOkAndBackReturns) {
    launch();
    const QImage form = waitForColour(QColor(SamplePages::okColour), {}, 2000);
    ASSERT_FALSE(form.isNull()) << terminal.log().toStdString();
    bodyTop = PagePicture::areaOf(form, QColor(SamplePages::headerColour)).bottom() + 1;
    ASSERT_GT(bodyTop, int(PagePicture::pageTop));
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

} // namespace
