#include "DisplayTerminal.h"

namespace {

const QColor aboutButtonColour(0x20, 0x50, 0xC0);
// The grey ground of the settings tables.
const QColor settingsGround(0xef, 0xef, 0xf4);
const QColor navigationBarColour(0xf7, 0xf7, 0xf7);

// The "setting" stroke as a mouse draws it: right, down to the left, right again.
QList<QPoint> settingStroke() {
    QList<QPoint> stroke;
    const QList<QPoint> corners{{60, 300}, {310, 305}, {70, 520}, {315, 525}};
    for (qsizetype i = 1; i < corners.size(); ++i)
        for (int step = 0; step < 8; ++step)
            stroke.append(corners[i - 1] + (corners[i] - corners[i - 1]) * step / 8);
    stroke.append(corners.last());
    return stroke;
}

QByteArray pageWithAboutButton() {
    return pageWithButton(colouredButton(100, QString(), 2, 3, 10, aboutButtonColour.name()));
}

class SettingsScreens : public DisplayTerminal {
protected:
    void SetUp() override {
        DisplayTerminal::SetUp();
        write(QStringLiteral("index"), pageWithAboutButton());
        launch();
        ASSERT_FALSE(waitForColour(aboutButtonColour, aboutButton).isNull()) << terminal.log().toStdString();
    }

    const QRect aboutButton = PagePicture::gridArea(2, 3, 10, 2);
    const QRect bar{0, 0, 375, 64};
};

TEST_F(SettingsScreens, TheDrawnStrokeOpensTheSettingsAndTheAboutButtonAbout) {
    window->drag(settingStroke());
    ASSERT_FALSE(waitForColour(settingsGround, {}, 2000).isNull()) << terminal.log().toStdString();
    ASSERT_FALSE(waitForColour(navigationBarColour, bar, 2000).isNull());
    // The white rows of the table under the bar.
    ASSERT_FALSE(waitForColour(Qt::white, {0, 120, 375, 44 * 6}, 375 * 44 * 5, 2000).isNull());
    window->saveScreenshot(QStringLiteral("display-settings-main.png"));

    // The bar's back button, then the page's About button.
    window->click({30, 42});
    ASSERT_FALSE(waitForColour(aboutButtonColour, aboutButton).isNull()) << terminal.log().toStdString();
    window->click(aboutButton.center());
    ASSERT_FALSE(waitForColour(navigationBarColour, bar, 2000).isNull()) << terminal.log().toStdString();
    window->saveScreenshot(QStringLiteral("display-about.png"));
    EXPECT_TRUE(staysUp(500));
}

} // namespace
