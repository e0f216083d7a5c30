#include "DisplayTerminal.h"

namespace {

constexpr int anyText = 3;
// Takes the focus and the keyboard; 0x04 keeps the text unselected when editing begins.
constexpr int selectsOnFocus = 3;
constexpr int keepsTextUnselected = 7;
const QColor sendColour(0x2E, 0x7D, 0x32);
const QColor nextColour(0x15, 0x65, 0xC0);
const QRect firstArea = PagePicture::gridArea(2, 3, 10, 1);
const QRect sendArea = PagePicture::gridArea(2, 11, 10, 2);

struct Tap {
    const char* name;
    int focus;
    bool onScreenKeyboard;
    QString sent;
};

void PrintTo(const Tap& tap, std::ostream* out) {
    *out << tap.name;
}

// Two inputs holding a text each, the page's focus starting in the second, and a send button. The
// first is tapped in the middle of its field, away from its text, and typed into.
class TappedInput : public DisplayTerminal, public ::testing::WithParamInterface<Tap> {
protected:
    QStringList terminalOptions() const override {
        return GetParam().onScreenKeyboard
                   ? QStringList{QStringLiteral("--window-size"), QStringLiteral("375x667")}
                   : TerminalProgram::phoneOptions();
    }

    void launchWithFirstFocus(int focus) {
        InputEntity first = gridInput(QStringLiteral("first"), anyText, 2, 3, 10);
        first.defaultValue = QStringLiteral("A1");
        first.focus = focus;
        InputEntity qty = gridInput(QStringLiteral("qty"), anyText, 2, 7, 10);
        qty.defaultValue = QStringLiteral("Q");
        qty.focus = selectsOnFocus;
        write(QStringLiteral("index"),
              PageStreamBuilder()
                  .header(pageHeader())
                  .add(first)
                  .add(qty)
                  .add(colouredButton(2, QStringLiteral("next"), 2, 11, 10, sendColour.name()))
                  .data());
        write(QStringLiteral("next"), colourPage(nextColour.name()));
        launch();
        ASSERT_FALSE(waitForColour(sendColour, sendArea).isNull()) << terminal.log().toStdString();
    }

    std::string sentFirst() const {
        const QList<QJsonObject> sent = requestsFor(QStringLiteral("next"));
        return sent.size() == 1 ? sent[0]["keys"].toObject()["first"].toString().toStdString() : "<none>";
    }
};

TEST_P(TappedInput, TypingReplacesTheTappedTextUnlessTheInputKeepsIt) {
    const Tap& row = GetParam();
    launchWithFirstFocus(row.focus);
    window->click(firstArea.center());
    window->type(QStringLiteral("B2"));
    window->saveScreenshot(QStringLiteral("display-tapped-%1.png").arg(QLatin1String(row.name)));
    ASSERT_TRUE(clickToNextPage(sendArea.center(), nextColour, colourBand)) << terminal.log().toStdString();
    EXPECT_EQ(sentFirst(), row.sent.toStdString());
}

// Ctrl+A selects the whole text whatever the page's paste setting, so Backspace clears the input.
TEST_P(TappedInput, CtrlASelectsTheWholeText) {
    const Tap& row = GetParam();
    launchWithFirstFocus(row.focus);
    window->click(firstArea.center());
    window->key(QStringLiteral("ctrl+a"));
    window->key(QStringLiteral("BackSpace"));
    window->type(QStringLiteral("C3"));
    window->saveScreenshot(QStringLiteral("display-tapped-ctrl-a-%1.png").arg(QLatin1String(row.name)));
    ASSERT_TRUE(clickToNextPage(sendArea.center(), nextColour, colourBand)) << terminal.log().toStdString();
    EXPECT_EQ(sentFirst(), "C3");
}

INSTANTIATE_TEST_SUITE_P(
    FocusAndKeyboard, TappedInput,
    ::testing::Values(Tap{"Selects", selectsOnFocus, false, QStringLiteral("B2")},
                      Tap{"SelectsWithOnScreenKeyboard", selectsOnFocus, true, QStringLiteral("B2")},
                      Tap{"KeepsText", keepsTextUnselected, false, QStringLiteral("A1B2")},
                      Tap{"KeepsTextWithOnScreenKeyboard", keepsTextUnselected, true,
                          QStringLiteral("A1B2")}),
    [](const ::testing::TestParamInfo<Tap>& info) { return std::string(info.param.name); });

} // namespace
