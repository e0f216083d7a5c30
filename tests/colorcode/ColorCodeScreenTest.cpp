/*
 * Exercises the colour code screen through its widgets and a scripted camera. The fixture's open()
 * builds a screen around a TestFrameSource, keeps a plain pointer to that source for deliver(),
 * and sets the taker as delegate to collect what confirming sends. Decoding reports back through
 * the event loop, so the tests use waitUntil for a change that must come and waitAndSeeNothing for
 * one that must not. Further tests let the screen make its own source, or check the frame copy
 * without a screen.
 */
#include "ColourCodePictures.h"
#include "EventWait.h"
#include "WindowPointer.h"

#include "colorcode/ColorCodePicture.h"
#include "colorcode/ColorCodeViewController.h"
#include "colorcode/ColorCodeViewControllerDelegate.h"
#include "colorcode/ColourCodeDecoder.h"
#include "colorcode/ColourCodeFrameCopy.h"
#include "controls/AlertPanel.h"
#include "controls/BaseNavigationController.h"
#include "controls/ColorCodeView.h"
#include "core/Globe.h"
#include "pagelink/HintEntity.h"
#include "platform/CameraFrameSource.h"
#include "platform/CameraNotice.h"

#include <QCameraDevice>
#include <QLabel>
#include <QMediaDevices>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QTemporaryDir>

#include <gtest/gtest.h>

// The colour code screen fed by a test source: the list it keeps, what it hands back, the frames it
// drops and the torch.

namespace {

// Touches no camera: start and stop only flip a flag, and frames come from deliver() alone, so a
// test decides exactly when each one arrives.
class TestFrameSource : public CameraFrameSource {
public:
    explicit TestFrameSource(bool torch) : torch_(torch) {}
    void start() override { started_ = true; }
    void stop() override { started_ = false; }
    bool isStarted() const override { return started_; }
    bool hasTorch() const override { return torch_; }
    bool setTorchOn(bool on) override {
        // The result tells whether there is a torch, not whether it is lit. With torch_ true and
        // on false it returns true and the torch is off; with torch_ false a request to light it
        // leaves it off and returns false.
        torchOn_ = torch_ && on;
        return torch_;
    }
    bool isTorchOn() const override { return torchOn_; }
    void deliver(const QImage& frame) { emit frameArrived(frame); }

private:
    bool torch_;
    bool started_ = false;
    bool torchOn_ = false;
};

// Holds shared pointers, so a collected hint stays readable after the screen that sent it is gone.
class TakenHints : public QObject, public ColorCodeViewControllerDelegate {
public:
    void sendValueAndPlayZbarNoticeVoice(const std::shared_ptr<HintEntity>& hint) override { hints << hint; }
    QList<std::shared_ptr<HintEntity>> hints;
};

class ColorCodeScreen : public ::testing::Test {
protected:
    void SetUp() override { ColourCodeResetGlobals(); }

    void open(bool torch = false) {
        auto owned = std::make_unique<TestFrameSource>(torch);
        // Taken before the move gives the source to the screen, so this pointer is good only as
        // long as that screen lives. A second open() replaces both.
        source = owned.get();
        screen = std::make_unique<ColorCodeViewController>(std::move(owned));
        screen->colorCodeDelegate = &taker;
        screen->resize(375, 667);
        screen->show();
    }

    // Feeds the frame and waits until it is shown as the decoded frame.
    bool decodeFrame(const QImage& frame) {
        source->deliver(frame);
        // The cache key identifies the image data, and copies sharing that data keep it. Equal
        // keys therefore mean this very frame is shown, not merely one that looks the same.
        return waitUntil([&] { return shownPicture() == frame.cacheKey(); });
    }
    qint64 shownPicture() const { return screen->cameraView()->picture().cacheKey(); }

    // Reads the list from top to bottom and checks its layout on the way: the row at index n must
    // sit at n times rowPitch, and its delete button must carry the tag n.
    QStringList rowTexts() const {
        QStringList texts;
        QList<ColorCodeView*> rows = screen->scrollerView()->widget()->findChildren<ColorCodeView*>();
        // findChildren follows the object tree and not the position on screen, so the rows are
        // sorted by y first.
        std::sort(rows.begin(), rows.end(), [](auto* a, auto* b) { return a->y() < b->y(); });
        for (ColorCodeView* row : rows) {
            EXPECT_EQ(row->geometry().y(), ColorCodeViewController::rowPitch * int(texts.size()));
            EXPECT_EQ(row->height(), ColorCodeViewController::rowHeight);
            EXPECT_EQ(row->deleteCodeViewButton->property("tag").toInt(), int(texts.size()));
            texts << row->codeStringField->text();
        }
        return texts;
    }
    QString label() const { return screen->showColorCodeTotalLabel()->text(); }

    // Declared before the screen and so destroyed after it, because the screen's delegate points
    // here.
    TakenHints taker;
    TestFrameSource* source = nullptr;
    std::unique_ptr<ColorCodeViewController> screen;
};

TEST_F(ColorCodeScreen, NewIdentifiersJoinTheListInOrderOnce) {
    open();
    // One screen serves all the steps, so the list builds up: the second {3, 7} adds nothing, and
    // {3, 5} adds only 5, at the end.
    const struct {
        QList<qint64> frame;
        QStringList list;
    } steps[] = {{{3, 7}, {"3", "7"}}, {{3, 7}, {"3", "7"}}, {{3, 5}, {"3", "7", "5"}}};
    for (const auto& step : steps) {
        SCOPED_TRACE(testing::Message() << step.list.join(",").toStdString());
        ASSERT_TRUE(decodeFrame(ColourCodePictures::codes(step.frame)));
        // The results belong to the current frame alone, two in each step, while the list holds
        // three by the last step.
        EXPECT_EQ(screen->cameraView()->results().size(), size_t(step.frame.size()));
        EXPECT_EQ(rowTexts(), step.list);
        EXPECT_EQ(label(), QStringLiteral("合计 %1 个").arg(step.list.size()));
        // A frame with codes holds the camera for a second: what comes meanwhile is let go.
        ASSERT_TRUE(screen->isCameraPaused());
        const qint64 decoded = shownPicture();
        // If this frame were queued instead of dropped, it would replace the shown picture once
        // the pause ends, and 9 would join the list.
        source->deliver(ColourCodePictures::codes({9}));
        ASSERT_TRUE(waitUntil([&] { return !screen->isCameraPaused(); }));
        waitAndSeeNothing(100);
        EXPECT_EQ(shownPicture(), decoded);
        EXPECT_TRUE(source->isStarted());
    }
}

TEST_F(ColorCodeScreen, DeletingARowRenumbersTheRest) {
    open();
    screen->resetTotalColorcodeArray({"3", "7", "5"});
    screen->showColorCodestring();
    QList<ColorCodeView*> rows = screen->scrollerView()->widget()->findChildren<ColorCodeView*>();
    auto second = std::find_if(rows.begin(), rows.end(), [](auto* row) { return row->tag() == 1; });
    ASSERT_NE(second, rows.end());
    (*second)->deleteCodeViewButton->click();
    (*second)->deleteCodeViewButton->click();
    // Both clicks are sent before the event loop runs again, yet only 7 may go. The wait ends once
    // the list is shorter, and the quiet time after it gives a wrong second removal the chance to
    // show.
    ASSERT_TRUE(waitUntil([&] { return screen->totalColorcodeArray().texts().size() < 3; }));
    waitAndSeeNothing(50);
    EXPECT_EQ(rowTexts(), (QStringList{"3", "5"}));
    EXPECT_EQ(label(), QStringLiteral("合计 2 个"));
    // The content shrinks with the list, so no empty space for the third row is left to scroll to.
    EXPECT_EQ(screen->scrollerView()->widget()->height(), 2 * ColorCodeViewController::rowPitch);
}

// The row below a deleted one moves up under the finger: the second tap of a gloved double tap on
// the delete button, 100 ms after the first lifts by the events' own times, deletes nothing. A tap
// 600 ms after that deletes the row that stands there.
TEST_F(ColorCodeScreen, ADoubleTapOnADeleteButtonDeletesOneRow) {
    open();
    screen->resetTotalColorcodeArray({"3", "7", "5"});
    screen->showColorCodestring();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(screen.get()));
    const QList<ColorCodeView*> rows = screen->scrollerView()->widget()->findChildren<ColorCodeView*>();
    const auto second = std::find_if(rows.begin(), rows.end(), [](auto* row) { return row->tag() == 1; });
    ASSERT_NE(second, rows.end());
    const QPushButton* remove = (*second)->deleteCodeViewButton;
    // Worked out once, while the row still exists. The later taps use the same point and so meet
    // whichever row has moved there.
    const QPoint at = remove->mapTo(screen.get(), remove->rect().center());
    WindowPointer finger(screen->windowHandle(), WindowPointer::By::Mouse);

    finger.tap(at);
    ASSERT_TRUE(waitUntil([&] { return screen->totalColorcodeArray().texts().size() == 2; }));
    finger.tapAfter(at, 100);
    waitAndSeeNothing(100);
    EXPECT_EQ(rowTexts(), (QStringList{"3", "5"}));
    EXPECT_EQ(label(), QStringLiteral("合计 2 个"));

    // After the first deletion 5 stands at this point, so this tap removes it and leaves 3.
    finger.tapAfter(at, 600);
    EXPECT_TRUE(waitUntil([&] { return screen->totalColorcodeArray().texts().size() == 1; }));
    EXPECT_EQ(rowTexts(), QStringList{"3"});
}

TEST_F(ColorCodeScreen, ConfirmHandsTheJoinedListAsAScanNotice) {
    // The empty list is a case of its own: confirming it must still send a notice, with an empty
    // barcode.
    const std::pair<QStringList, QString> cases[] = {{{"3", "7", "5"}, "3,7,5"}, {{}, ""}};
    for (const auto& [list, barcode] : cases) {
        open();
        // The taker outlives the screens of the loop, so the hint of the previous case must go, or
        // the wait below would end at once.
        taker.hints.clear();
        screen->resetTotalColorcodeArray(list);
        screen->confirmCodeButton()->click();
        ASSERT_TRUE(waitUntil([&] { return !taker.hints.isEmpty(); }));
        const HintEntity& hint = *taker.hints.first();
        EXPECT_EQ(hint.barcode, barcode);
        // Comparing vectors checks the six fields together, and a mismatch prints them all.
        EXPECT_EQ((std::vector<int>{hint.time, hint.delay, hint.count, hint.method, hint.hintType,
                                    hint.barCodeType}),
                  (std::vector<int>{2, 1, 1, 15, -1, 1}));
    }
}

TEST_F(ColorCodeScreen, CancelEmptiesTheListAndKeepsTheCamera) {
    open();
    screen->resetTotalColorcodeArray({"3", "7"});
    screen->showColorCodestring();
    screen->cancleButton()->click();
    EXPECT_TRUE(screen->totalColorcodeArray().texts().isEmpty());
    EXPECT_TRUE(rowTexts().isEmpty());
    // An emptied list clears the label instead of showing a total of zero.
    EXPECT_EQ(label(), QString());
    EXPECT_TRUE(source->isStarted());
    // Cancelling is local to the screen: the delegate hears nothing.
    EXPECT_TRUE(taker.hints.isEmpty());
}

TEST_F(ColorCodeScreen, AFrameArrivingDuringADecodeIsNeitherShownNorDecoded) {
    open();
    // Both images are kept in variables, because the checks below need their cache keys after
    // delivery.
    const QImage first = ColourCodePictures::codes({3, 7});
    const QImage second = ColourCodePictures::codes({3, 5});
    // Both reach the frame queue before the first decode can report back on this thread.
    source->deliver(first);
    source->deliver(second);
    ASSERT_TRUE(waitUntil([&] { return shownPicture() == first.cacheKey(); }));
    // Long enough for a second frame that was wrongly queued to be decoded; it would change the
    // picture and add 5 to the list.
    waitAndSeeNothing(500);
    EXPECT_EQ(shownPicture(), first.cacheKey());
    EXPECT_EQ(rowTexts(), (QStringList{"3", "7"}));
}

TEST_F(ColorCodeScreen, BadFramesAreDroppedAndTheNextGoodOneDecodes) {
    open();
    // A null image, one of a single pixel, one a pixel wider than the limit, and one in another
    // pixel format. The last holds the codes 3 and 7, so if it were decoded, 7 would turn up in
    // the final list.
    const QImage bad[] = {QImage(), QImage(1, 1, QImage::Format_ARGB32),
                          QImage(ColourCodeFrameCopy::maxSide + 1, 16, QImage::Format_ARGB32),
                          ColourCodePictures::codes({3, 7}).convertToFormat(QImage::Format_RGB888)};
    for (const QImage& frame : bad)
        source->deliver(frame);
    // Also shows that a dropped frame does not leave the screen waiting for a decode that never
    // ends.
    ASSERT_TRUE(decodeFrame(ColourCodePictures::codes({3, 5})));
    EXPECT_EQ(rowTexts(), (QStringList{"3", "5"}));
}

TEST_F(ColorCodeScreen, LeavingDuringADecodeTouchesNothingOfTheScreen) {
    open();
    source->deliver(ColourCodePictures::codes({3, 7}));
    // A moment for the decode thread to take the frame; a screen gone before that is as sound.
    QTest::qWait(5);
    // Destroys the screen together with its source, so a decode still under way has no screen to
    // report to when it finishes.
    screen.reset();
    waitAndSeeNothing(300);
    EXPECT_TRUE(taker.hints.isEmpty());
    // The decoder is free for the next screen.
    open();
    EXPECT_TRUE(decodeFrame(ColourCodePictures::codes({3, 5})));
}

TEST_F(ColorCodeScreen, TorchSwitchesOrAlertsWithoutOne) {
    open(false);
    screen->torchButton()->click();
    // The alert is looked up as a child of the screen, so it is destroyed with it.
    auto* alert = screen->findChild<AlertPanel*>();
    ASSERT_TRUE(alert);
    EXPECT_EQ(alert->title(), QString());
    EXPECT_EQ(alert->message(), QStringLiteral("设备没有闪光灯"));
    EXPECT_EQ(alert->actionTitles(), QStringList{QStringLiteral("关闭")});
    EXPECT_FALSE(screen->isTorchOn());

    open(true);
    // The presses build on each other: the first turns the torch on and the second turns it off
    // again, each with its own button picture.
    const std::pair<bool, QString> presses[] = {{true, "colorCode_lightOn.png"},
                                                {false, "colorCode_buttonDefault.png"}};
    for (const auto& [on, image] : presses) {
        screen->torchButton()->click();
        EXPECT_EQ(screen->isTorchOn(), on);
        EXPECT_EQ(source->isTorchOn(), on);
        EXPECT_TRUE(screen->torchButton()->styleSheet().contains(image));
    }
    // Searches the second screen only, as open(true) replaced the first one along with its alert.
    EXPECT_FALSE(screen->findChild<AlertPanel*>());
}

TEST_F(ColorCodeScreen, ACameraThatFailsLeavesAScreenWhoseButtonsWork) {
    QTemporaryDir empty;
    // The temporary folder exists but nothing is created under this name in it, so the source is
    // pointed at a folder that is not there.
    CameraFrameSource::usePictureFolder(empty.filePath(QStringLiteral("missing")));
    // Built without a source argument, so the screen makes its own from the setting above.
    screen = std::make_unique<ColorCodeViewController>();
    screen->colorCodeDelegate = &taker;
    screen->resize(375, 667);
    screen->show();
    // The setting is static and outlives the screen, so it is changed again here to keep the
    // missing folder from later tests.
    CameraFrameSource::usePictureFolder(QString());
    ASSERT_TRUE(screen->frameSource());
    EXPECT_FALSE(screen->frameSource()->isStarted());
    EXPECT_TRUE(screen->cameraView()->picture().isNull());

    screen->torchButton()->click();
    EXPECT_TRUE(screen->findChild<AlertPanel*>());
    screen->cancleButton()->click();
    screen->confirmCodeButton()->click();
    // The delegate gets its notice even though the camera did not start and cancelling has emptied
    // the list.
    ASSERT_TRUE(waitUntil([&] { return !taker.hints.isEmpty(); }));
    EXPECT_EQ(taker.hints.first()->barcode, QString());
}

TEST_F(ColorCodeScreen, ALongListKeepsEveryDeleteButtonWholeBesideItsScrollBar) {
    open();
    QStringList many;
    for (int i = 1; i <= 12; ++i)
        many << QString::number(1000 + i);
    screen->resetTotalColorcodeArray(many);
    screen->showColorCodestring();
    // Lets pending layout work finish before positions and the scroll bar are read.
    QCoreApplication::processEvents();
    QScrollArea* list = screen->scrollerView();
    ASSERT_TRUE(list->verticalScrollBar()->isVisible());
    const QList<ColorCodeView*> rows = list->widget()->findChildren<ColorCodeView*>();
    ASSERT_EQ(rows.size(), 12);
    for (const ColorCodeView* row : rows) {
        // The button's geometry is relative to its row, so the row's position is added to bring it
        // into the coordinates of the list's content.
        const QRect button = row->deleteCodeViewButton->geometry().translated(row->pos());
        // QRect::right() is the last column inside the rectangle, hence the minus one: in a
        // viewport 360 wide it may be 359 at most.
        EXPECT_LE(button.right(), list->viewport()->width() - 1)
            << row->codeStringField->text().toStdString();
    }
}

// On a phone and on tablets either way up, with the fonts that scale with the screen's width: the
// picture, the total, three rows of the list and the buttons each show whole, one below the other.
TEST_F(ColorCodeScreen, EveryPartShowsWholeOnPhoneAndTabletScreens) {
    for (const QSize size : {QSize(320, 480), QSize(375, 667), QSize(1280, 800), QSize(800, 1280)}) {
        SCOPED_TRACE(testing::Message() << size.width() << "x" << size.height());
        // Set before open(), so that the screen is already built for the size under test and not
        // only resized to it.
        Globe::getInstall()->screenWidth = size.width();
        Globe::getInstall()->screenHight = size.height();
        open();
        screen->resize(size);
        screen->resetTotalColorcodeArray({"3", "7", "5"});
        screen->showColorCodestring();
        // A view lower than one line of its own font would cut the text off.
        const auto textFits = [](const QWidget* view) {
            return view->height() >= QFontMetrics(view->font()).height();
        };
        QLabel* total = screen->showColorCodeTotalLabel();
        QScrollArea* list = screen->scrollerView();
        const QRect picture = screen->cameraView()->geometry();
        EXPECT_TRUE(screen->rect().contains(picture));
        // The tolerance leaves room for whole pixels: 375 by 211, for example, gives about 1.777.
        EXPECT_NEAR(double(picture.width()) / picture.height(), 16.0 / 9.0, 0.02);
        EXPECT_LE(picture.bottom(), total->geometry().top());
        EXPECT_TRUE(textFits(total)) << total->height();
        EXPECT_LE(total->geometry().bottom(), list->geometry().top());
        // Three rows were put in, so at this height all of them show without scrolling.
        EXPECT_GE(list->height(), 3 * ColorCodeViewController::rowPitch);
        for (QPushButton* button :
             {screen->confirmCodeButton(), screen->cancleButton(), screen->torchButton()}) {
            EXPECT_TRUE(screen->rect().contains(button->geometry())) << button->text().toStdString();
            EXPECT_LE(list->geometry().bottom(), button->geometry().top()) << button->text().toStdString();
            EXPECT_TRUE(textFits(button)) << button->text().toStdString() << " " << button->height();
        }
        EXPECT_EQ(label(), QStringLiteral("合计 3 个"));
    }
}

TEST(ColorCodeScreenWithoutCamera, ShowsTheCameraNoticeAndGoesBackToThePage) {
    CameraFrameSource::usePictureFolder(QString());
    // The notice is expected only where no camera is found, so a machine that has one cannot run
    // this test.
    if (!QMediaDevices::defaultVideoInput().isNull())
        GTEST_SKIP() << "this machine has a camera";
    auto* page = new QWidget;
    BaseNavigationController navigation(page);
    navigation.resize(375, 667);
    navigation.show();
    // A guarded pointer, since the navigation may delete the screen when it goes back to the page.
    QPointer<ColorCodeViewController> screen = new ColorCodeViewController;
    navigation.pushViewController(screen, false);
    ASSERT_EQ(navigation.topViewController(), screen);
    EXPECT_EQ(screen->cameraView()->notice(), CameraNotice::text());
    QImage shown(375, 667, QImage::Format_ARGB32);
    // Painting into an image checks what is really drawn, beyond the notice text that the view
    // stores.
    screen->cameraView()->render(&shown);
    EXPECT_EQ(shown.pixelColor(2, 2), QColor(Qt::black)) << "the notice is painted";

    // Nothing is pressed: the screen has to leave by itself after closeAfterMs, and the extra 3000
    // ms allow for a slow machine.
    EXPECT_TRUE(
        waitUntil([&] { return navigation.topViewController() == page; }, CameraNotice::closeAfterMs + 3000));
}

TEST(ColorCodeFrameCopy, KeepsBlueGreenRedAndDropsAlpha) {
    QImage frame(16, 16, QImage::Format_ARGB32);
    // qRgba takes red, green, blue and alpha, so this pixel must come out as the bytes 10, 20, 30.
    // The half alpha must not scale them.
    frame.fill(qRgba(30, 20, 10, 128));
    // The far corner gets a colour of its own, so a wrong row or pixel step in the copy shows up.
    frame.setPixel(15, 15, qRgba(1, 2, 3, 4));
    const ColourCodeFrameCopy copy = ColourCodeFrameCopy::fromFrame(frame);
    ASSERT_TRUE(copy.image) << copy.error.toStdString();
    EXPECT_EQ(copy.image->channels, 3);
    const uint8_t* first = ColourCodeRow(copy.image.get(), 0);
    EXPECT_EQ((std::vector<int>{first[0], first[1], first[2]}), (std::vector<int>{10, 20, 30}));
    // Fifteen pixels of three bytes put the last pixel of the row at byte 45.
    const uint8_t* last = ColourCodeRow(copy.image.get(), 15) + 15 * 3;
    EXPECT_EQ((std::vector<int>{last[0], last[1], last[2]}), (std::vector<int>{3, 2, 1}));
}

} // namespace
