#include "DisplayTerminal.h"

namespace {

constexpr int anyText = 3;
constexpr int maskedType = 2;
// Takes the focus and the keyboard; 0x04 keeps the text unselected when editing begins.
constexpr int selectsOnFocus = 3;
constexpr int keepsTextUnselected = 7;
const QColor sendColour(0x2E, 0x7D, 0x32);
const QColor nextColour(0x15, 0x65, 0xC0);
const QRect sendArea = PagePicture::gridArea(2, 11, 10, 2);

struct Tap {
    const char* name;
    // Two rows make a multi-line input.
    int rows;
    int focus;
    bool onScreenKeyboard;
    QString sent;
};

void PrintTo(const Tap& tap, std::ostream* out) {
    *out << tap.name;
}

// Two inputs holding a text each, the page's focus starting in the second, and a send button. The
// first, one row or two high, is tapped in the middle of its field, away from its text, and typed
// into.
class TappedInput : public DisplayTerminal, public ::testing::WithParamInterface<Tap> {
protected:
    QStringList terminalOptions() const override {
        return GetParam().onScreenKeyboard
                   ? QStringList{QStringLiteral("--window-size"), QStringLiteral("375x667")}
                   : TerminalProgram::phoneOptions();
    }

    void launchWithFirst(const Tap& row) {
        InputEntity first = gridInput(QStringLiteral("first"), anyText, 2, 3, 10);
        first.defaultValue = QStringLiteral("A1");
        first.focus = row.focus;
        first.height = row.rows;
        // Two rows high it is a PIN, masked as the sample page's is.
        if (row.rows > 1)
            first.type = maskedType;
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

    static QRect firstArea() { return PagePicture::gridArea(2, 3, 10, GetParam().rows); }

    std::string sentFirst() const {
        const QList<QJsonObject> sent = requestsFor(QStringLiteral("next"));
        return sent.size() == 1 ? sent[0]["keys"].toObject()["first"].toString().toStdString() : "<none>";
    }
};

TEST_P(TappedInput, TypingReplacesTheTappedTextUnlessTheInputKeepsIt) {
    const Tap& row = GetParam();
    launchWithFirst(row);
    window->click(firstArea().center());
    window->type(QStringLiteral("B2"));
    window->saveScreenshot(QStringLiteral("display-tapped-%1.png").arg(QLatin1String(row.name)));
    ASSERT_TRUE(clickToNextPage(sendArea.center(), nextColour, colourBand)) << terminal.log().toStdString();
    EXPECT_EQ(sentFirst(), row.sent.toStdString());
}

// Ctrl+A selects the whole text whatever the page's paste setting, so Backspace clears the input.
TEST_P(TappedInput, CtrlASelectsTheWholeText) {
    const Tap& row = GetParam();
    launchWithFirst(row);
    window->click(firstArea().center());
    window->key(QStringLiteral("ctrl+a"));
    window->key(QStringLiteral("BackSpace"));
    window->type(QStringLiteral("C3"));
    window->saveScreenshot(QStringLiteral("display-tapped-ctrl-a-%1.png").arg(QLatin1String(row.name)));
    ASSERT_TRUE(clickToNextPage(sendArea.center(), nextColour, colourBand)) << terminal.log().toStdString();
    EXPECT_EQ(sentFirst(), "C3");
}

INSTANTIATE_TEST_SUITE_P(
    FocusAndKeyboard, TappedInput,
    ::testing::Values(
        Tap{"Selects", 1, selectsOnFocus, false, QStringLiteral("B2")},
        Tap{"SelectsWithOnScreenKeyboard", 1, selectsOnFocus, true, QStringLiteral("B2")},
        Tap{"KeepsText", 1, keepsTextUnselected, false, QStringLiteral("A1B2")},
        Tap{"KeepsTextWithOnScreenKeyboard", 1, keepsTextUnselected, true, QStringLiteral("A1B2")},
        Tap{"TwoRowsSelects", 2, selectsOnFocus, false, QStringLiteral("B2")},
        Tap{"TwoRowsSelectsWithOnScreenKeyboard", 2, selectsOnFocus, true, QStringLiteral("B2")},
        Tap{"TwoRowsKeepsText", 2, keepsTextUnselected, false, QStringLiteral("A1B2")}),
    [](const ::testing::TestParamInfo<Tap>& info) { return std::string(info.param.name); });

} // namespace
