#include "BatchFileFixture.h"
#include "DisplayTerminal.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPainter>
#include <QThread>

#include <functional>

namespace {

// A window of the terminal: the X screen, the option that sizes the window (none: it takes the
// screen), the window's size, the size a window manager gives it afterwards, and the size of the
// terminal's own screens' controls there (larger on a tablet).
struct WindowCase {
    const char* name;
    QSize screen;
    QStringList sizeOption;
    QSize window;
    QSize resized;
    qreal scale;
};

const QColor findTagColour(0x30, 0x60, 0xC0);
// The sled screen's read and search buttons, and the ground of its radar picture.
const QColor locateButtonColour(0x9F, 0xBF, 0xBE);
const QColor radarColour(0x1D, 0x2B, 0x33);
// The TEC finder's bottom panel.
const QColor finderPanelColour(0x20, 0x20, 0x20);

QByteArray findTagPage() {
    return pageWithButton(colouredButton(37, QStringLiteral("3034ABCD"), 1, 3, 20, findTagColour.name()));
}

QString sizeName(const QSize& size) {
    return QStringLiteral("%1x%2").arg(size.width()).arg(size.height());
}

// The white bars of a picture: runs of rows holding at least `minWhite` white pixels (the batch
// screen's buttons, with their dark titles; its white texts hold far fewer), from the top.
QList<QRect> whiteBars(const QImage& picture, int minWhite) {
    QList<QRect> bars;
    for (int y = 0; y < picture.height(); ++y) {
        QRect row;
        int white = 0;
        for (int x = 0; x < picture.width(); ++x)
            if (picture.pixel(x, y) == qRgb(255, 255, 255)) {
                row |= QRect(x, y, 1, 1);
                ++white;
            }
        if (white < minWhite)
            continue;
        if (!bars.isEmpty() && bars.last().bottom() == y - 1)
            bars.last() |= row;
        else
            bars.append(row);
    }
    return bars;
}

// The height of the dark writing within an area of a picture.
int writingHeight(const QImage& picture, const QRect& area) {
    QRect writing;
    const QRect inside = area & picture.rect();
    for (int y = inside.top(); y <= inside.bottom(); ++y)
        for (int x = inside.left(); x <= inside.right(); ++x)
            if (qGray(picture.pixel(x, y)) < 100)
                writing |= QRect(x, y, 1, 1);
    return writing.height();
}

// The language the terminals started meanwhile take from the environment they inherit.
class TerminalLanguage {
public:
    explicit TerminalLanguage(const QByteArray& language)
        : before_(qgetenv("LANG")), had_(qEnvironmentVariableIsSet("LANG")) {
        qputenv("LANG", language);
    }
    ~TerminalLanguage() {
        if (had_)
            qputenv("LANG", before_);
        else
            qunsetenv("LANG");
    }

private:
    QByteArray before_;
    bool had_;
};

// The terminal's own screens over the page (the sled's tag-locating screen, the TEC tag finder,
// the batch sending screen) on a tablet's landscape window and on a phone's: each is laid out
// across the window's width with the device kind's sizes, and again across its new width after a
// resize.
class DeviceScreensSize : public DisplayTerminal, public ::testing::WithParamInterface<WindowCase> {
protected:
    QSize screenSize() const override { return GetParam().screen; }
    QStringList terminalOptions() const override {
        return GetParam().sizeOption + QStringList{QStringLiteral("--no-on-screen-keyboard"),
                                                   QStringLiteral("--reader-commands"), readerCommands()};
    }

    QString readerCommands() const { return scratch.filePath(QStringLiteral("reader-commands")); }

    // The reader lines applied at start, and the user defaults, before the terminal starts.
    void prepare(const QStringList& lines, const QStringList& userDefaults = {}) {
        QFile commands(readerCommands());
        ASSERT_TRUE(commands.open(QIODevice::WriteOnly));
        for (const QString& line : lines)
            commands.write(line.toUtf8() + '\n');
        if (userDefaults.isEmpty())
            return;
        QDir().mkpath(QFileInfo(terminal.userDefaults()).path());
        QFile defaults(terminal.userDefaults());
        ASSERT_TRUE(defaults.open(QIODevice::WriteOnly));
        defaults.write((userDefaults.join(QLatin1Char('\n')) + QLatin1Char('\n')).toUtf8());
    }

    // Starts the terminal on the page with the find-tag button and presses it until the finder
    // shows: the toast of a reader claimed at start may lie over the button for a while.
    void openFinder(const std::function<bool(const QImage&)>& shows) {
        write(QStringLiteral("index"), findTagPage());
        launch();
        const QImage page = waitForColour(findTagColour, {}, 2000);
        ASSERT_FALSE(page.isNull()) << terminal.log().toStdString();
        const QPoint button = PagePicture::areaOf(page, findTagColour).center();
        const QDeadlineTimer deadline(20000);
        while (!deadline.hasExpired()) {
            QThread::msleep(1000);
            const QImage shot = window->screenshot();
            // A dark notice over the page can look like a finder's panel: the finder covers the page.
            const bool pageShows = PagePicture::pixelsOf(shot, findTagColour) > 2000;
            if (shows(shot) && !pageShows)
                return;
            if (pageShows)
                window->click(button);
        }
    }

    // A screenshot that shows the screen laid out as `laidOut` asks, within fifteen seconds; the last
    // one taken otherwise. Saved under the name with the window size.
    QImage screenshotWhen(const std::function<bool(const QImage&)>& laidOut, const QString& name,
                          const QSize& size) {
        QImage shot;
        const QDeadlineTimer deadline(15000);
        do {
            shot = window->screenshot();
            if (!shot.isNull() && laidOut(shot))
                break;
            QThread::msleep(50);
        } while (!deadline.hasExpired());
        shot.save(artifact(QStringLiteral("display-%1-%2.png").arg(name, sizeName(size))));
        return shot;
    }

    int scaled(qreal points) const { return qRound(points * GetParam().scale); }

    // The back button "戻る" of the finders, at (10, 20) and 37 by 22 points, within its edges.
    QRect backLabel() const { return QRect(scaled(10) + 3, scaled(20) + 3, scaled(37) - 6, scaled(22) - 6); }
    // Writing of the device kind's size: the phone's default font is 12 pixels high; its capitals stand
    // 8 and its Japanese letters 10 pixels high.
    int capitals() const { return scaled(8); }
    int japanese() const { return scaled(10); }

    // The sled screen's controls stand in a column: the window, or its left half on a wide one.
    static int column(const QSize& size) {
        return size.width() > size.height() ? size.width() / 2 : size.width();
    }
    // The right edge of its buttons' faces: the column less the margin, and the 2 points where the
    // buttons' shadows lie.
    int buttonsRight(const QSize& size) const { return column(size) - scaled(20) - 3; }

    // The sled screen: the read and search buttons across the controls' column within the margins,
    // from the power row down to the search button's bottom, and the radar centred in the rest of
    // the window.
    void expectLocateLaidOut(const QImage& shot, const QSize& size) {
        ASSERT_EQ(shot.size(), size);
        const bool wide = size.width() > size.height();
        const QRect buttons = PagePicture::areaOf(shot, locateButtonColour);
        EXPECT_NEAR(buttons.left(), scaled(20), 2) << sizeName(size).toStdString();
        EXPECT_NEAR(buttons.right(), buttonsRight(size), 3) << sizeName(size).toStdString();
        EXPECT_NEAR(buttons.top(), scaled(80), 2) << sizeName(size).toStdString();
        EXPECT_NEAR(buttons.bottom(), scaled(245) - 3, 3) << sizeName(size).toStdString();
        const QRect radar = PagePicture::areaOf(shot, radarColour);
        ASSERT_FALSE(radar.isEmpty()) << sizeName(size).toStdString();
        EXPECT_NEAR(radar.center().x(), wide ? (column(size) + size.width()) / 2 : size.width() / 2, 4)
            << sizeName(size).toStdString();
        EXPECT_GT(radar.top(), wide ? scaled(64) : buttons.bottom());
        EXPECT_LT(radar.bottom(), size.height());
        const QRect search(buttons.left(), scaled(205), buttons.width(), scaled(38));
        EXPECT_GE(writingHeight(shot, search), capitals()) << sizeName(size).toStdString();
        EXPECT_GE(writingHeight(shot, backLabel()), japanese()) << sizeName(size).toStdString();
    }

    // The TEC finder by its rule: on a screen taller than wide the radar over the panel, the panel
    // from the radar's bottom (50 + half the height) to the bottom across the width; on a wide one
    // the panel beside the radar, the right half from 50 down.
    static QRect finderPanel(const QSize& size) {
        const int width = size.width();
        const int height = size.height();
        if (width > height)
            return {width / 2, 50, width - width / 2, height - 50};
        return {0, 50 + height / 2, width, height - 50 - height / 2};
    }

    // The batch screen: its two buttons centred on the window, each 255 by 44 points.
    void expectBatchButtonsLaidOut(const QImage& shot, const QList<QRect>& bars, const QSize& size) {
        ASSERT_EQ(bars.size(), 2) << sizeName(size).toStdString();
        for (const QRect& bar : bars) {
            EXPECT_NEAR(bar.center().x(), size.width() / 2, 2) << sizeName(size).toStdString();
            EXPECT_NEAR(bar.width(), scaled(255), 3) << sizeName(size).toStdString();
            EXPECT_NEAR(bar.height(), scaled(44), 3) << sizeName(size).toStdString();
            EXPECT_LE(bar.bottom(), size.height());
            EXPECT_GE(writingHeight(shot, bar.adjusted(3, 3, -3, -3)), capitals())
                << sizeName(size).toStdString();
        }
    }

    QTemporaryDir scratch;
};

TEST_P(DeviceScreensSize, TheSledsTagLocatingScreenLiesAcrossTheWindow) {
    prepare({QStringLiteral("sp1 attach SP1-QUBi")});
    // A language of its own gives the screen its radar pictures.
    const TerminalLanguage english("en_US.UTF-8");
    const auto shows = [](const QImage& shot) {
        return PagePicture::pixelsOf(shot, locateButtonColour) > 500;
    };
    openFinder(shows);
    const QSize size = GetParam().window;
    const QImage shown = screenshotWhen(shows, QStringLiteral("locate"), size);
    ASSERT_TRUE(shows(shown)) << terminal.log().toStdString();
    expectLocateLaidOut(shown, size);

    const QSize resized = GetParam().resized;
    window->resize(resized);
    // Laid out again once the buttons reach the new column's margin.
    const QImage laidOut = screenshotWhen(
        [&](const QImage& shot) {
            return shot.size() == resized && std::abs(PagePicture::areaOf(shot, locateButtonColour).right() -
                                                      buttonsRight(resized)) <= 3;
        },
        QStringLiteral("locate"), resized);
    expectLocateLaidOut(laidOut, resized);
}

TEST_P(DeviceScreensSize, TheTecTagFinderLiesAcrossTheWindow) {
    prepare({QStringLiteral("tec ble UF3000-000012345")},
            {QStringLiteral("[General]"), QStringLiteral("BluetoothSwitch=true"),
             QStringLiteral("BluetoothType=UF-3000"), QStringLiteral("BluetoothSerialNumber=UF3000-00001")});
    // Without the back button, whose dark edges are of the panel's colour.
    const auto panelAt = [&](const QImage& shot) {
        QImage panel = shot;
        QPainter(&panel).fillRect(backLabel().adjusted(-5, -5, 5, 5), Qt::black);
        return PagePicture::areaOf(panel, finderPanelColour);
    };
    openFinder([&](const QImage& shot) { return !panelAt(shot).isEmpty(); });
    const QSize size = GetParam().window;
    const QImage shown =
        screenshotWhen([&](const QImage& shot) { return panelAt(shot) == finderPanel(size); },
                       QStringLiteral("tec-finder"), size);
    EXPECT_EQ(panelAt(shown), finderPanel(size)) << terminal.log().toStdString();
    EXPECT_GE(writingHeight(shown, backLabel()), japanese());

    const QSize resized = GetParam().resized;
    window->resize(resized);
    const QImage laidOut =
        screenshotWhen([&](const QImage& shot) { return panelAt(shot) == finderPanel(resized); },
                       QStringLiteral("tec-finder"), resized);
    EXPECT_EQ(panelAt(laidOut), finderPanel(resized));
}

TEST_P(DeviceScreensSize, TheBatchSendingScreenLiesAcrossTheWindow) {
    prepare({});
    BatchFileFixture stored;
    stored.records = {"save?q=1&_bi=20260101120000", "save?q=2&_bi=20260101120100"};
    stored.count = quint16(stored.records.size());
    ASSERT_TRUE(QDir(terminal.documents()).mkpath(QStringLiteral("Batchs")));
    QFile batch(terminal.documents() + QStringLiteral("/Batchs/batch.rst"));
    ASSERT_TRUE(batch.open(QIODevice::WriteOnly));
    batch.write(stored.bytes());
    batch.close();
    write(QStringLiteral("index"), colourPage(findTagColour.name()));
    launch();

    const QSize size = GetParam().window;
    const auto buttons = [&](const QImage& shot) { return whiteBars(shot, scaled(180)); };
    const auto centred = [&](const QImage& shot, const QSize& at) {
        const QList<QRect> bars = buttons(shot);
        return shot.size() == at && bars.size() == 2 &&
               std::abs(bars.first().center().x() - at.width() / 2) <= 2;
    };
    const QImage shown = screenshotWhen([&](const QImage& shot) { return centred(shot, size); },
                                        QStringLiteral("batch-sending"), size);
    ASSERT_EQ(shown.size(), size) << terminal.log().toStdString();
    expectBatchButtonsLaidOut(shown, buttons(shown), size);

    const QSize resized = GetParam().resized;
    window->resize(resized);
    const QImage laidOut = screenshotWhen([&](const QImage& shot) { return centred(shot, resized); },
                                          QStringLiteral("batch-sending"), resized);
    ASSERT_EQ(laidOut.size(), resized);
    expectBatchButtonsLaidOut(laidOut, buttons(laidOut), resized);
}

INSTANTIATE_TEST_SUITE_P(
    TabletAndPhone, DeviceScreensSize,
    ::testing::Values(WindowCase{"TabletLandscape", {1280, 800}, {}, {1280, 800}, {1024, 700}, 1.5},
                      WindowCase{"Phone",
                                 {800, 1000},
                                 {QStringLiteral("--window-size"), QStringLiteral("375x667")},
                                 {375, 667},
                                 {600, 900},
                                 1.0}),
    [](const ::testing::TestParamInfo<WindowCase>& info) { return std::string(info.param.name); });

} // namespace
