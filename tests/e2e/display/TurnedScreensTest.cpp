#include "BarcodePictures.h"
#include "DisplayTerminal.h"

#include "SamplePages.h"

#include <QDir>
#include <QFile>

namespace {

const QSize portrait(375, 667);
const QSize landscape(667, 375);

const QColor paper(QStringLiteral("#ECEFF1"));
const QColor white(Qt::white);
// The sample dialog page's box and the sample sub-page's panel.
const QColor boxColour(QStringLiteral("#FFFDE7"));
// The sample pages' buttons.
const QColor blue(QStringLiteral("#1565C0"));
const QColor grey(QStringLiteral("#546E7A"));
// The buttons of the menu, and the inputs and Send of the scan page.
const QColor dialogButton(QStringLiteral("#6A1B9A"));
const QColor subPagesButton(QStringLiteral("#E65100"));
const QColor selectButton(QStringLiteral("#00897B"));
const QColor scanButton(QStringLiteral("#8D6E63"));
const QColor itemColour(QStringLiteral("#FFEB3B"));
const QColor lotColour(QStringLiteral("#80DEEA"));
const QColor sendColour(QStringLiteral("#2E7D32"));
// The fill of the input that has the focus.
const QColor focusedColour(0xFF, 0xFF, 0xCC);
// The light fill of the camera strip's buttons over the black of a strip without a camera.
const QColor stripButton(217, 217, 217);
const QColor keyboardColour(0x26, 0x32, 0x38);

constexpr int columns = 20; // of layout 1 at any width
constexpr int rowHeight = 30;

// The menu, also the page "more" that the sample pages go back to: a button for each screen.
QByteArray menuPage() {
    XMLEntity header = pageHeader();
    header.bgColor = paper.name();
    // The page's first button takes the focus look; a plain one comes first, out of the way.
    ButtonEntity first = colouredButton(1, QStringLiteral("more"), 1, 30, 4, QString());
    first.height = 1;
    return PageStreamBuilder()
        .header(header)
        .add(first)
        .add(colouredButton(1, QStringLiteral("dialog"), 2, 2, 17, dialogButton.name()))
        .add(colouredButton(1, QStringLiteral("subpages"), 2, 7, 17, subPagesButton.name()))
        .add(colouredButton(1, QStringLiteral("select"), 2, 12, 17, selectButton.name()))
        .add(colouredButton(1, QStringLiteral("scan"), 2, 17, 17, scanButton.name()))
        .data();
}

// A header bar, an item read by the camera strip that opens as the page takes its focus, a lot with
// its scan icon and Send; the inputs given come first, and the item and Send start on these half rows.
QByteArray scanPage(const QList<InputEntity>& before = {}, int itemRow = 4, int sendRow = 19) {
    XMLEntity header = pageHeader();
    header.bgColor = paper.name();
    InputEntity item = gridInput(QStringLiteral("item"), 3, 2, itemRow, 17);
    item.bar = 23;
    item.bgColor = itemColour.name();
    InputEntity lot = gridInput(QStringLiteral("lot"), 3, 2, itemRow + 5, 17);
    lot.bar = 3;
    lot.barcode = QStringLiteral("8192"); // QR codes only
    lot.bgColor = lotColour.name();
    SubXmlEntity head;
    head.name = QStringLiteral("HEAD");
    head.dialog = 5;
    head.bitmap = 1;
    head.height = 2;
    head.bgColor = blue.name();
    // The inputs' symbologies are bits of the list of code types 2.
    SettingEntity codeTypes;
    codeTypes.name = QStringLiteral("GETCODETYPE");
    codeTypes.value = QStringLiteral("2");
    PageStreamBuilder page;
    page.header(header).add(codeTypes);
    for (const InputEntity& input : before)
        page.add(input);
    return page.add(item)
        .add(lot)
        .add(colouredButton(2, QStringLiteral("next"), 2, sendRow, 17, sendColour.name()))
        .add(head)
        .data();
}

QRect windowRect(const QSize& size) {
    return QRect(QPoint(0, 0), size);
}

// The window area of a page grid place (a column and a half row from 1) of a page without header bar
// on a phone-sized window of this size, built at it or turned to it: the cells follow the width,
// the rows keep their height, and the page starts below the status band in portrait only.
QRect placeOn(const QSize& size, int column, int row, int width, int rows) {
    const double cell = double(size.width()) / columns;
    const int top = (size.height() > size.width() ? 20 : 0) + rowHeight * (row - 1) / 2;
    return QRectF((column - 1) * cell, top, width * cell, rows * rowHeight).toRect();
}

// The area of the colour within the area of the picture, in window coordinates.
QRect areaIn(const QImage& picture, const QRect& area, const QColor& colour) {
    const QRect inside = area & picture.rect();
    return PagePicture::areaOf(picture.copy(inside), colour).translated(inside.topLeft());
}

// A box stands whole in the window, centred across it.
void expectCentredInside(const QRect& box, const QSize& size, const char* what) {
    ASSERT_FALSE(box.isEmpty()) << what;
    EXPECT_GT(box.left(), 0) << what;
    EXPECT_LT(box.right(), size.width() - 1) << what;
    EXPECT_GT(box.top(), 0) << what;
    EXPECT_LT(box.bottom(), size.height() - 1) << what;
    EXPECT_NEAR(box.left(), size.width() - 1 - box.right(), 2) << what;
}

// The screens of a phone-sized window turned between portrait and landscape with something typed,
// chosen or open on them: each lays itself out for the window's new size, keeps what is on it, its
// buttons lie inside the window and take a click, and the server gets what was typed or chosen.
class TurnedScreens : public DisplayTerminal {
protected:
    // Gives the window the size, as a turn of the device does, and waits until what shows settles.
    QImage turnTo(const QSize& size) {
        window->resize(size);
        waitUntil([&] { return window->screenshot().size() == size; });
        return stillScreenshot();
    }

    // The keys of the next request for the page, after the `before` ones the server has had.
    QJsonObject keysSentFor(const QString& page, qsizetype before = 0) {
        if (!waitUntil([&] { return requestsFor(page).size() > before; }, 10000))
            return {};
        return requestsFor(page).last()[QStringLiteral("keys")].toObject();
    }

    // Clicks the middle of the colour's area and waits for the menu.
    bool openFromMenu(const QColor& button) {
        const QImage menu = waitForColour(button);
        if (menu.isNull())
            return false;
        window->click(PagePicture::areaOf(menu, button).center());
        return waitUntil([&] { return PagePicture::pixelsOf(window->screenshot(), button) == 0; });
    }

    // A dialog's box or a pop-up's panel: more than the few pixels of its colour at the edges of a white
    // text on an orange button.
    bool boxShows() const { return PagePicture::pixelsOf(window->screenshot(), boxColour) > 500; }

    QString shot(const QString& step) const { return QStringLiteral("display-turned-%1.png").arg(step); }
};

TEST_F(TurnedScreens, EachScreenLaysItselfOutForTheTurnAndKeepsWhatIsOnIt) {
    write(QStringLiteral("index"), menuPage());
    write(QStringLiteral("more"), menuPage());
    write(QStringLiteral("scan"), scanPage());
    launch();
    ASSERT_FALSE(waitForColour(dialogButton).isNull()) << terminal.log().toStdString();

    {
        SCOPED_TRACE("a dialog page built in landscape, turned to portrait with a value typed");
        turnTo(landscape);
        ASSERT_TRUE(openFromMenu(dialogButton)) << terminal.log().toStdString();
        const QImage shown = waitForColour(boxColour, {}, 2000);
        ASSERT_FALSE(shown.isNull()) << terminal.log().toStdString();
        // The box is 16 cells by 8 rows; its input stands at column 2 of half row 5.
        const QRect box = PagePicture::areaOf(shown, boxColour);
        const double row = box.height() / 8.0;
        const QPoint input = QPointF(box.left() + box.width() / 16.0 * 7, box.top() + row * 2.5).toPoint();
        // The box zooms in: the input takes the focus, with its look, once it has.
        ASSERT_TRUE(clickUntil(input, [&] {
            return PagePicture::pixelsOf(window->screenshot(), focusedColour) > 100;
        })) << terminal.log().toStdString();
        window->type(QStringLiteral("ok7"));

        const QImage turned = turnTo(portrait);
        window->saveScreenshot(shot(QStringLiteral("dialog")));
        const QRect turnedBox = PagePicture::areaOf(turned, boxColour);
        expectCentredInside(turnedBox, portrait, "the dialog's box");
        const QRect ok = areaIn(turned, turnedBox, blue);
        const QRect close = areaIn(turned, turnedBox, grey);
        EXPECT_TRUE(turnedBox.contains(ok) && turnedBox.contains(close));
        window->click(ok.center());
        EXPECT_EQ(keysSentFor(QStringLiteral("dialog2"))[QStringLiteral("checked")].toString(),
                  QStringLiteral("ok7"));
        // The next dialog page's OK goes back to the menu, which closes the dialog.
        ASSERT_TRUE(clickUntil(ok.center(), [&] { return !requestsFor(QStringLiteral("more")).isEmpty(); }))
            << terminal.log().toStdString();
        const bool closed = waitUntil([&] { return !boxShows(); });
        window->saveScreenshot(shot(QStringLiteral("dialog-closed")));
        ASSERT_TRUE(closed) << "the dialog is still open " << terminal.log().toStdString();
    }

    {
        SCOPED_TRACE("a sub-page pop-up opened in portrait, turned to landscape");
        ASSERT_TRUE(openFromMenu(subPagesButton)) << terminal.log().toStdString();
        const qsizetype menus = requestsFor(QStringLiteral("more")).size();
        ASSERT_FALSE(waitForColour(blue).isNull()) << terminal.log().toStdString();
        window->click(placeOn(portrait, 2, 8, 8, 1).center());
        window->type(QStringLiteral("R9"));
        window->click(placeOn(portrait, 2, 12, 17, 2).center());
        ASSERT_FALSE(waitForColour(boxColour, {}, 2000).isNull()) << terminal.log().toStdString();

        const QImage turned = turnTo(landscape);
        window->saveScreenshot(shot(QStringLiteral("subpage")));
        const QRect panel = PagePicture::areaOf(turned, boxColour);
        expectCentredInside(panel, landscape, "the pop-up");
        const QRect close = areaIn(turned, panel, grey);
        ASSERT_FALSE(close.isEmpty());
        EXPECT_TRUE(windowRect(landscape).contains(close));
        window->click(close.center());
        ASSERT_TRUE(waitUntil([&] { return !boxShows(); }))
            << "the pop-up is still open " << terminal.log().toStdString();
        const QRect send = placeOn(landscape, 2, 17, 17, 2);
        EXPECT_GT(PagePicture::pixelsOf(window->screenshot().copy(send), blue),
                  send.width() * send.height() / 2);
        window->click({send.left() + 8, send.center().y()});
        EXPECT_EQ(keysSentFor(QStringLiteral("more"), menus)[QStringLiteral("ref")].toString(),
                  QStringLiteral("R9"));
    }

    {
        SCOPED_TRACE("a select list built in landscape with its first row chosen, turned to portrait");
        ASSERT_TRUE(openFromMenu(selectButton)) << terminal.log().toStdString();
        const QRect firstRow = placeOn(landscape, 1, 4, columns, 1);
        ASSERT_FALSE(waitForColour(white, firstRow, firstRow.width() * 10).isNull())
            << terminal.log().toStdString();
        // The first row is chosen as the list opens, with its enter button at its right end.
        turnTo(portrait);
        window->saveScreenshot(shot(QStringLiteral("select")));
        const QRect row = placeOn(portrait, 1, 4, columns, 1);
        // The enter button stands at the row's right end, inside the window.
        window->click({portrait.width() - 20, row.center().y()});
        EXPECT_EQ(keysSentFor(QStringLiteral("picked"))[QStringLiteral("item")].toString(),
                  QStringLiteral("1"));
        // The page's Back, with the focus look of its first button, goes back to the menu.
        ASSERT_TRUE(clickUntil(placeOn(portrait, 2, 8, 17, 2).center(), [&] {
            return requestsFor(QStringLiteral("more")).size() > 2;
        })) << terminal.log().toStdString();
    }

    {
        SCOPED_TRACE("the camera strip open, turned to landscape");
        ASSERT_TRUE(openFromMenu(scanButton)) << terminal.log().toStdString();
        const QRect leftQuarter(0, 0, portrait.width() / 4, portrait.height());
        ASSERT_FALSE(waitForColour(stripButton, leftQuarter, 44 * 44, 10000).isNull())
            << terminal.log().toStdString();

        const QImage turned = turnTo(landscape);
        window->saveScreenshot(shot(QStringLiteral("camera")));
        const QRect header = PagePicture::areaOf(turned, blue);
        const QRect strip = PagePicture::areaOf(turned, Qt::black);
        ASSERT_FALSE(strip.isEmpty()) << "the strip closed";
        EXPECT_EQ(strip.left(), 0);
        EXPECT_EQ(strip.right(), landscape.width() - 1);
        EXPECT_EQ(strip.top(), header.bottom() + 1);
        const QRect left(0, 0, landscape.width() / 4, landscape.height());
        const QRect cancel = areaIn(turned, left, stripButton);
        const QRect torch = areaIn(turned, left.translated(landscape.width() - left.width(), 0), stripButton);
        for (const QRect& button : {cancel, torch}) {
            EXPECT_GE(button.height(), 40);
            EXPECT_TRUE(strip.contains(button));
        }
        // The item wears the focus look.
        for (const QColor& input : {focusedColour, lotColour}) {
            const QRect shown = PagePicture::areaOf(turned, input);
            ASSERT_FALSE(shown.isEmpty()) << input.name().toStdString();
            EXPECT_GT(shown.top(), strip.bottom()) << "under the strip: " << input.name().toStdString();
        }

        window->click({cancel.center().x(), cancel.bottom() - 6});
        ASSERT_TRUE(waitUntil([&] { return PagePicture::pixelsOf(window->screenshot(), Qt::black) == 0; }))
            << "the strip is still open";
        window->click(PagePicture::areaOf(window->screenshot(), lotColour).center());
        window->type(QStringLiteral("L5"));
        window->click(PagePicture::areaOf(window->screenshot(), sendColour).center());
        EXPECT_EQ(keysSentFor(QStringLiteral("next"))[QStringLiteral("lot")].toString(),
                  QStringLiteral("L5"));
    }
}

// Whether the window is turned on its side before the camera strip opens or under the open strip.
struct StripTurnCase {
    const char* name;
    bool turnFirst;
};

// The scan page on a phone-sized window with the on-screen keyboard, its camera showing blank
// pictures for some seconds before an EAN-13.
class TurnedScanStrip : public TurnedScreens, public ::testing::WithParamInterface<StripTurnCase> {
protected:
    QStringList terminalOptions() const override {
        return {QStringLiteral("--window-size"), QStringLiteral("375x667"),
                QStringLiteral("--camera-pictures"), pictures.path()};
    }

    void SetUp() override {
        TurnedScreens::SetUp();
        QImage blank(640, 480, QImage::Format_RGB32);
        blank.fill(blankPicture);
        for (int second = 0; second < 6; ++second)
            ASSERT_TRUE(blank.save(pictures.filePath(QStringLiteral("%1-blank.png").arg(second))));
        ASSERT_TRUE(BarcodePictures::ean13(QStringLiteral("490123456789"))
                        .save(pictures.filePath(QStringLiteral("9-ean13.png"))));
    }

    // The rows of the colour down the window's middle, where no input's writing is.
    static QRect middleRowsOf(const QImage& shot, const QColor& colour) {
        return areaIn(shot, QRect(shot.width() / 2, 0, 1, shot.height()), colour);
    }

    QTemporaryDir pictures;
    // The camera's picture fills the strip from its top to its foot.
    const QColor blankPicture{0x60, 0x60, 0x60};
};

// The keyboard has been up on the name; Return opens the strip for the item, the window is turned on
// its side, and the item is read. The strip lies right under the header bar, and the lot that takes
// the focus stands whole below the strip, not lifted behind it for a keyboard that is down.
TEST_P(TurnedScanStrip, TheInputAReadMovesToStandsWholeBelowTheStripUnderTheHeader) {
    // A name to type above the item; Send far below the lot, on a page taller than the window.
    const InputEntity name = gridInput(QStringLiteral("name"), 3, 2, 4, 17);
    write(QStringLiteral("index"), scanPage({name}, 9, 40));
    launch();
    const QRect nameInPortrait = placeOn(portrait, 2, 4, 17, 1).translated(0, 2 * rowHeight);
    ASSERT_FALSE(waitForColour(lotColour).isNull()) << terminal.log().toStdString();
    window->click(nameInPortrait.center());
    const QRect foot(0, portrait.height() - 100, portrait.width(), 100);
    ASSERT_FALSE(waitForColour(keyboardColour, foot, 1000, 10000).isNull()) << "no keyboard";
    window->type(QStringLiteral("N1"));
    if (GetParam().turnFirst)
        turnTo(landscape);
    window->key(QStringLiteral("Return"));
    ASSERT_FALSE(waitForColour(blankPicture, {}, 60 * 60, 10000).isNull()) << terminal.log().toStdString();

    const QImage turned = turnTo(landscape);
    window->saveScreenshot(shot(QStringLiteral("strip-%1").arg(QLatin1String(GetParam().name))));
    ASSERT_TRUE(PagePicture::areaOf(turned, itemColour).isEmpty()) << "read before the turn";
    const QRect itemFocused = PagePicture::areaOf(turned, focusedColour);
    const QRect strip = middleRowsOf(turned, blankPicture);
    ASSERT_FALSE(itemFocused.isEmpty());
    ASSERT_FALSE(strip.isEmpty());
    EXPECT_EQ(strip.top(), middleRowsOf(turned, blue).bottom() + 1) << "not under the header bar";

    // The read moves the focus on.
    ASSERT_TRUE(waitUntil(
        [&] { return PagePicture::areaOf(window->screenshot(), focusedColour) != itemFocused; }, 15000))
        << "no read " << terminal.log().toStdString();
    const QImage read = stillScreenshot();
    window->saveScreenshot(shot(QStringLiteral("strip-read-%1").arg(QLatin1String(GetParam().name))));
    const QRect lotFocused = PagePicture::areaOf(read, focusedColour);
    ASSERT_FALSE(lotFocused.isEmpty()) << "the focused lot is out of sight";
    EXPECT_GT(lotFocused.top(), strip.bottom()) << "under the strip";
    EXPECT_GE(lotFocused.height(), itemFocused.height() - 1) << "cut";
    EXPECT_LT(lotFocused.bottom(), landscape.height() - 1);
}

INSTANTIATE_TEST_SUITE_P(Turns, TurnedScanStrip,
                         ::testing::Values(StripTurnCase{"TurnedUnderTheOpenStrip", false},
                                           StripTurnCase{"OpenedInTheTurnedWindow", true}),
                         [](const ::testing::TestParamInfo<StripTurnCase>& info) {
                             return std::string(info.param.name);
                         });

// The terminal on a 1280 x 800 screen with no window size given, its window made narrower than the
// screen it built the page for.
class NarrowedWindow : public DisplayTerminal {
protected:
    QSize screenSize() const override { return {1280, 800}; }
    QStringList terminalOptions() const override { return {QStringLiteral("--no-on-screen-keyboard")}; }
};

// The sample form's controls narrow with the window on their columns: the quantity is as wide as its
// eight cells, the name and OK end at column 18, and OK sends what was typed.
TEST_F(NarrowedWindow, ThePagesControlsNarrowWithTheWindow) {
    launch();
    const QImage form = waitForColour(QColor(SamplePages::okColour), {}, 2000);
    ASSERT_FALSE(form.isNull()) << terminal.log().toStdString();
    const int bodyTop = PagePicture::areaOf(form, QColor(SamplePages::headerColour)).bottom() + 1;
    // The sample form's rows are 48 px high on this screen.
    const auto placeOf = [&](SamplePages::Place place, int width) {
        const double cell = width / double(columns);
        return QRectF((place.column - 1) * cell, bodyTop + 48 * (place.row - 1) / 2, place.width * cell, 48)
            .toRect();
    };
    window->click(placeOf(SamplePages::nameInput, 1280).center());
    window->type(QStringLiteral("Anna"));
    window->click(placeOf(SamplePages::quantityInput, 1280).center());
    window->type(QStringLiteral("12"));

    const QSize narrow(600, 800);
    window->resize(narrow);
    waitUntil([&] { return window->screenshot().size() == narrow; });
    const QImage shown = stillScreenshot();
    window->saveScreenshot(QStringLiteral("display-turned-narrowed.png"));
    const double cell = narrow.width() / double(columns);
    // The focused quantity's fill.
    const QRect quantity = PagePicture::areaOf(shown, QColor(0xFF, 0xFF, 0xCC));
    EXPECT_NEAR(quantity.left(), cell, 3);
    EXPECT_NEAR(quantity.width(), 8 * cell, 4);
    const QRect name =
        areaIn(shown, placeOf(SamplePages::nameInput, narrow.width()).adjusted(0, 4, 0, -4), white);
    EXPECT_NEAR(name.right() + 1, 18 * cell, 3);
    const QRect ok = PagePicture::areaOf(shown, QColor(SamplePages::okColour));
    EXPECT_NEAR(ok.left(), cell, 3);
    EXPECT_NEAR(ok.right() + 1, 18 * cell, 3);

    window->click(ok.center());
    ASSERT_TRUE(waitUntil([&] { return !requestsFor(QStringLiteral("next")).isEmpty(); }))
        << terminal.log().toStdString();
    const QJsonObject keys = requestsFor(QStringLiteral("next")).first()[QStringLiteral("keys")].toObject();
    EXPECT_EQ(keys[QStringLiteral("name")].toString(), QStringLiteral("Anna"));
    EXPECT_EQ(keys[QStringLiteral("qty")].toString(), QStringLiteral("12"));
}

// A tablet-sized window over a screen that holds it either way up.
class TurnedTablet : public DisplayTerminal {
protected:
    QSize screenSize() const override { return {1300, 1300}; }
    QStringList terminalOptions() const override {
        return {QStringLiteral("--window-size"), QStringLiteral("800x1280"),
                QStringLiteral("--no-on-screen-keyboard")};
    }
};

// The list of stored pages, opened upright and turned over and back, covers the page down to the
// window's foot, also once it is scrolled to its end: no band of the page's colour lies under it.
TEST_F(TurnedTablet, TheListOfStoredPagesCoversThePageDownToItsFootAfterTurns) {
    const QColor pageColour(QStringLiteral("#E0F2F1"));
    const QColor listGround(QStringLiteral("#B0C4DE"));
    const QColor storedColour(QStringLiteral("#00897B"));
    XMLEntity header = pageHeader();
    header.bgColor = pageColour.name();
    // The page's first button takes the focus look; a plain one comes first, out of the way.
    ButtonEntity first = colouredButton(1, QStringLiteral("index"), 1, 12, 4, QString());
    first.height = 1;
    write(QStringLiteral("index"), PageStreamBuilder()
                                       .header(header)
                                       .add(first)
                                       .add(colouredButton(95, QString(), 2, 3, 17, storedColour.name()))
                                       .data());
    launch();
    const QImage page = waitForColour(storedColour, {}, 2000);
    ASSERT_FALSE(page.isNull()) << terminal.log().toStdString();
    // Stored while the page shows: the program lays its documents out at its first start.
    const QDir batchs(terminal.documents() + QStringLiteral("/Batchs"));
    ASSERT_TRUE(batchs.mkpath(QStringLiteral(".")));
    for (int number = 1; number <= 14; ++number) {
        XMLEntity stored = pageHeader();
        stored.cache = QStringLiteral("Page %1").arg(number);
        QFile file(batchs.filePath(QStringLiteral("page%1.zqk").arg(number)));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(PageStreamBuilder().header(stored).data());
    }
    window->click(PagePicture::areaOf(page, storedColour).center());
    ASSERT_FALSE(waitForColour(listGround, {}, 20000).isNull()) << terminal.log().toStdString();

    const QSize upright(800, 1280);
    for (const QSize& size : {QSize(1280, 800), upright}) {
        window->resize(size);
        ASSERT_TRUE(waitUntil([&] { return window->screenshot().size() == size; })) << size.width();
        stillScreenshot();
    }
    window->wheelDown({upright.width() / 2, upright.height() / 2}, 10);
    const QImage shown = stillScreenshot();
    window->saveScreenshot(QStringLiteral("display-turned-stored-pages.png"));
    const QImage foot = shown.copy(0, upright.height() - 40, upright.width(), 40);
    EXPECT_EQ(PagePicture::pixelsOf(foot, pageColour), 0) << "a band of the page under the list";
    EXPECT_EQ(QColor(shown.pixel(upright.width() / 2, upright.height() - 1)), listGround);
}

} // namespace
