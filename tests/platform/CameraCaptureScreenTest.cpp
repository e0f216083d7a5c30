/*
 * Drives the camera capture screen without a camera, by letting a folder with one red picture
 * stand in for it. Each test opens the screen over a window, acts through its buttons or its
 * methods, and checks the answers collected from the callback. The shutter answers with the frame
 * on show and cancel answers without a value; either way the screen then deletes itself. The last
 * tests take the folder away to reach the notice shown when there is no camera.
 */
#include "platform/CameraCaptureScreen.h"
#include "EventWait.h"
#include "platform/CameraFrameSource.h"
#include "platform/CameraNotice.h"

#include <QCameraDevice>
#include <QLabel>
#include <QMediaDevices>
#include <QPointer>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

namespace {

// The capture screen over a window, its camera a folder holding one red picture.
class CameraCaptureScreenTest : public ::testing::Test {
protected:
    void SetUp() override {
        QImage picture(16, 12, QImage::Format_RGB888);
        picture.fill(Qt::red);
        ASSERT_TRUE(picture.save(pictures.filePath("a.png")));
        // Has to be set before open(), so that the screen finds the folder when it looks for its
        // camera.
        CameraFrameSource::usePictureFolder(pictures.path());
        window.resize(375, 667);
        window.show();
    }
    // The folder setting is static and would otherwise carry over into later tests, pointing at a
    // directory that has been removed.
    void TearDown() override { CameraFrameSource::usePictureFolder(QString()); }

    CameraCaptureScreen* open() {
        return CameraCaptureScreen::open(
            &window, [this](const std::optional<ImagePickerInfo>& answer) { answers.append(answer); });
    }
    static QPushButton* button(CameraCaptureScreen* screen, const char* name) {
        return screen->findChild<QPushButton*>(QString::fromLatin1(name));
    }
    static void click(QPushButton* button) {
        // Delivers the click straight to the button, so it works wherever the button lies and says
        // nothing about what covers it.
        QTest::mouseClick(button, Qt::LeftButton, {}, button->rect().center());
    }

    QTemporaryDir pictures;
    QWidget window;
    QList<std::optional<ImagePickerInfo>> answers;
};

TEST_F(CameraCaptureScreenTest, ShutterAnswersTheShownFrameOnceAndCloses) {
    // The QPointer turns null when the screen is deleted, which is how the tests see that it has
    // closed.
    QPointer<CameraCaptureScreen> screen = open();
    ASSERT_TRUE(screen);
    EXPECT_EQ(screen->geometry(), window.rect());
    // Frames arrive through the event loop, and a shutter press before the first one would take
    // nothing.
    ASSERT_TRUE(waitUntil([&] { return !screen->currentFrame().isNull(); }));

    click(button(screen, "shutter"));

    ASSERT_EQ(answers.size(), 1);
    ASSERT_TRUE(answers[0].has_value());
    EXPECT_EQ(answers[0]->mediaType, ImagePickerInfo::imageType);
    EXPECT_EQ(answers[0]->originalImage.pixelColor(1, 1), QColor(Qt::red));
    ASSERT_TRUE(waitUntil([&] { return screen.isNull(); }));
    // Counted again after the screen has gone, to show that its closing adds no cancel to the
    // picture.
    EXPECT_EQ(answers.size(), 1);
}

// Before the first frame the shutter has nothing to take and the screen stays; cancel answers none.
TEST_F(CameraCaptureScreenTest, ShutterBeforeAFrameWaitsAndCancelAnswersNothing) {
    QPointer<CameraCaptureScreen> screen = open();
    ASSERT_TRUE(screen);
    // No events are handled between open() and this call, so no frame from a timer can have come
    // in yet.
    screen->shutter();
    EXPECT_TRUE(answers.isEmpty());
    EXPECT_TRUE(screen->isVisible());

    click(button(screen, "cancel"));

    ASSERT_EQ(answers.size(), 1);
    EXPECT_FALSE(answers[0].has_value());
    ASSERT_TRUE(waitUntil([&] { return screen.isNull(); }));
}

// Cancel takes a tap that lands a little off its word, 8 points under it or beside it, as a finger
// meant for it lands, upright and turned: the screen answers one cancel.
TEST_F(CameraCaptureScreenTest, CancelTakesATapAroundItsWord) {
    // The taps below go to the native window, which has to be on the screen to receive them.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    for (const QSize& size : {QSize(375, 667), QSize(667, 375)}) {
        for (const bool under : {true, false}) {
            SCOPED_TRACE(testing::Message() << size.width() << (under ? " under" : " beside"));
            window.resize(size);
            // Each of the four rounds counts its own answer, so the one before must not remain.
            answers.clear();
            QPointer<CameraCaptureScreen> screen = open();
            ASSERT_TRUE(screen);
            const QPushButton* cancel = button(screen, "cancel");
            QRect word = cancel->fontMetrics().boundingRect(cancel->text());
            // The font metrics give the text's size but a position relative to its baseline, so
            // the rectangle is moved to the button's centre in window coordinates. With a word 50
            // wide centred at x 60, the tap beside it lands about 33 to the right of that centre.
            word.moveCenter(cancel->mapTo(&window, cancel->rect().center()));
            const QPoint at = under ? QPoint(word.center().x(), word.bottom() + 8)
                                    : QPoint(word.right() + 8, word.center().y());
            // Sent to the window and not to the button, so that Qt chooses the widget under the
            // point; a click sent to the button itself would pass even if the tap missed it.
            QTest::mouseClick(window.windowHandle(), Qt::LeftButton, {}, at);
            EXPECT_TRUE(waitUntil([&] { return answers.size() == 1; }));
            EXPECT_FALSE(answers.value(0).has_value());
            // If the tap missed, the screen is still open and would lie under the one of the next
            // round.
            if (screen)
                screen->cancel();
        }
    }
}

// The screen covers the window at each of its sizes, so the page behind takes no tap, and its
// buttons stay on it.
TEST_F(CameraCaptureScreenTest, ControlsStayOnScreenWhenTheWindowResizes) {
    QPointer<CameraCaptureScreen> screen = open();
    ASSERT_TRUE(screen);
    for (const QSize& size : {QSize(667, 375), QSize(1280, 800), QSize(375, 667)}) {
        window.resize(size);
        // Waits for the geometry, as the screen may follow the window's new size a little later.
        EXPECT_TRUE(waitUntil([&] { return screen->geometry() == window.rect(); })) << size.width();
        for (const char* name : {"shutter", "cancel"})
            EXPECT_TRUE(screen->rect().contains(button(screen, name)->geometry())) << name << size.width();
    }
    screen->cancel();
}

TEST_F(CameraCaptureScreenTest, WithoutACameraItShowsTheNoticeThenClosesWithACancel) {
    // Undoes the folder from SetUp, leaving the machine's real camera as the one possible source.
    CameraFrameSource::usePictureFolder(QString());
    // With a real camera the notice would not appear, so there is nothing to check on such a
    // machine.
    if (!QMediaDevices::defaultVideoInput().isNull())
        GTEST_SKIP() << "this machine has a camera";
    QPointer<CameraCaptureScreen> screen = open();
    ASSERT_TRUE(screen);
    EXPECT_TRUE(screen->isVisible());
    const QLabel* notice = screen->findChild<QLabel*>();
    ASSERT_TRUE(notice);
    EXPECT_EQ(notice->text(), CameraNotice::text());
    EXPECT_FALSE(notice->text().isEmpty());
    EXPECT_FALSE(button(screen, "shutter")->isVisible());
    QCoreApplication::processEvents();
    EXPECT_TRUE(answers.isEmpty()) << "the notice shows before the screen answers";

    // The notice closes by itself after closeAfterMs; the extra three seconds allow for a slow
    // machine.
    ASSERT_TRUE(waitUntil([&] { return !answers.isEmpty(); }, CameraNotice::closeAfterMs + 3000));
    EXPECT_FALSE(answers[0].has_value());
    ASSERT_TRUE(waitUntil([&] { return screen.isNull(); }));
    EXPECT_EQ(answers.size(), 1);
}

TEST_F(CameraCaptureScreenTest, WithoutACameraCancelStillAnswersAtOnceAndOnlyOnce) {
    CameraFrameSource::usePictureFolder(QString());
    if (!QMediaDevices::defaultVideoInput().isNull())
        GTEST_SKIP() << "this machine has a camera";
    QPointer<CameraCaptureScreen> screen = open();
    ASSERT_TRUE(screen);
    // Clicked while the notice is still up, so the answer has to come from the button and not from
    // the notice running out.
    click(button(screen, "cancel"));
    ASSERT_EQ(answers.size(), 1);
    EXPECT_FALSE(answers[0].has_value());
    ASSERT_TRUE(waitUntil([&] { return screen.isNull(); }));
}

} // namespace
