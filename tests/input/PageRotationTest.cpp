/*
 * Checks page layout on a size change at two levels. PageRotationFrames is tested as plain
 * arithmetic from a size, a direction and the bars' built frames to the new frames. The window
 * tests start the real AppDelegate, resize its window, let the events run, and then read the
 * geometry of the page and its controls along with the Globe values that the resize updates.
 */
#include "ClosedPort.h"
#include "PhoneScreen.h"

#include "app/AppDelegate.h"
#include "controls/BaseNavigationController.h"
#include "controls/ControlBlock.h"
#include "controls/FooterView.h"
#include "controls/GridGeometry.h"
#include "controls/HeaderView.h"
#include "controls/ScrollView.h"
#include "core/Globe.h"
#include "core/RWFile.h"
#include "pagerunner/ViewController.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QPushButton>

#include <gtest/gtest.h>

// The page laid out again when the screen size changes: the window turned to landscape, back, or
// made smaller than any page.

namespace {

// Bars keep their height and take the new width; the scroll view gets what is left. In landscape
// 375 high, the header ends at 60 and the footer starts at 375 - 40 = 335, leaving 275. In the
// tiny window 100 - 20 - 60 - 60 is negative, so the scroll height becomes 0 and the footer sits
// at 80, directly below the header, instead of overlapping it at 40.
TEST(PageRotationFrames, LayTheBarsAndTheScrollViewOutForTheSize) {
    struct Case {
        const char* what;
        QSize size;
        int direction;
        QRect header;
        QRect footer;
        float startPos;
        QRect headerFrame;
        QRect scroll;
        QRect footerFrame;
    };
    const Case cases[] = {
        {"portrait without bars",
         {320, 568},
         1,
         {},
         {},
         20,
         {0, 20, 320, 0},
         {0, 20, 320, 548},
         {0, 568, 320, 0}},
        {"landscape with bars: the header moves to the top edge",
         {667, 375},
         2,
         {0, 20, 375, 60},
         {0, 587, 375, 40},
         0,
         {0, 0, 667, 60},
         {0, 60, 667, 275},
         {0, 335, 667, 40}},
        {"a tiny window: no negative height",
         {100, 100},
         1,
         {0, 20, 375, 60},
         {0, 587, 375, 60},
         20,
         {0, 20, 100, 60},
         {0, 80, 100, 0},
         {0, 80, 100, 60}},
    };
    for (const Case& c : cases) {
        const PageRotationFrames f =
            PageRotationFrames::forSize(c.size.width(), c.size.height(), c.direction, c.header, c.footer);
        EXPECT_EQ(f.startPos, c.startPos) << c.what;
        EXPECT_EQ(f.header, c.headerFrame) << c.what;
        EXPECT_EQ(f.scroll, c.scroll) << c.what;
        EXPECT_EQ(f.footer, c.footerFrame) << c.what;
    }
}

class WindowRotationTest : public ::testing::Test {
protected:
    // The start request finds no server.
    void SetUp() override {
        ASSERT_GT(server.port(), 0);
        RWFile::getInstance()->copyFile();
        // The port must be stored before application() runs, because the start request goes out
        // from there.
        RWFile::getInstance()->writePropertiesToFile(QStringLiteral("TarvoServer_port"),
                                                     QString::number(server.port()));
        ASSERT_TRUE(delegate.application(qApp, phoneWindowOptions()));
        // The cast gives null if the first page is of another class; the assertion then ends
        // SetUp, and the test body does not run.
        controller = qobject_cast<ViewController*>(delegate.navi()->widget(0));
        ASSERT_TRUE(controller);
    }
    // Two passes let work queued while the resize is handled run before a test reads the geometry.
    void turn(QSize size) {
        delegate.window()->resize(size);
        QCoreApplication::processEvents();
        QCoreApplication::processEvents();
    }
    static Globe* globe() { return Globe::getInstall(); }

    ClosedPort server;
    AppDelegate delegate;
    ViewController* controller = nullptr;
};

// Portrait keeps a 20 pixel strip at the top, so the content is 667 - 20 = 647 high; landscape
// starts at 0 and uses the full 375.
TEST_F(WindowRotationTest, AWindowMadeWiderThanTallIsLandscapeWhenTheScreenActAllowsIt) {
    globe()->act_Array = QVariantList{1, 0, 0, 0};
    turn({667, 375});
    EXPECT_EQ(globe()->screenWidth, 667);
    EXPECT_EQ(globe()->screenHight, 375);
    EXPECT_EQ(controller->direction(), BaseViewController::landscape);
    EXPECT_EQ(globe()->ios7StartPos.load(), 0.0f);
    EXPECT_EQ(controller->contentView()->geometry(), QRect(0, 0, 667, 375));

    turn({375, 667});
    EXPECT_EQ(controller->direction(), BaseViewController::portrait);
    EXPECT_EQ(globe()->ios7StartPos.load(), 20.0f);
    EXPECT_EQ(controller->contentView()->geometry(), QRect(0, 20, 375, 647));
}

// A resize is a screen change also with the start values, which leave the device direction alone.
TEST_F(WindowRotationTest, WithTheStartValuesATurnedWindowIsLaidOutAgain) {
    globe()->act_Array = QVariantList{0, 0, 0, 0};
    turn({667, 375});
    EXPECT_EQ(delegate.window()->size(), QSize(667, 375));
    EXPECT_EQ(globe()->screenWidth, 667);
    EXPECT_EQ(globe()->UIDirection, 0);
    EXPECT_EQ(controller->direction(), BaseViewController::landscape);
    EXPECT_EQ(controller->contentView()->geometry(), QRect(0, 0, 667, 375));
}

// The page's controls follow the new width on their columns and keep their rows, what was typed
// and the focus; back at the width they were built for, they stand where they were built.
TEST_F(WindowRotationTest, ControlsFollowTheWidthKeepingTypedValuesAndFocus) {
    // The grid has 20 columns, so at width 375 one column is 18.75. The input covers ten columns
    // from the second one, and the button covers the last five, ending exactly at the right edge.
    QWidget* content = controller->contentView()->contentView();
    auto* input = new QLineEdit(ControlBlock::holderFor(content));
    input->setGeometry(QRectF(18.75, 35, 18.75 * 10, 30).toRect());
    auto* button = new QPushButton(ControlBlock::holderFor(content));
    button->setGeometry(QRectF(18.75 * 15, 80, 18.75 * 5, 60).toRect());
    // The icon is a child of the input rather than of a holder, so it should keep its size and
    // follow the input's right edge instead of being scaled on the columns.
    auto* icon = new QLabel(input);
    icon->setGeometry(input->width() - 30, 0, 30, 30);
    ControlBlock::showBlocks(content);
    input->setText(QStringLiteral("42"));
    input->setFocus();
    const QRect inputBuilt = input->geometry();
    const QRect buttonBuilt = button->geometry();

    turn({750, 667});
    EXPECT_EQ(input->geometry(),
              QRect(2 * inputBuilt.x(), inputBuilt.y(), 2 * inputBuilt.width(), inputBuilt.height()));
    // QRect::right() is x + width - 1, hence the added 1 when comparing with the window width.
    EXPECT_EQ(button->geometry().right() + 1, 750);
    EXPECT_EQ(button->geometry().height(), buttonBuilt.height());
    EXPECT_EQ(icon->geometry(), QRect(input->width() - 30, 0, 30, 30));
    EXPECT_EQ(input->text(), QStringLiteral("42"));
    EXPECT_EQ(delegate.window()->focusWidget(), input);
    EXPECT_FLOAT_EQ(globe()->bitmaps.get().first().toFloat(), 37.5f);

    // Going through 320 before returning to 375 shows that rounding does not build up: the frames
    // must equal the built ones exactly, not just nearly.
    turn({320, 667});
    EXPECT_LE(button->geometry().right(), 320);
    turn({375, 667});
    EXPECT_EQ(input->geometry(), inputBuilt);
    EXPECT_EQ(button->geometry(), buttonBuilt);
    EXPECT_FLOAT_EQ(globe()->bitmaps.get().first().toFloat(), 18.75f);
}

// A page built on a wide window and turned to a narrow one: a control sized on the cells narrows
// with them; one whose width was measured from its text keeps it while it fits.
TEST_F(WindowRotationTest, APageBuiltWideNarrowsWithTheWindow) {
    turn({750, 667});
    QWidget* content = controller->contentView()->contentView();
    auto* input = new QLineEdit(ControlBlock::holderFor(content));
    input->setGeometry(37, 35, 510, 30);
    auto* label = new QLabel(QStringLiteral("Quantity"), ControlBlock::holderFor(content));
    label->setGeometry(37, 80, 120, 30);
    // The mark exempts the label from scaling. The input halves from 510 to 255, while the label
    // stays 120 wide because 19 + 120 still fits in 375. Its left edge follows the columns all the
    // same: 37 halves to 18.5 and rounds to 19.
    GridGeometry::markWidthFromText(label);
    ControlBlock::showBlocks(content);

    turn({375, 667});
    EXPECT_EQ(input->geometry(), QRect(19, 35, 255, 30));
    EXPECT_EQ(label->geometry(), QRect(19, 80, 120, 30));
}

TEST_F(WindowRotationTest, ATinyWindowGivesNoNegativeFrame) {
    turn({100, 100});
    EXPECT_EQ(globe()->screenWidth, 100);
    const QRect scroll = controller->contentView()->geometry();
    EXPECT_GE(scroll.height(), 0);
    EXPECT_GE(scroll.width(), 0);
    // Restoring the scroll view is a second route to its frame, so the height must stay at zero or
    // above after it too.
    controller->restoreScrolView();
    EXPECT_GE(controller->contentView()->height(), 0);
}

} // namespace
