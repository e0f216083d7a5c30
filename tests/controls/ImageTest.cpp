/*
 * Checks how an HImage takes its frame, picture and scaling from an ImageEntity, and how it
 * answers touches. A test writes small one-colour pictures into the Download folder, fills an
 * entity with grid corners and a name, and builds the image inside the fixture's window. The
 * pictures must be on disk before that, because the result is compared right after the build. The
 * touch tests go on to the PhotoBrowser that a long press opens, and the last test fetches its
 * picture from a local HTTP server through the event loop.
 */
#include "ControlsFixture.h"
#include "WindowPointer.h"

#include "controls/HImage.h"
#include "pagelink/ImageEntity.h"
#include "platform/PhotoBrowser.h"

#include <QBuffer>
#include <QMouseEvent>
#include <QPushButton>
#include <QTcpServer>
#include <QTcpSocket>

namespace {

class Images : public ControlsTest {
protected:
    void SetUp() override {
        ControlsTest::SetUp();
        // Set after the base set-up so that these values stand. A column is 20 wide and a row 40
        // high, but in HalfRowMode 0 a row counts only 20, and the expected frames below rely on
        // that.
        useGrid({20, 40, 12});
        globe()->HalfRowMode = 0;
        globe()->highestUI = 0;
    }

    static std::shared_ptr<ImageEntity> image(int x1, int y1, int x2, int y2, const QString& name = {},
                                              const QString& fallback = {}) {
        auto e = std::make_shared<ImageEntity>();
        e->x1 = x1;
        e->y1 = y1;
        e->x2 = x2;
        e->y2 = y2;
        e->name = name;
        e->default_image = fallback;
        return e;
    }

    // A picture of its own size in the Download folder.
    static void writeSized(const QString& name, QSize size, const QColor& color) {
        QDir().mkpath(globe()->downLoadPath);
        QImage picture(size, QImage::Format_RGB32);
        picture.fill(color);
        ASSERT_TRUE(picture.save(globe()->downLoadPath.get() + QLatin1Char('/') + name));
    }

    // The window is the parent and owns the image, so the tests hold a plain pointer and never
    // delete it.
    HImage* build(const std::shared_ptr<ImageEntity>& e) { return new HImage(e, &window); }
};

TEST_F(Images, FrameBetweenCornersOrAtThePicturesOwnSize) {
    writeSized(QStringLiteral("p.png"), {30, 12}, Qt::red);
    // Corners count from 1 and are inclusive: columns 2 to 5 give x = (2 - 1) * 20 = 20 and width
    // 4 * 20 = 80, rows 1 to 3 give height 3 * 20 = 60, or 3 * 40 = 120 in mode 2. A second corner
    // of 0, 0 takes the picture's own 30 by 12. The last three rows keep the position but have no
    // size.
    const struct {
        int x1, y1, x2, y2;
        int halfRowMode;
        QRect frame;
    } cases[] = {
        // Rows count half in the half-row modes 0 and 1.
        {2, 1, 5, 3, 0, QRect(20, 0, 80, 40 + 20)}, {2, 1, 5, 3, 1, QRect(20, 0, 80, 60)},
        {2, 1, 5, 3, 2, QRect(20, 0, 80, 80 + 40)}, {3, 2, 0, 0, 0, QRect(40, 20, 30, 12)},
        {5, 3, 2, 4, 0, QRect(80, 40, 0, 0)}, // second corner left of the first
        {5, 3, 5, 3, 0, QRect(80, 40, 0, 0)}, // the same corner
        {5, 3, 0, 6, 0, QRect(80, 40, 0, 0)}, // no second column
    };
    for (const auto& c : cases) {
        globe()->HalfRowMode = c.halfRowMode;
        HImage* img = build(image(c.x1, c.y1, c.x2, c.y2, QStringLiteral("p.png")));
        EXPECT_EQ(img->geometry(), c.frame) << c.x1 << " " << c.x2 << " mode " << c.halfRowMode;
    }
}

TEST_F(Images, PictureSourceChoice) {
    writeSized(QStringLiteral("own.png"), {10, 10}, Qt::red);
    writeSized(QStringLiteral("fallback.png"), {10, 10}, Qt::green);
    const QImage error(QStringLiteral(":/images/error.png"));
    // The named picture wins and is the only source that sets imagePath. If it is not found, the
    // fallback is shown; if a fallback is named but not found either, the error picture is shown;
    // with no fallback named the picture stays null. The name with ../ in front does not reach the
    // own.png written above.
    const struct {
        const char* name;
        const char* fallback;
        QColor colour; // invalid: no picture
        bool error;
        bool path;
    } cases[] = {
        {"own.png", "fallback.png", Qt::red, false, true},
        {"missing.png", "fallback.png", Qt::green, false, false},
        {"", "fallback.png", Qt::green, false, false},
        {"missing.png", "gone.png", QColor(), true, false},
        {"missing.png", "", QColor(), false, false},
        {"../own.png", "", QColor(), false, false},
    };
    for (const auto& c : cases) {
        HImage* img = build(image(1, 1, 0, 0, QString::fromUtf8(c.name), QString::fromUtf8(c.fallback)));
        const QImage shown = img->tmpImage.toImage();
        // QImage's comparison fails when the pixel formats differ, so both sides are converted to
        // the same format before the error picture is compared.
        if (c.error)
            EXPECT_EQ(shown.convertToFormat(QImage::Format_ARGB32),
                      error.convertToFormat(QImage::Format_ARGB32))
                << c.name;
        else if (c.colour.isValid())
            EXPECT_EQ(shown.pixelColor(1, 1), c.colour) << c.name;
        else
            EXPECT_TRUE(shown.isNull()) << c.name;
        EXPECT_EQ(!img->imagePath.isEmpty(), c.path) << c.name;
    }
}

TEST_F(Images, FillModeByType) {
    writeSized(QStringLiteral("w.png"), {40, 20}, Qt::blue);
    // The 40 by 20 picture lies in a 100 by 80 frame. Types 1 and 7 keep its size at the top left,
    // and type 4 centres it at ((100 - 40) / 2, (80 - 20) / 2) = (30, 30). Type 2 scales it by 2.5
    // to 100 by 50 and centres it at y = 15, and type 3 stretches it over the frame.
    const struct {
        int type;
        QRectF area;
    } cases[] = {
        {1, QRectF(0, 0, 40, 20)},   {2, QRectF(0, 15, 100, 50)}, {3, QRectF(0, 0, 100, 80)},
        {4, QRectF(30, 30, 40, 20)}, {7, QRectF(0, 0, 40, 20)},
    };
    for (const auto& c : cases) {
        auto e = image(1, 1, 5, 4, QStringLiteral("w.png"));
        e->type = c.type;
        HImage* img = build(e);
        ASSERT_EQ(img->size(), QSize(100, 80)) << c.type;
        EXPECT_EQ(img->pictureArea(), c.area) << c.type;
    }
}

TEST_F(Images, ResetTakesTheNameAfterTheLastSlash) {
    writeSized(QStringLiteral("new.png"), {10, 10}, Qt::yellow);
    HImage* img = build(image(1, 1, 3, 3));
    const QRect frame = img->geometry();
    img->jsResetImage(QStringLiteral("img/new.png"));
    EXPECT_EQ(img->tmpImage.toImage().pixelColor(1, 1), QColor(Qt::yellow));
    // A name that is not found leaves the earlier picture in place, so the yellow pixel is still
    // there. The frame comes from the corners and does not follow the new picture's size.
    img->jsResetImage(QStringLiteral("img/none.png"));
    EXPECT_EQ(img->tmpImage.toImage().pixelColor(1, 1), QColor(Qt::yellow));
    EXPECT_EQ(img->geometry(), frame);
}

TEST_F(Images, TouchOverlaysTapReportsLongPressOpensTheViewer) {
    window.show();
    writeSized(QStringLiteral("t.png"), {10, 10}, Qt::black);
    HImage* img = build(image(1, 1, 3, 3, QStringLiteral("t.png")));
    img->show();
    int taps = 0;
    QObject::connect(img, &HImage::tapped, [&](HImage*) { ++taps; });
    const QPointF at(5, 5);
    QMouseEvent press(QEvent::MouseButtonPress, at, img->mapToGlobal(at), Qt::LeftButton, Qt::LeftButton, {});
    QMouseEvent release(QEvent::MouseButtonRelease, at, img->mapToGlobal(at), Qt::LeftButton, {}, {});
    QCoreApplication::sendEvent(img, &press);
    EXPECT_TRUE(img->isHighlighted());
    QImage shot(img->size(), QImage::Format_ARGB32);
    img->render(&shot);
    EXPECT_GT(shot.pixelColor(3, 3).red(), 150);
    QCoreApplication::sendEvent(img, &release);
    EXPECT_FALSE(img->isHighlighted());
    EXPECT_EQ(taps, 1);

    // The same press is now held until the viewer exists, which makes it a long press. The release
    // that follows must not count as a tap, so the counter stays at 1 from the first pair.
    QCoreApplication::sendEvent(img, &press);
    ASSERT_TRUE(waitUntil([&] { return !img->photoBrower.isNull(); }));
    QCoreApplication::sendEvent(img, &release);
    EXPECT_EQ(taps, 1);
    EXPECT_EQ(img->photoBrower->sourceView(), img);
    EXPECT_EQ(img->photoBrower->picture().toImage(), img->tmpImage.toImage());
    bool told = false;
    QObject::connect(img->photoBrower, &PhotoBrowser::willDismiss, [&] { told = true; });
    img->photoBrower->dismiss();
    EXPECT_TRUE(told);
}

// Through the window, as a finger or the mouse gives it: a finger resting on the image opens its
// picture, and a drag down the picture, from wherever it starts, dismisses it.
TEST_F(Images, ARestingFingerOpensThePictureAndADragDownDismissesIt) {
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    writeSized(QStringLiteral("t.png"), {10, 10}, Qt::black);
    HImage* img = build(image(1, 1, 3, 3, QStringLiteral("t.png")));
    img->show();
    using By = WindowPointer::By;
    for (const By by : {By::Mouse, By::Finger}) {
        SCOPED_TRACE(WindowPointer::nameOf(by));
        WindowPointer finger(window.windowHandle(), by);
        const QPoint at = img->mapTo(&window, img->rect().center());
        finger.press(at);
        ASSERT_TRUE(waitUntil([&] { return !img->photoBrower.isNull(); }));
        finger.release(at);
        const QPointer<PhotoBrowser> viewer = img->photoBrower;
        bool told = false;
        QObject::connect(viewer, &PhotoBrowser::willDismiss, [&] { told = true; });
        finger.drag(QPoint(portrait.width / 2, 200), QPoint(0, PhotoBrowser::dismissDragDistance + 20));
        EXPECT_TRUE(told);
        // The viewer goes away only after willDismiss, hence the wait. It also has to be gone
        // before the next round, whose wait for a viewer would otherwise be met by this old one.
        EXPECT_TRUE(waitUntil([&] { return viewer.isNull(); }));
    }
}

// A tap 100 ms after the drag that dismissed the picture, where that drag lifted, lands on what the
// picture covered: a gloved finger's second, it acts on nothing. A tap 600 ms after it acts.
TEST_F(Images, ATapRightAfterTheDragThatDismissedThePictureActsOnNothing) {
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    writeSized(QStringLiteral("t.png"), {10, 10}, Qt::black);
    HImage* img = build(image(1, 1, 3, 3, QStringLiteral("t.png")));
    img->show();
    const QPoint dragFrom(portrait.width / 2, 200);
    const QPoint dragBy(0, PhotoBrowser::dismissDragDistance + 20);
    QPushButton back(QStringLiteral("Back"), &window);
    // Centres the 120 by 40 button on the point where the drag lifts.
    back.setGeometry(QRect(0, 0, 120, 40).translated(dragFrom + dragBy - QPoint(60, 20)));
    back.show();
    bool clicked = false;
    QObject::connect(&back, &QPushButton::clicked, [&] { clicked = true; });
    WindowPointer finger(window.windowHandle(), WindowPointer::By::Mouse);
    const QPoint at = img->mapTo(&window, img->rect().center());
    finger.press(at);
    ASSERT_TRUE(waitUntil([&] { return !img->photoBrower.isNull(); }));
    finger.release(at);
    const QPointer<PhotoBrowser> viewer = img->photoBrower;
    finger.drag(dragFrom, dragBy);
    ASSERT_TRUE(waitUntil([&] { return viewer.isNull(); }));

    finger.tapAfter(back.geometry().center(), 100);
    // Delivers a click that might still be queued, so that the check below cannot pass merely
    // because it ran too early.
    QCoreApplication::processEvents();
    EXPECT_FALSE(clicked);
    finger.tapAfter(back.geometry().center(), 600);
    EXPECT_TRUE(waitUntil([&] { return clicked; }));
}

// Answers one HTTP request with the body, or closes without an answer.
class OneShotServer : public QTcpServer {
public:
    explicit OneShotServer(QByteArray body) : body_(std::move(body)) {
        connect(this, &QTcpServer::newConnection, this, [this] {
            QTcpSocket* socket = nextPendingConnection();
            // The first bytes to arrive count as the whole request and are thrown away unparsed.
            // An empty body skips the write, so the client sees a closed connection.
            // disconnectFromHost closes only after the pending bytes are sent, so the answer is
            // not cut off.
            connect(socket, &QTcpSocket::readyRead, socket, [this, socket] {
                socket->readAll();
                if (!body_.isEmpty())
                    socket->write("HTTP/1.0 200 OK\r\nContent-Type: image/png\r\nContent-Length: " +
                                  QByteArray::number(body_.size()) + "\r\n\r\n" + body_);
                socket->disconnectFromHost();
            });
        });
        listen(QHostAddress::LocalHost);
    }

private:
    QByteArray body_;
};

TEST_F(Images, WebPictureArrivesLaterAndAFailureKeepsThePlaceholder) {
    QImage picture(16, 8, QImage::Format_RGB32);
    picture.fill(Qt::magenta);
    QByteArray png;
    QBuffer buffer(&png);
    picture.save(&buffer, "PNG");
    const struct {
        QByteArray body;
        bool loaded;
        QSize size;
    } cases[] = {{png, true, QSize(16, 8)}, {QByteArray(), false, QSize(0, 0)}};
    for (const auto& c : cases) {
        OneShotServer server(c.body);
        const QString address = QStringLiteral("http://127.0.0.1:%1/pic.png").arg(server.serverPort());
        // Without a second corner the frame follows the picture: nothing at first, 16 by 8 once it
        // has loaded, and still 0 by 0 after a failure. The signal can be connected after the
        // build because the answer arrives only while waitUntil runs the event loop.
        HImage* img = build(image(2, 2, 0, 0, address));
        EXPECT_TRUE(img->tmpImage.isNull());
        std::optional<bool> loaded;
        QObject::connect(img, &HImage::webPictureFinished, [&](bool ok) { loaded = ok; });
        ASSERT_TRUE(waitUntil([&] { return loaded.has_value(); }));
        EXPECT_EQ(*loaded, c.loaded);
        EXPECT_EQ(img->size(), c.size);
    }
}

} // namespace
