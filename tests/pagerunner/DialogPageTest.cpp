/*
 * Brings a dialog page over a main page and follows what moves to the dialog and what comes back
 * when it closes. Both pages arrive through the same call; the header decides whether a dialog
 * opens, is refilled or closes. While it shows, globe()->viewController and most scanner delegates
 * point to the dialog, and the main controller keeps its own controls. Dialogs are removed later
 * by the event loop, so the tests wait for their end.
 */
#include "PageAccessFixture.h"

#include "controls/ScrollView.h"
#include "controls/Text.h"
#include "devices/AsReaderToolService.h"
#include "devices/BlueToothService.h"
#include "devices/RFIDReadWrite.h"
#include "input/PageReaders.h"
#include "pagerunner/DialogViewController.h"
#include "platform/SimulatedCordlessScanners.h"
#include "script/JSExecute.h"

#include <QApplication>

namespace {

class DialogPage : public PageAccessTest {
protected:
    // Width and height count cells of the page grid, not pixels.
    static std::shared_ptr<XMLEntity> dialogHeader(int width, int height) {
        auto e = header(1, 2);
        e->width = width;
        e->height = height;
        return e;
    }

    // The main page with a typed input, then a dialog page over it.
    DialogViewController* openDialog() {
        arrive({header(), text(QStringLiteral("Main page")), input(QStringLiteral("qty"))});
        inputAt(0)->setText(QStringLiteral("typed"));
        arrive({dialogHeader(10, 6), text(QStringLiteral("Sure?")), button(QStringLiteral("Back"), 31)});
        // Gives the event loop a turn before the dialog is searched for; the result is null when
        // none was opened.
        QCoreApplication::processEvents();
        return controller->findChild<DialogViewController*>();
    }

    bool dialogGone() {
        return waitUntil([this] { return !controller->findChild<DialogViewController*>(); });
    }

    // The lists hold guarded pointers, so a text whose widget is gone reads as empty, like a page
    // without texts.
    static QString firstText(const ViewController& page) {
        const auto& texts = page.controls().allTexts;
        return texts.isEmpty() || !texts.first() ? QString() : texts.first()->text();
    }
};

// Cells are 16 wide and 30 high on a screen of 375 by 667. A 20 x 5 dialog gives 320 x 150, with
// its left at (375 - 320) / 2 = 27.5 and its top at (667 - 150) / 2 = 258.5. Zero counts as one
// cell. A width of 40 cells would be 640 and is cut to 375; a height of 30 cells would be 900 and
// is cut to 627, which leaves 20 above and below.
TEST_F(DialogPage, TheBoxIsCentredOnThePageGridAndCutToTheScreen) {
    globe()->bitmap = 16;
    globe()->clospan_height = 30;
    const struct {
        int width;
        int height;
        QRectF box;
    } cases[] = {
        {20, 5, {27.5, 258.5, 320, 150}}, {20, 0, {27.5, 318.5, 320, 30}}, {0, 0, {179.5, 318.5, 16, 30}},
        {40, 5, {0, 258.5, 375, 150}},    {10, 30, {107.5, 20, 160, 627}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(DialogViewController::boxFrame(c.width, c.height), c.box.toRect())
            << c.width << "x" << c.height;
}

TEST_F(DialogPage, ADialogPageShowsInItsBoxOverThePage) {
    DialogViewController* dialog = openDialog();
    ASSERT_TRUE(dialog);
    EXPECT_TRUE(JSExecute::getInstence()->dialogBOOL);
    // The current controller changes to the dialog, but the global content view checked below
    // stays that of the main page.
    EXPECT_EQ(globe()->viewController.get(), dialog);
    EXPECT_EQ(dialog->contentView()->geometry(), DialogViewController::boxFrame(10, 6));
    EXPECT_EQ(firstText(*dialog), "Sure?");
    EXPECT_EQ(firstText(*controller), "Main page");
    EXPECT_EQ(globe()->contentView.get(), controller->contentView());
}

TEST_F(DialogPage, CloseButtonShowsThePageUnderneathAsItWas) {
    DialogViewController* dialog = openDialog();
    ASSERT_TRUE(dialog);
    dialog->controls().allButtons.first()->click();
    ASSERT_TRUE(dialogGone());
    EXPECT_FALSE(JSExecute::getInstence()->dialogBOOL);
    EXPECT_EQ(globe()->viewController.get(), controller);
    // The typed text is still there because the main page's input was kept under the dialog.
    EXPECT_EQ(inputAt(0)->text(), "typed");
    // The main controller observes page arrivals again.
    arrive({header(), text(QStringLiteral("Next"))});
    EXPECT_EQ(firstText(*controller), "Next");
}

TEST_F(DialogPage, TheScannersServeTheDialogWhileItShowsAndTheMainPageAfter) {
    // Done before the dialog opens, so the main page holds the scanners first and there is
    // something to hand over.
    controller->readers().openScannerEntries();
    const SimulatedCordlessScanners* cordless = SimulatedCordlessScanners::getInstance();
    const BlueToothService* ble = BlueToothService::getInstance();
    DialogViewController* dialog = openDialog();
    ASSERT_TRUE(dialog);
    EXPECT_EQ(ble->blueToothDataDelegate(), &dialog->readers().bleScanner());
    EXPECT_TRUE(cordless->isCurrent(dialog->readers().cordlessScanner().socketScanner.get()));
    EXPECT_EQ(RFIDReadWrite::getInstence()->delegate(), &dialog->readers().asReaderSled());
    EXPECT_EQ(AsReaderToolService::getInstance()->delegate(), &controller->readers().asReaderGun())
        << "the gun stays with the main page";
    dialog->controls().allButtons.first()->click();
    // Checked right after the click and before the dialog is destroyed: the hand-back belongs to
    // closing, not to the destructor.
    EXPECT_EQ(ble->blueToothDataDelegate(), &controller->readers().bleScanner());
    EXPECT_EQ(RFIDReadWrite::getInstence()->delegate(), &controller->readers().asReaderSled());
    EXPECT_TRUE(cordless->isCurrent(controller->readers().cordlessScanner().socketScanner.get()));
    ASSERT_TRUE(dialogGone());
    // Repeated once the dialog is gone, since its late destruction must not take the scanner away
    // from the main page.
    EXPECT_TRUE(cordless->isCurrent(controller->readers().cordlessScanner().socketScanner.get()));
}

TEST_F(DialogPage, TheSledsReadsAreWrittenIntoTheDialogsInputAndMoveTheFocusOn) {
    arrive({header(), text(QStringLiteral("Main page"))});
    auto lot = input(QStringLiteral("lot"));
    auto tag = input(QStringLiteral("tag"));
    lot->format = tag->format = 7;
    tag->point_y = 4;
    // This value makes "tag" an RFID input, which takes tags and refuses barcodes; "lot" does the
    // opposite.
    tag->bar = 4;
    arrive({dialogHeader(10, 6), lot, tag, button(QStringLiteral("Back"), 31)});
    QCoreApplication::processEvents();
    auto* dialog = controller->findChild<DialogViewController*>();
    ASSERT_TRUE(dialog);
    auto* lotInput = qobject_cast<Input*>(dialog->allInputs().value(0));
    auto* tagInput = qobject_cast<Input*>(dialog->allInputs().value(1));
    ASSERT_TRUE(lotInput && tagInput);
    globe()->currentInput = QPointer<QWidget>(lotInput);

    // The second argument tells the kinds apart: 1 is a tag and 0 a barcode.
    dialog->readers().asReaderSled().scanDataReceived(QByteArray::fromHex("3000E280"), 1);
    EXPECT_TRUE(lotInput->text().isEmpty()) << "a tag never reaches an input that is not an RFID input";
    // Set again so that the barcode starts from "lot", whatever the refused tag did to the current
    // input.
    globe()->currentInput = QPointer<QWidget>(lotInput);
    dialog->readers().asReaderSled().scanDataReceived("LOT-42", 0);
    EXPECT_EQ(lotInput->text(), "LOT-42");
    EXPECT_TRUE(InputControl::of(lotInput)->isScanCode);
    EXPECT_EQ(globe()->currentInput.get(), tagInput);

    dialog->readers().asReaderSled().scanDataReceived("LOT-43", 0);
    EXPECT_TRUE(tagInput->text().isEmpty()) << "a barcode never reaches an RFID input";
    dialog->readers().asReaderSled().scanDataReceived(QByteArray::fromHex("3000E280"), 1);
    // The first two bytes, 3000, are left out and the rest is written as lower-case hex.
    EXPECT_EQ(tagInput->text(), "e280");

    globe()->currentInput = QPointer<QWidget>();
    // Cleared first, so that seeing it true proves that this read started the notice.
    globe()->isRunCantScan = false;
    dialog->readers().asReaderSled().scanDataReceived("LOT-44", 0);
    EXPECT_TRUE(waitUntil([] { return globe()->isRunCantScan.load(); }))
        << "a barcode that no input takes plays the cannot-scan notice";
    // To its end: a program that ends while its first beep is still loading leaks Qt's loader.
    EXPECT_TRUE(waitUntil([] { return !globe()->isRunCantScan.load(); }));
}

// The answer has an ordinary header, so it ends the dialog and is shown by the main controller.
// The offline and batch states set during the dialog survive the change, while the cache request
// flag is reset.
TEST_F(DialogPage, AnOtherPageClosesTheDialogAndCarriesTheConnectionStateBack) {
    ASSERT_TRUE(openDialog());
    globe()->isOnLine = false;
    globe()->isSendingBatchData = true;
    globe()->isCacheRequest = true;
    arrive({header(), text(QStringLiteral("Answer"))});
    ASSERT_TRUE(dialogGone());
    // The dialog can be gone before the main page shows the answer, so this needs a wait of its
    // own.
    ASSERT_TRUE(waitUntil([this] { return firstText(*controller) == "Answer"; }));
    EXPECT_FALSE(JSExecute::getInstence()->dialogBOOL);
    EXPECT_FALSE(globe()->isOnLine);
    EXPECT_TRUE(globe()->isSendingBatchData);
    EXPECT_FALSE(globe()->isCacheRequest);
}

TEST_F(DialogPage, ASecondDialogPageWithAnInputLeavesThePageBehindInSight) {
    DialogViewController* dialog = openDialog();
    ASSERT_TRUE(dialog);
    arrive({dialogHeader(10, 6), text(QStringLiteral("Done?")), input(QStringLiteral("checked"))});
    // Makes sure that the second page went into the open dialog before its painting is judged.
    ASSERT_EQ(dialog->controls().allInputs.size(), 1);
    dialog->changeScrolView();
    QImage shown(controller->size(), QImage::Format_ARGB32);
    // Starts from full transparency, so a pixel with alpha 0 afterwards is one that the dialog did
    // not paint.
    shown.fill(Qt::transparent);
    // Painted as the window paints a child: its background only when the child fills it itself.
    dialog->render(&shown, QPoint(), QRegion(), QWidget::DrawChildren);
    const QPoint outsideTheBox = dialog->contentView()->geometry().topLeft() - QPoint(5, 5);
    EXPECT_FALSE(dialog->autoFillBackground());
    EXPECT_EQ(shown.pixelColor(outsideTheBox).alpha(), 0) << "the dialog paints nothing beside its box";
}

TEST_F(DialogPage, DialogPagesAndMessageAnswersStayInTheDialog) {
    DialogViewController* dialog = openDialog();
    ASSERT_TRUE(dialog);
    arrive({dialogHeader(8, 4), text(QStringLiteral("Second"))});
    EXPECT_EQ(dialog->controls().allTexts.size(), 1);
    EXPECT_EQ(firstText(*dialog), "Second");
    // Counts the widgets as well as the list: texts of the replaced page must not remain in the
    // box.
    EXPECT_EQ(dialog->contentView()->contentView()->findChildren<Text*>().size(), 1);
    EXPECT_EQ(dialog->contentView()->geometry(), DialogViewController::boxFrame(8, 4));

    // With this flag an ordinary header is taken as a message answer and the dialog stays open;
    // without it the same kind of page would close the dialog.
    globe()->hasMessage = true;
    arrive({header(), text(QStringLiteral("Message"))});
    QCoreApplication::processEvents();
    EXPECT_EQ(controller->findChild<DialogViewController*>(), dialog);
    EXPECT_TRUE(JSExecute::getInstence()->dialogBOOL);
    EXPECT_EQ(firstText(*controller), "Main page");
}

} // namespace
