#include "DisplayTerminal.h"

#include <QThread>

#include <algorithm>
#include <utility>

namespace {

const QColor paper(QStringLiteral("#ECEFF1"));
const QColor headerBar(QStringLiteral("#1565C0"));
const QColor sendColour(QStringLiteral("#2E7D32"));
const QColor firstColour(QStringLiteral("#FFEB3B"));
const QColor secondColour(QStringLiteral("#80DEEA"));
const QColor detailsColour(QStringLiteral("#6A1B9A"));
const QColor panelColour(QStringLiteral("#F8BBD0"));
const QColor popupSendColour(QStringLiteral("#E65100"));
const QColor popupCloseColour(QStringLiteral("#8D6E63"));
// The fill of the input that has the focus, and the background of the keyboard's keys.
const QColor focusedColour(0xFF, 0xFF, 0xCC);
const QColor keyboardColour(0x26, 0x32, 0x38);

constexpr int anyText = 3;
constexpr int digits = 1;
constexpr int maskedType = 2;
constexpr int focusWithKeyboard = 3;
constexpr int jumpKind = 2;
constexpr int submitKind = 6;
constexpr int closeKind = 31;

struct WindowCase {
    const char* name;
    QStringList options;
    bool phoneSized = false;
    // The window's size after a turn of the device.
    QSize turned;
};

InputEntity coloured(InputEntity e, const QColor& colour) {
    e.bgColor = colour.name();
    return e;
}

// A two-row masked input: a multi-line input.
InputEntity twoRowInput(const QString& param, int y) {
    InputEntity e = coloured(gridInput(param, anyText, 2, y, 12), firstColour);
    e.type = maskedType;
    e.height = 2;
    return e;
}

// The page's paper, a header bar two rows high, the entities, and a button that sends the inputs; a
// button of the submitting kind is also pressed by the end of the last input's edit.
QByteArray pageOf(const QList<InputEntity>& inputs, int sendRow, int sendKind = jumpKind) {
    XMLEntity header = pageHeader();
    header.bgColor = paper.name();
    PageStreamBuilder builder;
    builder.header(header);
    for (const InputEntity& e : inputs)
        builder.add(e);
    builder.add(colouredButton(sendKind, QStringLiteral("next"), 2, sendRow, 10, sendColour.name()));
    SubXmlEntity head;
    head.name = QStringLiteral("HEAD");
    head.dialog = 5;
    head.bitmap = 1;
    head.height = 2;
    head.bgColor = headerBar.name();
    return builder.add(head).data();
}

// A text input, name, and a number input, qty, whose edit's end submits the page.
QByteArray nameAndQuantityPage() {
    return pageOf({coloured(gridInput(QStringLiteral("name"), anyText, 2, 4, 12), firstColour),
                   coloured(gridInput(QStringLiteral("qty"), digits, 2, 8, 8), secondColour)},
                  12, submitKind);
}

// A page whose Details button opens the sub-page DETAIL, 17 columns and 8 rows, with the page's
// count under qty and its ref (holding "R1") under batch: the pop-up's inputs qty and batch, its
// button that sends the page and its Close button.
QByteArray pageWithPopup() {
    InputEntity count = gridInput(QStringLiteral("count"), anyText, 2, 4, 8);
    InputEntity ref = gridInput(QStringLiteral("ref"), anyText, 2, 8, 8);
    ref.defaultValue = QStringLiteral("R1");
    SubXmlEntity detail;
    detail.name = QStringLiteral("DETAIL");
    detail.dialog = 2;
    detail.bitmap = 1;
    detail.width = 17;
    detail.height = 8;
    detail.bgColor = panelColour.name();
    InputEntity qty = coloured(gridInput(QStringLiteral("qty"), anyText, 2, 5, 8), firstColour);
    InputEntity batch = coloured(gridInput(QStringLiteral("batch"), anyText, 2, 8, 8), secondColour);
    XMLEntity header = pageHeader();
    header.bgColor = paper.name();
    return PageStreamBuilder()
        .header(header)
        .add(count)
        .add(ref)
        .add(colouredButton(1, QStringLiteral("DETAIL?count:qty&ref:batch"), 2, 12, 17, detailsColour.name()))
        .add(colouredButton(2, QStringLiteral("next"), 2, 17, 17, sendColour.name()))
        .add(detail)
        .add(qty)
        .add(batch)
        .add(colouredButton(2, QStringLiteral("next"), 2, 11, 6, popupSendColour.name()))
        .add(colouredButton(closeKind, QString(), 10, 11, 6, popupCloseColour.name()))
        .data();
}

// The terminal with its on-screen keyboard in a window of the screen's size and in a phone-sized
// one, typed on with the X keyboard as a kiosk's keyboard-only user types.
class OnScreenKeyboardFocus : public DisplayTerminal, public ::testing::WithParamInterface<WindowCase> {
protected:
    QSize screenSize() const override { return {1280, 800}; }
    QStringList terminalOptions() const override {
        return GetParam().options +
               (readerConsole ? QStringList{QStringLiteral("--reader-console")} : QStringList());
    }

    QString shot(const QString& step) const {
        // A parameterised case's name ends in "/" and its parameter's.
        const QString name =
            QString::fromLatin1(::testing::UnitTest::GetInstance()->current_test_info()->name());
        return QStringLiteral("display-keyboard-%1-%2-%3.png")
            .arg(name.section(QLatin1Char('/'), 0, 0), GetParam().name, step);
    }

    // The keyboard's band at the window's bottom, as wide as the window; empty while it is hidden.
    QRect keyboardBand(const QImage& picture) const {
        const QRect bottomRow(0, picture.height() - 2, picture.width(), 1);
        if (PagePicture::pixelsOf(picture.copy(bottomRow), keyboardColour) < picture.width() / 2)
            return {};
        int top = picture.height() - 1;
        while (top > 0 && QColor(picture.pixel(picture.width() - 2, top - 1)) == keyboardColour)
            --top;
        return {0, top, picture.width(), picture.height() - top};
    }

    // The first screenshot within the time whose keyboard band is shown or hidden as asked.
    QImage waitForKeyboard(bool shown, int milliseconds = 10000) {
        QImage picture;
        waitUntil(
            [&] {
                picture = window->screenshot();
                return !picture.isNull() && keyboardBand(picture).isEmpty() != shown;
            },
            milliseconds);
        return keyboardBand(picture).isEmpty() != shown ? picture : QImage();
    }

    // The window area of the colour, above the keyboard when it shows.
    static QRect areaAboveKeyboard(const QImage& picture, const QColor& colour, const QRect& keyboard) {
        const int bottom = keyboard.isEmpty() ? picture.height() : keyboard.top();
        return PagePicture::areaOf(picture.copy(0, 0, picture.width(), bottom), colour);
    }

    // Waits for the page and takes the height of one grid row from its header bar, two rows high.
    int showPage() {
        const QImage page = waitForColour(headerBar, {}, 50, 20000);
        if (page.isNull())
            return 0;
        return PagePicture::areaOf(page, headerBar).height() / 2;
    }

    // Clicks the middle of the colour's area and waits until it shows no more: the input took the
    // focus look.
    bool focusInput(const QColor& colour) {
        const QRect area = PagePicture::areaOf(window->screenshot(), colour);
        if (area.isEmpty())
            return false;
        window->click(area.center());
        return waitUntil([&] { return PagePicture::areaOf(window->screenshot(), colour).isEmpty(); });
    }

    // The keys as drawn, row by row from the top of the keyboard's four: the spans across each row's
    // middle that are not the keyboard's background. Their labels, which fade, do not count.
    QList<QList<std::pair<int, int>>> keysOf(const QImage& picture) const {
        const QRect keyboard = keyboardBand(picture);
        QList<QList<std::pair<int, int>>> rows;
        for (int row = 0; row < 4 && !keyboard.isEmpty(); ++row) {
            const int y = keyboard.top() + keyboard.height() * (2 * row + 1) / 8;
            QList<std::pair<int, int>> keys;
            int start = -1;
            for (int x = 0; x <= picture.width(); ++x) {
                const bool onKey = x < picture.width() && QColor(picture.pixel(x, y)) != keyboardColour;
                if (onKey && start < 0)
                    start = x;
                if (!onKey && start >= 0)
                    keys.append({start, x - 1});
                if (!onKey)
                    start = -1;
            }
            rows.append(keys);
        }
        return rows;
    }

    // The space bar as drawn: the widest key of the bottom row, around its middle.
    QRect spaceBar(const QImage& picture) const {
        const QList<QList<std::pair<int, int>>> rows = keysOf(picture);
        if (rows.isEmpty() || rows.last().isEmpty())
            return {};
        const auto widest = *std::max_element(rows.last().begin(), rows.last().end(), [](auto a, auto b) {
            return a.second - a.first < b.second - b.first;
        });
        const QRect keyboard = keyboardBand(picture);
        return {widest.first, keyboard.bottom() - keyboard.height() / 8 - 4, widest.second - widest.first, 8};
    }

    // Gives the window the size, as a turn of the device does, and waits until the keyboard lies at
    // its bottom, as wide as it, with its keys alike in three screenshots in a row: laid out for the
    // size.
    QImage turn(const QSize& size) {
        window->resize(size);
        QImage picture;
        QList<QList<std::pair<int, int>>> before;
        int alike = 0;
        waitUntil(
            [&] {
                picture = window->screenshot();
                const QList<QList<std::pair<int, int>>> keys =
                    picture.size() == size ? keysOf(picture) : QList<QList<std::pair<int, int>>>();
                // Under load the keyboard's band can be drawn a while before its keys are.
                const bool drawn =
                    !keys.isEmpty() &&
                    std::none_of(keys.begin(), keys.end(), [](const auto& row) { return row.isEmpty(); });
                alike = drawn && keys == before ? alike + 1 : 0;
                before = keys;
                return alike >= 2;
            },
            15000);
        return alike >= 2 ? picture : QImage();
    }

    QJsonObject sentKeys() {
        if (!waitUntil([&] { return !requestsFor(QStringLiteral("next")).isEmpty(); }))
            return {};
        return requestsFor(QStringLiteral("next")).first()[QStringLiteral("keys")].toObject();
    }

    // The Done key's frame: over the lower left corner of the number pad, at the window's bottom.
    QRect doneKey() const {
        const QSize size = window->geometry().size();
        return {0, size.height() - 53, 106, 53};
    }
    // Whether the white Done key shows within the time.
    bool doneKeyShows(int milliseconds) {
        return waitUntil(
            [&] {
                const QImage picture = window->screenshot();
                return !picture.isNull() && PagePicture::pixelsOf(picture.copy(doneKey()), Qt::white) >
                                                doneKey().width() * doneKey().height() / 2;
            },
            milliseconds);
    }

    // Ends a number input's edit: with the Done key on a phone-sized window, with Return on a tablet's.
    void endNumberEdit() {
        if (GetParam().phoneSized)
            window->click(doneKey().center());
        else
            window->key(QStringLiteral("Return"));
    }

    // The simulated readers are driven on the program's standard input.
    bool readerConsole = false;
};

// An input that takes the focus with the keyboard when the page opens gets the keyboard once it is
// loaded, with no touch, and types through it.
TEST_P(OnScreenKeyboardFocus, AnInputFocusedAsThePageOpensGetsTheKeyboardOnceLoaded) {
    InputEntity name = coloured(gridInput(QStringLiteral("name"), anyText, 2, 6, 16), firstColour);
    name.focus = focusWithKeyboard;
    write(QStringLiteral("index"), pageOf({name}, 12));
    launch();
    ASSERT_GT(showPage(), 0) << terminal.log().toStdString();
    const QImage shown = waitForKeyboard(true);
    window->saveScreenshot(shot(QStringLiteral("opened")));
    ASSERT_FALSE(shown.isNull()) << terminal.log().toStdString();
    EXPECT_FALSE(areaAboveKeyboard(shown, focusedColour, keyboardBand(shown)).isEmpty())
        << "the focused input shows above the keyboard";

    window->type(QStringLiteral("Anna"));
    window->click(PagePicture::areaOf(window->screenshot(), sendColour).center());
    EXPECT_EQ(sentKeys()[QStringLiteral("name")].toString(), QStringLiteral("Anna"));
}

// A touched two-row input low on the page is scrolled above the keyboard whole, both its rows, also
// after a turn.
TEST_P(OnScreenKeyboardFocus, ATwoRowInputStaysWhollyAboveTheKeyboard) {
    // Low enough to be under the keyboard at either size.
    write(QStringLiteral("index"),
          pageOf({coloured(gridInput(QStringLiteral("count"), digits, 2, 30, 8), secondColour),
                  twoRowInput(QStringLiteral("pin"), 36)},
                 41));
    launch();
    const int row = showPage();
    ASSERT_GT(row, 0) << terminal.log().toStdString();
    // The page scrolls to the input's lower part when it lies below the window's bottom.
    window->wheelDown({window->geometry().width() / 2, window->geometry().height() / 2}, 10);
    // The scroll has ended once the input stands at one place in three screenshots in a row.
    QRect pin;
    int alike = 0;
    ASSERT_TRUE(waitUntil([&] {
        const QRect now = PagePicture::areaOf(window->screenshot(), firstColour);
        alike = !now.isEmpty() && now == pin ? alike + 1 : 0;
        pin = now;
        return alike >= 2;
    })) << terminal.log().toStdString();
    window->click(pin.center());
    const QImage shown = waitForKeyboard(true);
    ASSERT_FALSE(shown.isNull()) << terminal.log().toStdString();
    // The page scrolls the input above the keyboard once the keyboard has shown.
    QRect keyboard;
    QRect focused;
    waitUntil([&] {
        const QImage picture = window->screenshot();
        keyboard = keyboardBand(picture);
        focused = keyboard.isEmpty() ? QRect() : areaAboveKeyboard(picture, focusedColour, keyboard);
        return !focused.isEmpty() && focused.bottom() < keyboard.top() && focused.height() >= 2 * row - 4;
    });
    window->saveScreenshot(shot(QStringLiteral("pin")));
    ASSERT_FALSE(keyboard.isEmpty());
    EXPECT_LT(focused.bottom(), keyboard.top());
    EXPECT_GE(focused.height(), 2 * row - 4) << "both rows of the input show above the keyboard";

    // Turned, the input shows whole between the header bar and the keyboard.
    const QSize turned = GetParam().turned;
    ASSERT_FALSE(turn(turned).isNull()) << terminal.log().toStdString();
    QRect header;
    waitUntil([&] {
        const QImage picture = window->screenshot();
        keyboard = keyboardBand(picture);
        header = PagePicture::areaOf(picture, headerBar);
        focused = keyboard.isEmpty() ? QRect() : areaAboveKeyboard(picture, focusedColour, keyboard);
        return !focused.isEmpty() && focused.top() > header.bottom() && focused.height() >= 2 * row - 4;
    });
    window->saveScreenshot(shot(QStringLiteral("pin-turned")));
    ASSERT_FALSE(keyboard.isEmpty());
    EXPECT_GT(focused.top(), header.bottom()) << "the input's top is under the header bar";
    EXPECT_GE(focused.height(), 2 * row - 4) << "both rows of the input show below the header bar";
}

// After Return ended an edit, and the keyboard went, Tab and Shift+Tab move on from the input last
// edited as they do while it is edited: the input they reach is edited with the keyboard.
TEST_P(OnScreenKeyboardFocus, TabAndShiftTabMoveOnAfterReturnEndedTheEdit) {
    write(QStringLiteral("index"),
          pageOf({twoRowInput(QStringLiteral("pin"), 4),
                  coloured(gridInput(QStringLiteral("note"), anyText, 2, 10, 12), secondColour)},
                 14));
    launch();
    ASSERT_GT(showPage(), 0) << terminal.log().toStdString();
    // The first input takes the focus, with its look, as the page opens; a touch brings its keyboard.
    window->click(PagePicture::areaOf(window->screenshot(), focusedColour).center());
    ASSERT_FALSE(waitForKeyboard(true).isNull()) << terminal.log().toStdString();
    window->type(QStringLiteral("one"));
    // Return only ends the multi-line input's edit.
    window->key(QStringLiteral("Return"));
    ASSERT_FALSE(waitForKeyboard(false).isNull()) << terminal.log().toStdString();

    window->key(QStringLiteral("Tab"));
    const QImage tabbed = waitForKeyboard(true);
    window->saveScreenshot(shot(QStringLiteral("tab")));
    ASSERT_FALSE(tabbed.isNull()) << terminal.log().toStdString();
    EXPECT_TRUE(PagePicture::areaOf(tabbed, secondColour).isEmpty()) << "the note has the focus look";
    window->type(QStringLiteral("two"));
    // The last input's Return ends its edit; the page has no button that sends it.
    window->key(QStringLiteral("Return"));
    ASSERT_FALSE(waitForKeyboard(false).isNull()) << terminal.log().toStdString();

    window->key(QStringLiteral("shift+Tab"));
    const QImage back = waitForKeyboard(true);
    window->saveScreenshot(shot(QStringLiteral("shift-tab")));
    ASSERT_FALSE(back.isNull()) << terminal.log().toStdString();
    EXPECT_FALSE(PagePicture::areaOf(back, secondColour).isEmpty()) << "the note lost the focus look";
    // The text is selected as the focus arrives: typing replaces it. Return ends the edit, and the
    // keyboard goes from over Send.
    window->type(QStringLiteral("three"));
    window->key(QStringLiteral("Return"));
    ASSERT_FALSE(waitForKeyboard(false).isNull()) << terminal.log().toStdString();
    window->click(PagePicture::areaOf(window->screenshot(), sendColour).center());
    const QJsonObject keys = sentKeys();
    EXPECT_EQ(keys[QStringLiteral("pin")].toString(), QStringLiteral("three"));
    EXPECT_EQ(keys[QStringLiteral("note")].toString(), QStringLiteral("two"));
}

// A number input's pad has the Done key at every show on a phone-sized window: after a tap, after a
// scan moved the focus to it, and after a tap once more; Done ends the edit, which submits the page
// from its last input. A tablet's number pad has none: its Return ends the edit.
TEST_P(OnScreenKeyboardFocus, TheNumberPadHasTheDoneKeyAtEveryShowOnAPhoneOnly) {
    readerConsole = true;
    write(QStringLiteral("index"), nameAndQuantityPage());
    launch();
    ASSERT_GT(showPage(), 0) << terminal.log().toStdString();
    ASSERT_TRUE(terminal.write("cordless arrive on\n"));
    // The name takes the page's focus, with its look, as the page opens.
    const QImage opened = window->screenshot();
    const QRect name = PagePicture::areaOf(opened, focusedColour);
    const QRect quantity = PagePicture::areaOf(opened, secondColour);
    ASSERT_FALSE(name.isEmpty() || quantity.isEmpty()) << terminal.log().toStdString();
    const bool phone = GetParam().phoneSized;
    const int absentWithin = 1500;

    window->click(name.center());
    ASSERT_FALSE(waitForKeyboard(true).isNull()) << terminal.log().toStdString();
    window->click(quantity.center());
    EXPECT_EQ(doneKeyShows(phone ? 10000 : absentWithin), phone) << "a tap";
    window->saveScreenshot(shot(QStringLiteral("tapped")));

    window->click(name.center());
    ASSERT_TRUE(
        waitUntil([&] { return !PagePicture::areaOf(window->screenshot(), secondColour).isEmpty(); }));
    ASSERT_TRUE(terminal.write("cordless scan ABC\n"));
    ASSERT_TRUE(waitUntil([&] { return PagePicture::areaOf(window->screenshot(), secondColour).isEmpty(); }))
        << "the scan moved the focus to the quantity " << terminal.log().toStdString();
    EXPECT_EQ(doneKeyShows(phone ? 10000 : absentWithin), phone) << "a scan";
    window->saveScreenshot(shot(QStringLiteral("scanned")));

    window->click(name.center());
    window->click(quantity.center());
    EXPECT_EQ(doneKeyShows(phone ? 10000 : absentWithin), phone) << "a tap after the scan";

    window->type(QStringLiteral("12"));
    endNumberEdit();
    const QJsonObject keys = sentKeys();
    EXPECT_EQ(keys[QStringLiteral("name")].toString(), QStringLiteral("ABC"));
    EXPECT_EQ(keys[QStringLiteral("qty")].toString(), QStringLiteral("12"));
}

// The inputs of a sub-page pop-up take the focus, the keyboard and the typing at a tap, also after
// Return has ended their edits; the focused one stands above the keyboard; a tap beside them closes
// the keyboard, so the pop-up's buttons can be tapped; its commit sends what was typed.
TEST_P(OnScreenKeyboardFocus, ATappedPopUpInputTakesTheTypingAboveTheKeyboard) {
    write(QStringLiteral("index"), pageWithPopup());
    launch();
    ASSERT_FALSE(waitForColour(detailsColour).isNull()) << terminal.log().toStdString();
    window->click(PagePicture::areaOf(window->screenshot(), detailsColour).center());
    ASSERT_FALSE(waitForColour(secondColour, {}, 200).isNull()) << terminal.log().toStdString();

    ASSERT_TRUE(focusInput(secondColour)) << terminal.log().toStdString();
    const QImage shown = waitForKeyboard(true);
    window->saveScreenshot(shot(QStringLiteral("popup-batch")));
    ASSERT_FALSE(shown.isNull()) << terminal.log().toStdString();
    const QRect keyboard = keyboardBand(shown);
    const QRect focused = areaAboveKeyboard(shown, focusedColour, keyboard);
    EXPECT_FALSE(focused.isEmpty());
    EXPECT_LT(focused.bottom(), keyboard.top()) << "the focused input stands above the keyboard";
    window->type(QStringLiteral("AB"));

    ASSERT_TRUE(focusInput(firstColour)) << terminal.log().toStdString();
    window->saveScreenshot(shot(QStringLiteral("popup-qty")));
    window->type(QStringLiteral("9"));
    window->key(QStringLiteral("Return"));
    window->key(QStringLiteral("Return"));
    ASSERT_FALSE(waitForKeyboard(false).isNull()) << "Return in the last input ends its edit";
    ASSERT_TRUE(focusInput(firstColour)) << "a tap after the edits ended";
    ASSERT_FALSE(waitForKeyboard(true).isNull()) << terminal.log().toStdString();
    window->type(QStringLiteral("7"));

    const QRect panel = PagePicture::areaOf(window->screenshot(), panelColour);
    ASSERT_FALSE(panel.isEmpty());
    window->click(panel.topRight() + QPoint(-8, 8));
    ASSERT_FALSE(waitForKeyboard(false).isNull()) << "a tap beside the inputs closes the keyboard";
    window->click(PagePicture::areaOf(window->screenshot(), popupSendColour).center());
    const QJsonObject keys = sentKeys();
    EXPECT_EQ(keys[QStringLiteral("qty")].toString(), QStringLiteral("7"));
    EXPECT_EQ(keys[QStringLiteral("batch")].toString(), QStringLiteral("AB"));
}

// Closed, the pop-up takes what was typed into it out of sight but not out of the page: the page's
// own Send carries it after the page's values.
TEST_P(OnScreenKeyboardFocus, AClosedPopUpsTypingGoesWithThePagesSend) {
    write(QStringLiteral("index"), pageWithPopup());
    launch();
    const QImage page = waitForColour(detailsColour);
    ASSERT_FALSE(page.isNull()) << terminal.log().toStdString();
    window->click(PagePicture::areaOf(page, detailsColour).center());
    ASSERT_FALSE(waitForColour(popupCloseColour, {}, 200).isNull()) << terminal.log().toStdString();
    ASSERT_TRUE(focusInput(secondColour)) << terminal.log().toStdString();
    window->type(QStringLiteral("B7"));
    ASSERT_TRUE(focusInput(firstColour)) << terminal.log().toStdString();
    window->type(QStringLiteral("59"));
    const QRect panel = PagePicture::areaOf(window->screenshot(), panelColour);
    ASSERT_FALSE(panel.isEmpty());
    window->click(panel.topRight() + QPoint(-8, 8));
    ASSERT_FALSE(waitForKeyboard(false).isNull()) << "a tap beside the inputs closes the keyboard";
    window->saveScreenshot(shot(QStringLiteral("typed")));

    window->click(PagePicture::areaOf(window->screenshot(), popupCloseColour).center());
    // Faded out, the pop-up leaves the page as it showed before.
    ASSERT_TRUE(waitUntil([&] { return window->screenshot().copy(panel) == page.copy(panel); }))
        << "the pop-up closes";
    window->saveScreenshot(shot(QStringLiteral("closed")));
    window->click(PagePicture::areaOf(window->screenshot(), sendColour).center());
    ASSERT_FALSE(sentKeys().isEmpty()) << terminal.log().toStdString();
    const QString sent = requestsFor(QStringLiteral("next")).first()[QStringLiteral("request")].toString();
    EXPECT_TRUE(sent.contains(QStringLiteral("&count=&ref=R1&qty=59&batch=B7&"))) << sent.toStdString();
}

// Turned with the keyboard up and back, the keyboard lays its keys out for each width: the space bar
// types a space where it is drawn. On a phone-sized window the number pad's Done key stands over the
// keyboard's lower left corner at each size, and ends the edit there; a tablet's Return does.
TEST_P(OnScreenKeyboardFocus, AfterATurnTheKeysAndTheDoneKeyWorkWhereTheyAreDrawn) {
    write(QStringLiteral("index"), nameAndQuantityPage());
    launch();
    ASSERT_GT(showPage(), 0) << terminal.log().toStdString();
    const QSize size = window->geometry().size();
    const QSize turned = GetParam().turned;
    const bool phone = GetParam().phoneSized;
    // The name takes the page's focus, with its look, as the page opens.
    window->click(PagePicture::areaOf(window->screenshot(), focusedColour).center());
    ASSERT_FALSE(waitForKeyboard(true).isNull()) << terminal.log().toStdString();
    const QImage unturned = turn(size);
    ASSERT_FALSE(unturned.isNull()) << terminal.log().toStdString();
    window->type(QStringLiteral("a"));
    for (const auto& [at, typed] : {std::pair{turned, "b"}, std::pair{size, "c"}}) {
        const QImage picture = turn(at);
        window->saveScreenshot(shot(QStringLiteral("space-%1x%2").arg(at.width()).arg(at.height())));
        ASSERT_FALSE(picture.isNull()) << terminal.log().toStdString();
        if (at == size) {
            EXPECT_EQ(keysOf(picture), keysOf(unturned)) << "turned back, the keys are as before";
        }
        const QRect space = spaceBar(picture);
        ASSERT_FALSE(space.isEmpty()) << "the space bar at " << at.width();
        window->click(space.center());
        window->type(QString::fromLatin1(typed));
    }

    const QRect quantity = PagePicture::areaOf(window->screenshot(), secondColour);
    ASSERT_FALSE(quantity.isEmpty()) << terminal.log().toStdString();
    window->click(quantity.center());
    ASSERT_TRUE(waitUntil([&] { return PagePicture::areaOf(window->screenshot(), secondColour).isEmpty(); }))
        << "the quantity took the focus " << terminal.log().toStdString();
    window->type(QStringLiteral("1"));
    for (const QSize& at : {turned, size, turned}) {
        ASSERT_FALSE(turn(at).isNull()) << terminal.log().toStdString();
        EXPECT_EQ(doneKeyShows(phone ? 10000 : 1500), phone)
            << "Done at " << at.width() << "x" << at.height();
        window->saveScreenshot(shot(QStringLiteral("done-%1x%2").arg(at.width()).arg(at.height())));
    }
    window->type(QStringLiteral("2"));
    endNumberEdit();
    const QJsonObject keys = sentKeys();
    EXPECT_EQ(keys[QStringLiteral("name")].toString(), QStringLiteral("a b c"));
    EXPECT_EQ(keys[QStringLiteral("qty")].toString(), QStringLiteral("12"));
}

// The keyboard is the one of the window's size, whichever size the program started at: turned to a
// phone's size either way up, the number pad has the Done key and leaves the input it edits in sight
// above it; turned to a tablet's size it has none.
TEST_P(OnScreenKeyboardFocus, TheKeyboardIsTheOneOfTheWindowsSizeAfterATurn) {
    write(QStringLiteral("index"), nameAndQuantityPage());
    launch();
    ASSERT_GT(showPage(), 0) << terminal.log().toStdString();
    ASSERT_TRUE(focusInput(secondColour)) << terminal.log().toStdString();
    ASSERT_FALSE(waitForKeyboard(true).isNull()) << terminal.log().toStdString();
    const struct {
        QSize size;
        bool phone;
    } turns[] = {{{667, 375}, true}, {{375, 667}, true}, {{1280, 800}, false}};
    for (const auto& [size, phone] : turns) {
        const QString at = QStringLiteral("%1x%2").arg(size.width()).arg(size.height());
        const QImage picture = turn(size);
        window->saveScreenshot(shot(QStringLiteral("kind-") + at));
        ASSERT_FALSE(picture.isNull()) << at.toStdString() << terminal.log().toStdString();
        EXPECT_FALSE(areaAboveKeyboard(picture, focusedColour, keyboardBand(picture)).isEmpty())
            << "the quantity out of sight at " << at.toStdString();
        EXPECT_EQ(doneKeyShows(phone ? 10000 : 1500), phone) << "Done at " << at.toStdString();
    }
}

INSTANTIATE_TEST_SUITE_P(
    Windows, OnScreenKeyboardFocus,
    ::testing::Values(WindowCase{"Screen1280x800", {}, false, {600, 800}},
                      WindowCase{"Window375x667",
                                 {QStringLiteral("--window-size"), QStringLiteral("375x667")},
                                 true,
                                 {667, 375}}),
    [](const ::testing::TestParamInfo<WindowCase>& info) { return std::string(info.param.name); });

} // namespace
