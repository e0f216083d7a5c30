#include "DisplayTerminal.h"

#include <QBuffer>
#include <QDeadlineTimer>
#include <QFile>
#include <QThread>

#include <functional>

namespace {

constexpr QSize portrait(375, 667);
constexpr QSize landscape(667, 375);
const QColor pageColour(0xEC, 0xEF, 0xF1);
const QColor toastGrey(0x80, 0x80, 0x80);
// The grey of the whole message; the combobox's frame has a little of it.
constexpr int toastPixels = 1500;
const QColor okColour(0x2E, 0x7D, 0x32);

// The rows in which the colour fills most of the picture's width; empty when there are none.
QRect bandOf(const QImage& picture, const QColor& colour) {
    QRect band;
    for (int y = 0; y < picture.height(); ++y)
        if (PagePicture::pixelsOf(picture.copy(0, y, picture.width(), 1), colour) > picture.width() * 3 / 5)
            band |= QRect(0, y, picture.width(), 1);
    return band;
}

// The share of the area that is white: a list of options shows there.
double whiteShare(const QImage& picture, const QRect& area) {
    return double(PagePicture::pixelsOf(picture.copy(area), Qt::white)) / (area.width() * area.height());
}

// The window area of the short option list of three rows of 40 px, centred on a window of this size.
QRect listArea(const QSize& window) {
    return QRect(20, window.height() / 2 - 60, window.width() - 40, 120);
}

// A form of a date input, a combobox of three colours and a file input, with OK to send it; its
// script shows a message as it loads. Each overlay is opened, the window turned under it, and the
// overlay used on the turned screen with a click.
class TurnedOverlays : public DisplayTerminal {
protected:
    void launchForm() {
        XMLEntity header = pageHeader();
        header.bgColor = pageColour.name();
        SettingEntity script;
        script.name = QStringLiteral("SCRIPTFILE");
        script.value = QStringLiteral("toast.js");
        InputEntity day = gridInput(QStringLiteral("day"), 3, 2, 4, 12);
        day.type = 9;
        day.fmt = 2;
        InputEntity colour = gridInput(QStringLiteral("colour"), 3, 2, 9, 12);
        colour.type = 6;
        colour.strText = QStringLiteral("1:Red;2:Green;3:Blue");
        InputEntity note = gridInput(QStringLiteral("note"), 3, 2, 14, 12);
        note.type = 8;
        write(QStringLiteral("index"),
              PageStreamBuilder()
                  .header(header)
                  .add(script)
                  .add(day)
                  .add(colour)
                  .add(note)
                  .add(colouredButton(2, QStringLiteral("next"), 2, 30, 17, okColour.name()))
                  .data());
        writeScript(QStringLiteral("toast.js"),
                    "function onload() { page.showTextMessage('Count the goods again', 60); }\n");
        launch();
    }

    // Turns the window and waits for a picture of it at the new size in which the overlay shows as
    // the check expects; a null image when none came within the time.
    QImage turnUntil(const QSize& size, const QString& name,
                     const std::function<bool(const QImage&)>& shows) {
        window->resize(size);
        QImage shot;
        for (const QDeadlineTimer deadline(10000); !deadline.hasExpired(); QThread::msleep(50)) {
            shot = window->screenshot();
            if (shot.size() == size && shows(shot)) {
                window->saveScreenshot(QStringLiteral("turned-%1.png").arg(name));
                return shot;
            }
        }
        shot.save(artifact(QStringLiteral("turned-%1-missing.png").arg(name)));
        return QImage();
    }

    // The icon at the right end of the input on this grid row: the rightmost pixel of the row that is
    // not the page's. A landscape window has no status band above the page.
    QPoint iconOnRow(int row) const {
        const QImage shot = window->screenshot();
        const int band = shot.width() > shot.height() ? int(PagePicture::pageTop) : 0;
        const int y = PagePicture::gridArea(2, row, 1, 1).center().y() - band;
        int x = shot.width() - 1;
        while (x > 8 && QColor(shot.pixel(x, y)) == pageColour)
            --x;
        return QPoint(x - 8, y);
    }

    // Waits for a picture of the window in which the check holds; keeps the last one when none did.
    bool waitFor(const std::function<bool(const QImage&)>& shows) {
        if (waitUntil([&] { return shows(window->screenshot()); }))
            return true;
        window->saveScreenshot(QStringLiteral("turned-wait-missing.png"));
        return false;
    }
};

TEST_F(TurnedOverlays, EachOverlayFollowsATurnAndTakesItsClick) {
    launchForm();
    ASSERT_FALSE(waitForColour(toastGrey, {}, toastPixels).isNull()) << terminal.log().toStdString();

    // The message shows on at the turned window's foot.
    EXPECT_FALSE(turnUntil(landscape, QStringLiteral("toast"), [](const QImage& shot) {
                     return PagePicture::pixelsOf(shot, toastGrey) >= toastPixels;
                 }).isNull());

    // The calendar opened on a landscape window lies at the bottom of the portrait one; OK takes the day.
    ASSERT_TRUE(clickUntil(iconOnRow(4), [&] { return !bandOf(window->screenshot(), Qt::black).isEmpty(); }))
        << terminal.log().toStdString();
    const QImage calendar = turnUntil(portrait, QStringLiteral("calendar"), [](const QImage& shot) {
        const QRect bar = bandOf(shot, Qt::black);
        return bar.bottom() + 1 == portrait.height() - 250 && bar.height() == 30;
    });
    ASSERT_FALSE(calendar.isNull());
    window->click(QPoint(portrait.width() - 40, bandOf(calendar, Qt::black).center().y()));
    EXPECT_TRUE(waitFor([](const QImage& shot) { return bandOf(shot, Qt::black).isEmpty(); }));

    // The option list opened on the portrait window stands centred on the landscape one, its last row
    // whole; a click on it chooses Blue.
    // The calendar's fade may still take the first click.
    ASSERT_TRUE(clickUntil(PagePicture::gridArea(2, 9, 12, 1).center(), [&] {
        return whiteShare(window->screenshot(), listArea(portrait)) > 0.6;
    })) << terminal.log().toStdString();
    EXPECT_FALSE(turnUntil(landscape, QStringLiteral("options"), [](const QImage& shot) {
                     return whiteShare(shot, listArea(landscape)) > 0.6;
                 }).isNull());
    window->click(QPoint(landscape.width() / 2, listArea(landscape).bottom() - 20));
    // The list's dimmed backdrop fades out after the list: the icon is found once the page's own
    // colour is back at the window's edge.
    EXPECT_TRUE(waitFor([this](const QImage& shot) {
        return whiteShare(shot, listArea(landscape)) < 0.3 && iconOnRow(14).x() < shot.width() - 9;
    }));

    // The file chooser opened on the landscape window covers the whole portrait one, and its Cancel
    // closes it there.
    const QImage page = window->screenshot();
    ASSERT_TRUE(clickUntil(iconOnRow(14), [&] {
        return PagePicture::changedShare(page, window->screenshot(), QRect(QPoint(0, 0), landscape)) > 0.5;
    })) << terminal.log().toStdString();
    const QImage chooser = turnUntil(portrait, QStringLiteral("chooser"), [](const QImage& shot) {
        return PagePicture::pixelsOf(shot, okColour) == 0;
    });
    ASSERT_FALSE(chooser.isNull());
    window->click(QPoint(portrait.width() - 50, portrait.height() - 20));
    EXPECT_TRUE(waitFor([](const QImage& shot) { return PagePicture::pixelsOf(shot, okColour) > 500; }));
}

// A picture of one colour, as a PNG file's bytes.
QByteArray pictureFile(const QSize& size, const QColor& colour) {
    QImage picture(size, QImage::Format_RGB32);
    picture.fill(colour);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    picture.save(&buffer, "PNG");
    return bytes;
}

// Whether the two rectangles agree to a pixel or two at each edge.
bool nearlyAt(const QRect& shown, const QRect& expected) {
    return std::abs(shown.left() - expected.left()) <= 2 && std::abs(shown.top() - expected.top()) <= 2 &&
           std::abs(shown.right() - expected.right()) <= 2 &&
           std::abs(shown.bottom() - expected.bottom()) <= 2;
}

// The pixels of a white text on black, smoothed at its edges.
int lightPixels(const QImage& picture) {
    int light = 0;
    for (int y = 0; y < picture.height(); ++y)
        for (int x = 0; x < picture.width(); ++x)
            light += QColor(picture.pixel(x, y)).lightness() > 128 ? 1 : 0;
    return light;
}

const QColor pictureColour(0xFF, 0xC1, 0x07);
constexpr QSize pictureSize(120, 90);
// The sizes a phone-sized window is turned to, across to a tablet's and back to a phone's.
const QSize turns[] = {landscape, QSize(1280, 800), QSize(800, 1280), portrait};

// A phone-sized window on a screen large enough to turn it to a tablet's size either way up; a page
// on the page's colour with one input or picture.
class TurnedFullScreens : public TurnedOverlays {
protected:
    QSize screenSize() const override { return {1300, 1300}; }
    QStringList terminalOptions() const override { return TerminalProgram::phoneOptions() + extraOptions; }

    template <typename... Entities> void launchWith(const Entities&... entities) {
        XMLEntity header = pageHeader();
        header.bgColor = pageColour.name();
        PageStreamBuilder page;
        page.header(header);
        (page.add(entities), ...);
        write(QStringLiteral("index"), page.data());
        launch();
    }

    // The page's picture of pictureSize at grid point (2, 4), as a downloaded file.
    ImageEntity pictureOnPage() {
        ImageEntity picture;
        picture.name = QStringLiteral("pallet.png");
        picture.x1 = 2;
        picture.y1 = 4;
        writeScript(picture.name, pictureFile(pictureSize, pictureColour));
        return picture;
    }

    // The viewer covers the whole window of this size with the picture fitted in its middle.
    static std::function<bool(const QImage&)> viewerShows(const QSize& size) {
        return [size](const QImage& shot) {
            const QSize fitted = pictureSize.scaled(size, Qt::KeepAspectRatio);
            const QRect middle(
                QPoint((size.width() - fitted.width()) / 2, (size.height() - fitted.height()) / 2), fitted);
            return PagePicture::pixelsOf(shot, pageColour) == 0 &&
                   nearlyAt(PagePicture::areaOf(shot, pictureColour), middle);
        };
    }

    static QString sizeName(const QSize& size) {
        return QStringLiteral("%1x%2").arg(size.width()).arg(size.height());
    }

    QStringList extraOptions;
};

// The picture held open in the viewer, the window turned: at each size the viewer covers the whole
// window with the picture fitted in its middle, and a drag down still closes it.
TEST_F(TurnedFullScreens, ThePictureViewerCoversEachTurnedWindowWithThePictureFitted) {
    launchWith(pictureOnPage());
    const QImage page = waitForColour(pictureColour, {}, pictureSize.width() * pictureSize.height() / 2);
    ASSERT_FALSE(page.isNull()) << terminal.log().toStdString();

    window->press(PagePicture::areaOf(page, pictureColour).center(), 800);
    ASSERT_TRUE(waitFor(viewerShows(portrait))) << terminal.log().toStdString();
    for (const QSize& size : turns)
        EXPECT_FALSE(turnUntil(size, QStringLiteral("viewer-") + sizeName(size), viewerShows(size)).isNull())
            << sizeName(size).toStdString();

    window->drag({QPoint(187, 300), QPoint(187, 360), QPoint(187, 450)});
    EXPECT_TRUE(waitFor([](const QImage& shot) {
        return PagePicture::pixelsOf(shot, pageColour) > shot.width() * shot.height() / 2;
    })) << "the viewer is still open";
}

// The picture held open in the viewer on a splash page: when the splash moves on, the viewer goes
// with the page that opened it and the next page shows.
TEST_F(TurnedFullScreens, ThePictureViewerGoesWithItsPageWhenTheSplashMovesOn) {
    SplashEntity splash;
    splash.time = 50; // tenths of a second: time to open the viewer first
    splash.url = QStringLiteral("next");
    write(QStringLiteral("next"), colourPage(okColour.name()));
    launchWith(pictureOnPage(), splash);
    const QImage page = waitForColour(pictureColour, {}, pictureSize.width() * pictureSize.height() / 2);
    ASSERT_FALSE(page.isNull()) << terminal.log().toStdString();

    window->press(PagePicture::areaOf(page, pictureColour).center(), 800);
    ASSERT_TRUE(waitFor(viewerShows(portrait))) << terminal.log().toStdString();
    ASSERT_TRUE(waitUntil([&] { return !requestsFor(QStringLiteral("next")).isEmpty(); }, 15000))
        << terminal.log().toStdString();
    EXPECT_FALSE(waitForColour(okColour, colourBand, colourBand.width() * colourBand.height() / 2).isNull())
        << "the viewer still covers the next page";
    window->saveScreenshot(QStringLiteral("viewer-after-splash.png"));
}

// The camera input's capture screen, open on a camera that shows one picture, the window turned: at
// each size the screen covers the whole window, so the page behind takes no tap, with its shutter
// and Cancel in the window's foot; Cancel closes it on the last turned window.
TEST_F(TurnedFullScreens, TheCaptureScreenCoversEachTurnedWindowWithItsButtonsInReach) {
    QTemporaryDir camera;
    QFile frame(camera.filePath(QStringLiteral("frame.png")));
    ASSERT_TRUE(frame.open(QIODevice::WriteOnly));
    frame.write(pictureFile(QSize(64, 48), pictureColour));
    frame.close();
    extraOptions = {QStringLiteral("--camera-pictures"), camera.path()};
    InputEntity photo = gridInput(QStringLiteral("photo"), 1, 2, 4, 12);
    photo.type = 7; // the camera input
    launchWith(photo);
    // The camera button's grey outline.
    const QColor outline(0x88, 0x88, 0x88);
    const QImage page = waitForColour(outline, {}, 100, 10000);
    ASSERT_FALSE(page.isNull()) << terminal.log().toStdString();

    // The shutter's white disc in the middle of the foot, Cancel's white title at its left.
    const auto screenShows = [](const QSize& size) {
        return [size](const QImage& shot) {
            const QRect foot(0, size.height() - 96, size.width(), 96);
            const QRect middle(size.width() / 2 - 48, foot.top(), 96, foot.height());
            const QRect left(0, foot.top(), size.width() / 4, foot.height());
            // The smoothed edges of the shutter's rim have a few pixels of the page's grey.
            return PagePicture::pixelsOf(shot, pageColour) < 200 &&
                   PagePicture::pixelsOf(shot.copy(middle), Qt::white) > 1500 &&
                   lightPixels(shot.copy(left)) > 20;
        };
    };
    window->click(PagePicture::areaOf(page, outline).center());
    ASSERT_TRUE(waitFor(screenShows(portrait))) << terminal.log().toStdString();
    for (const QSize& size : turns)
        EXPECT_FALSE(turnUntil(size, QStringLiteral("capture-") + sizeName(size), screenShows(size)).isNull())
            << sizeName(size).toStdString();

    window->click(QPoint(40, portrait.height() - 48));
    EXPECT_TRUE(waitFor([](const QImage& shot) {
        return PagePicture::pixelsOf(shot, pageColour) > shot.width() * shot.height() / 2;
    })) << "the capture screen is still open";
}

} // namespace
