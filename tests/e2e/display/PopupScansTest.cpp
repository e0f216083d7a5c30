#include "DisplayTerminal.h"

namespace {

const QColor paper(QStringLiteral("#ECEFF1"));
const QColor detailsColour(QStringLiteral("#6A1B9A"));
const QColor sendColour(QStringLiteral("#2E7D32"));
const QColor panelColour(QStringLiteral("#F8BBD0"));
const QColor colourColour(QStringLiteral("#FFEB3B"));
const QColor sizeColour(QStringLiteral("#80DEEA"));
const QColor closeColour(QStringLiteral("#8D6E63"));

constexpr int anyText = 3;
constexpr int jumpKind = 1;
constexpr int commitKind = 2;
constexpr int closeKind = 31;

InputEntity coloured(InputEntity e, const QColor& colour, const QString& start) {
    e.bgColor = colour.name();
    e.defaultValue = start;
    return e;
}

// A page whose Details button opens the sub-page DETAIL, filled from the page's inputs: the pop-up's
// inputs colour (blue at first) and size (S) and its Close button. The page's Send commits it all.
QByteArray pageWithDetails() {
    XMLEntity header = pageHeader();
    header.bgColor = paper.name();
    SubXmlEntity detail;
    detail.name = QStringLiteral("DETAIL");
    detail.dialog = 2;
    detail.bitmap = 1;
    detail.width = 17;
    detail.height = 8;
    detail.bgColor = panelColour.name();
    return PageStreamBuilder()
        .header(header)
        .add(gridInput(QStringLiteral("note"), anyText, 2, 4, 8))
        .add(colouredButton(jumpKind, QStringLiteral("DETAIL"), 2, 12, 17, detailsColour.name()))
        .add(colouredButton(commitKind, QStringLiteral("next"), 2, 17, 17, sendColour.name()))
        .add(detail)
        .add(coloured(gridInput(QStringLiteral("colour"), anyText, 2, 5, 8), colourColour,
                      QStringLiteral("blue")))
        .add(coloured(gridInput(QStringLiteral("size"), anyText, 2, 8, 8), sizeColour, QStringLiteral("S")))
        .add(colouredButton(closeKind, QString(), 10, 11, 6, closeColour.name()))
        .data();
}

// The terminal with the simulated readers driven on its standard input.
class PopupScans : public DisplayTerminal {
protected:
    QStringList terminalOptions() const override {
        return TerminalProgram::phoneOptions() + QStringList{QStringLiteral("--reader-console")};
    }

    static QString shot(const QString& step) {
        return QStringLiteral("display-popup-scans-%1.png").arg(step);
    }

    // Clicks the middle of the colour's area, unless the input took the focus as the pop-up opened,
    // and waits until the colour shows no more: the input has the focus look.
    bool focusInput(const QColor& colour) {
        if (const QRect area = PagePicture::areaOf(window->screenshot(), colour); !area.isEmpty())
            window->click(area.center());
        return waitUntil([&] { return PagePicture::areaOf(window->screenshot(), colour).isEmpty(); });
    }

    bool openDetails(const QImage& page) {
        window->click(PagePicture::areaOf(page, detailsColour).center());
        return !waitForColour(closeColour, {}, 200).isNull();
    }

    // Presses the pop-up's Close; answers where it showed.
    QRect pressClose() {
        const QImage open = window->screenshot();
        window->click(PagePicture::areaOf(open, closeColour).center());
        return PagePicture::areaOf(open, panelColour);
    }

    // Waits until the page shows there as it did before the pop-up opened.
    bool closed(const QRect& panel, const QImage& page) {
        return waitUntil([&] { return window->screenshot().copy(panel) == page.copy(panel); });
    }

    int notices() const { return int(terminal.log().count(QStringLiteral("vibration on"))); }
};

// A sled barcode once Close is pressed, whether the pop-up still fades out or has gone, goes into
// none of its inputs: the cannot-scan notice plays. Opened again, the pop-up shows the closed one's
// values and takes its place: changed to green and M, the page's Send carries each key once, with
// the value last given.
TEST_F(PopupScans, TheClosedPopUpTakesNoScanAndOpenedAgainTakesItsPlace) {
    write(QStringLiteral("index"), pageWithDetails());
    launch();
    const QImage page = waitForColour(detailsColour);
    ASSERT_FALSE(page.isNull()) << terminal.log().toStdString();
    // With no input focused, the sled attached powers its barcode reader.
    ASSERT_TRUE(terminal.write("assled plug\n"));
    ASSERT_TRUE(openDetails(page)) << terminal.log().toStdString();
    ASSERT_TRUE(focusInput(colourColour)) << terminal.log().toStdString();
    window->saveScreenshot(shot(QStringLiteral("focused")));
    ASSERT_EQ(notices(), 0);

    const QRect panel = pressClose();
    // Written at once, the line reaches the terminal while the pop-up fades out, or after.
    ASSERT_TRUE(terminal.write("assled barcode HID-0.15\n"));
    EXPECT_TRUE(waitUntil([&] { return notices() > 0; })) << terminal.log().toStdString();
    ASSERT_TRUE(closed(panel, page)) << "the pop-up closes";
    window->saveScreenshot(shot(QStringLiteral("scanned")));

    ASSERT_TRUE(openDetails(page)) << terminal.log().toStdString();
    for (const auto& [input, value] : {std::pair{colourColour, "green"}, std::pair{sizeColour, "M"}}) {
        ASSERT_TRUE(focusInput(input)) << value;
        window->key(QStringLiteral("ctrl+a"));
        window->type(QString::fromLatin1(value));
    }
    window->saveScreenshot(shot(QStringLiteral("changed")));
    ASSERT_TRUE(closed(pressClose(), page)) << "the pop-up closes again";
    window->click(PagePicture::areaOf(page, sendColour).center());
    ASSERT_TRUE(waitUntil([&] { return !requestsFor(QStringLiteral("next")).isEmpty(); }))
        << terminal.log().toStdString();
    const QString sent = requestsFor(QStringLiteral("next")).first()[QStringLiteral("request")].toString();
    EXPECT_TRUE(sent.contains(QStringLiteral("&colour=green&size=M"))) << sent.toStdString();
    EXPECT_EQ(sent.count(QStringLiteral("colour=")), 1) << sent.toStdString();
    EXPECT_EQ(sent.count(QStringLiteral("size=")), 1) << sent.toStdString();
}

} // namespace
