#include "DisplayTerminal.h"

#include <QThread>

namespace {

HintEntity beep(const QString& name) {
    HintEntity hint;
    hint.name = name;
    hint.method = 1;
    hint.time = 5;
    hint.count = 1;
    return hint;
}

// A button as most pages have it: no colours of its own, so it casts the default shadow.
ButtonEntity plainButton() {
    ButtonEntity button;
    button.type = 2;
    button.value = QStringLiteral("Send");
    button.url = QStringLiteral("next");
    button.point_x = 2;
    button.point_y = 6;
    button.size = 1;
    button.width = 10;
    return button;
}

const QRect inputArea = PagePicture::gridArea(2, 3, 12, 1);
const QRect buttonArea = PagePicture::gridArea(2, 6, 10, 1);

const QColor plainColour(0xDD, 0xDD, 0xDD);
// The look of the button holding the page focus (the seed configuration's focus colour), as a
// page's only control does.
const QColor focusColour(0xFF, 0x99, 0x00);

// A hint locks the page's buttons while it sounds: they repaint in their disabled look and back.
class RefusedKey : public DisplayTerminal {
protected:
    void launchWith(const QByteArray& page, const QColor& buttonColour, const QRect& button = buttonArea) {
        write(QStringLiteral("index"), page);
        launch();
        ASSERT_FALSE(waitForColour(buttonColour, button, 500).isNull()) << terminal.log().toStdString();
    }
};

TEST_F(RefusedKey, LetterInADigitsInputLeavesTheProgramRunning) {
    InputEntity digits = gridInput(QStringLiteral("qty"), 1, 2, 3, 12);
    digits.badHint = QStringLiteral("refused");
    launchWith(PageStreamBuilder()
                   .header(pageHeader())
                   .add(digits)
                   .add(plainButton())
                   .add(beep(QStringLiteral("refused")))
                   .data(),
               plainColour);
    window->click(inputArea.center());
    window->type(QStringLiteral("7a"));
    EXPECT_TRUE(staysUp(1500)) << terminal.log().toStdString();
    window->saveScreenshot(QStringLiteral("display-refused-key.png"));
    EXPECT_TRUE(requestsFor(QStringLiteral("next")).isEmpty());
}

// The refused letter's beep holds the page's buttons: Send, tapped while it sounds, is pressed once
// it ends, and sends what the input holds; also where the refusal's message lies over it.
class RefusedKeySend : public RefusedKey, public ::testing::WithParamInterface<int> {};

TEST_P(RefusedKeySend, SendTappedWhileTheRefusalSoundsIsPressedWhenItEnds) {
    ButtonEntity send = plainButton();
    send.point_y = GetParam();
    send.width = 18;
    const QRect sendArea = PagePicture::gridArea(2, send.point_y, send.width, 2);
    launchWith(PageStreamBuilder()
                   .header(pageHeader())
                   .add(gridInput(QStringLiteral("dig"), 1, 2, 3, 12))
                   .add(send)
                   .data(),
               plainColour, sendArea);
    window->click(inputArea.center());
    window->type(QStringLiteral("1e"));
    QThread::msleep(200);
    window->click(sendArea.center());
    ASSERT_TRUE(waitUntil([&] { return !requestsFor(QStringLiteral("next")).isEmpty(); }))
        << terminal.log().toStdString();
    EXPECT_TRUE(staysUp(500));
    const QList<QJsonObject> sent = requestsFor(QStringLiteral("next"));
    ASSERT_EQ(sent.size(), 1);
    EXPECT_EQ(sent.first()["keys"].toObject()["dig"].toString(), QStringLiteral("1"));
}

INSTANTIATE_TEST_SUITE_P(Send, RefusedKeySend, ::testing::Values(6, 25),
                         [](const ::testing::TestParamInfo<int>& info) {
                             return std::string(info.param == 6 ? "BesideTheMessage" : "UnderTheMessage");
                         });

TEST_F(RefusedKey, ArrivalHintWithAPlainButtonLeavesTheProgramRunning) {
    launchWith(PageStreamBuilder()
                   .header(pageHeader())
                   .add(plainButton())
                   .add(beep(QStringLiteral("arrival")))
                   .data(),
               focusColour);
    EXPECT_TRUE(staysUp(1500)) << terminal.log().toStdString();
    window->saveScreenshot(QStringLiteral("display-arrival-hint.png"));
}

} // namespace
