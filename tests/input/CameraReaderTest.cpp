/*
 * Runs the camera strip of a page without a camera: symbols go straight to the controller's reader
 * callback, and the tests then look at the inputs, the recorded hints, the script calls and the
 * strip's widgets. Each fixture test builds its page with itemAndLot(), may change the entities,
 * and shows the page with arrive(), which already opens the strip when the first input has bar 23.
 * SetUp and TearDown put shared globals into a known state, since these outlive a test. A read can
 * pause the reader, so some tests wait for isStarted() before going on. The last test checks
 * symbology lookup alone, without a page.
 */
#include "InputSideFixture.h"

#include "BarcodePictures.h"
#include "controls/ScrollView.h"
#include "core/NotificationCenter.h"
#include "input/SymbologyRecord.h"
#include "platform/CameraFrameSource.h"
#include "platform/ZbarReaderView.h"

#include <QPushButton>
#include <QTemporaryDir>

// The camera reader strip of a page and what a camera read does to the focused input.

namespace {

// An input's barcode mask has one bit per symbology, and the shift equals the index recorded in
// scanBarcodeType: an EAN-13 read records index 4 and its mask is 1 << 4 = 16; a QR read records
// 13 and its mask is 1 << 13 = 8192.
constexpr int ean13Mask = 1 << 4;
constexpr int qrMask = 1 << 13;

const ZbarSymbol eanSymbol{QStringLiteral("4901234567894"), QStringLiteral("EAN-13")};
const ZbarSymbol qrSymbol{QStringLiteral("LOT-42"), QStringLiteral("QR-Code")};

// Adds a two-input camera page and a way to deliver reads by hand. item and lot share their
// entities with the page built last, so a test changes them between itemAndLot() and arrive().
class CameraReaderTest : public InputSideTest {
protected:
    void SetUp() override {
        InputSideTest::SetUp();
        globe()->isOpenZbarScan = false;
        globe()->isRunCantScan = false;
        globe()->JSSetFocusBool = false;
        globe()->CameraAndKeyboardExist = 0;
        // An empty picture folder: the strip never touches a real camera here.
        CameraFrameSource::usePictureFolder(pictures.path());
        // Written before each test because ThePauseFollowsScanDelayTime leaves a different value
        // in this setting.
        RWFile::getInstance()->writePropertiesToFile(QStringLiteral("Scan_delayTime"), QStringLiteral("1"));
    }
    void TearDown() override {
        // The strip is closed before the picture folder is withdrawn, so no reader is open when
        // the frame source is switched.
        controller->colseCarema();
        InputSideTest::TearDown();
        CameraFrameSource::usePictureFolder(QString());
        // A flag left set would reach into the next test: JSSetFocusBool, for one, makes an edit
        // stop as if a script had just set the focus.
        globe()->isRunCantScan = false;
        globe()->JSSetFocusBool = false;
        globe()->JSInputScanBool = false;
        globe()->isOpenZbarScanFirst = false;
        globe()->isKeyBoardShowed = false;
        globe()->currentInput = QPointer<QWidget>();
        globe()->isUIToastShow = false;
        globe()->isCommit = false;
        // What a page submitted by a read leaves behind.
        globe()->isSendCommenRequest = false;
        globe()->isNeedClearInput = false;
        globe()->isExistScanerInput = false;
        globe()->isExistFunc6Button = false;
    }

    // item (camera, EAN-13 only), lot (QR only) and a submitting button.
    PageArray itemAndLot() {
        // bar 23 is what opens the strip as soon as item takes the focus. The masks are stored as
        // decimal text, "16" for item and "8192" for lot, so each input takes a symbol that the
        // other refuses.
        item = input(QStringLiteral("item"));
        item->bar = 23;
        item->barcode = QString::number(ean13Mask);
        lot = input(QStringLiteral("lot"));
        lot->point_y = 5;
        lot->bar = 3;
        lot->barcode = QString::number(qrMask);
        item->format = lot->format = digitsLettersSymbols;
        return PageArray{header(), item, lot, button(QStringLiteral("OK"), 6, QStringLiteral("next"))};
    }

    // Null while no strip is open, which is how the tests tell a closed strip from an open one.
    QWidget* strip() const { return controller->scanView(); }
    ZbarReaderView* reader() const { return controller->readerView(); }
    // Finds a button by the title it shows at this moment, so the torch button is found as "ON"
    // only until it is tapped. The strip must be open, as strip() is dereferenced unchecked.
    QPushButton* stripButton(const QString& title) const {
        for (QPushButton* b : strip()->findChildren<QPushButton*>())
            if (b->text() == title)
                return b;
        return nullptr;
    }
    // Stands in for the camera by calling the reader callback directly. The call is synchronous,
    // so the input can be checked on the next line, and it works even while the reader is pausing.
    void read(const QList<ZbarSymbol>& symbols) { controller->readerView(reader(), symbols, QImage()); }
    // A refusal notice is recognised by these four values together. The notice of an accepted read
    // has time 2 and is therefore not counted.
    QList<std::shared_ptr<HintEntity>> cantScanNotices() const {
        QList<std::shared_ptr<HintEntity>> found;
        for (const auto& hint : recorder->hints)
            if (hint->time == 4 && hint->delay == 2 && hint->count == 2 && hint->method == 15)
                found.append(hint);
        return found;
    }

    // Lives as long as the fixture object, so the folder still exists when TearDown withdraws it
    // from the frame source.
    QTemporaryDir pictures;
    std::shared_ptr<InputEntity> item;
    std::shared_ptr<InputEntity> lot;
};

TEST_F(CameraReaderTest, TheStripOpensUnderTheHeaderAndCancelClosesIt) {
    controller->addNSNotificationCenter();
    arrive(itemAndLot());
    // arrive() has opened the strip already because item has bar 23. It is closed first to record
    // the content frame that Cancel must restore.
    controller->colseCarema();
    ASSERT_FALSE(strip());
    const QRect closedFrame = controller->contentView()->geometry();

    NotificationCenter::defaultCenter().post(QStringLiteral("OPEN_ZBAR"));
    ASSERT_TRUE(waitUntil([this] { return strip() != nullptr; }));
    EXPECT_TRUE(globe()->isOpenZbarScan);
    EXPECT_TRUE(controller->jsCaremaISShow());
    EXPECT_EQ(strip()->property("tag").toInt(), 212121);
    EXPECT_EQ(strip()->parentWidget(), controller);
    // Integer division gives 166, so the buttons, 44 high, start at 122 and end at the strip's
    // lower edge.
    const int quarter = 667 / 4;
    EXPECT_EQ(strip()->geometry(), QRect(0, globe()->isIOS7 ? 20 : 0, 375, quarter));
    EXPECT_EQ(globe()->zbarHight, float(quarter));
    ASSERT_TRUE(reader());
    EXPECT_EQ(reader()->property("tag").toInt(), 101010);
    EXPECT_EQ(reader()->geometry(), strip()->rect());
    EXPECT_TRUE(reader()->isStarted());
    ASSERT_TRUE(stripButton("Cancel"));
    EXPECT_EQ(stripButton("Cancel")->geometry(), QRect(0, quarter - 44, 60, 44));
    ASSERT_TRUE(stripButton("ON"));
    EXPECT_EQ(stripButton("ON")->geometry(), QRect(375 - 60, quarter - 44, 60, 44));
    const QRect open = controller->contentView()->geometry();
    // QRect::bottom() is the last row inside the rectangle. A strip at 20 with height 166 has
    // bottom 185, so the content must start at 186.
    EXPECT_EQ(open.top(), strip()->geometry().bottom() + 1);
    EXPECT_EQ(open.height(), qRound(float(667 - quarter) - globe()->mFooterViewHeight -
                                    globe()->mHeaderViewHeight - globe()->ios7StartPos));

    // A second opening makes no second strip.
    controller->jsOpenScanCarema();
    // The search covers the whole controller, so a second reader lying under the first would be
    // found too.
    EXPECT_EQ(controller->findChildren<ZbarReaderView*>().size(), 1);

    stripButton("Cancel")->click();
    EXPECT_FALSE(strip());
    EXPECT_FALSE(globe()->isOpenZbarScan);
    EXPECT_TRUE(controller->isCloseCarema);
    EXPECT_FALSE(controller->jsCaremaISShow());
    EXPECT_EQ(controller->contentView()->geometry(), closedFrame);
}

TEST_F(CameraReaderTest, TheTorchButtonTogglesItsTitle) {
    arrive(itemAndLot());
    controller->jsOpenScanCarema();
    // The pointer is kept because a lookup by "ON" would fail after the first tap. Three taps show
    // the toggle working in both directions.
    QPushButton* torch = stripButton("ON");
    ASSERT_TRUE(torch);
    QStringList titles;
    for (int tap = 0; tap < 3; ++tap) {
        torch->click();
        titles << torch->text();
    }
    EXPECT_EQ(titles, (QStringList{"OFF", "ON", "OFF"}));
}

TEST_F(CameraReaderTest, AnInputWithBar23OpensTheStripWhenItTakesTheFocus) {
    arrive(itemAndLot());
    EXPECT_TRUE(globe()->isOpenZbarScan);
    EXPECT_EQ(current(), field(0));

    controller->colseCarema();
    // Cancel sets this flag; it is cleared here so that the tap below starts as on a page whose
    // camera nobody has closed.
    controller->isCloseCarema = false;
    focus(field(1));
    // Tapping the camera input goes to the camera, not the keyboard.
    field(0)->setFocus();
    QCoreApplication::processEvents();
    EXPECT_TRUE(globe()->isOpenZbarScan);
    EXPECT_EQ(current(), field(0));
    // The page's current input and Qt's key focus are separate: item is current and receives reads
    // although it holds no key focus.
    EXPECT_FALSE(field(0)->hasFocus());
}

TEST_F(CameraReaderTest, ReadsFillTheInputsInTurnAndTheLastSubmits) {
    arrive(itemAndLot());
    ASSERT_TRUE(reader());
    // Both symbols arrive in one read, but only item is filled. The QR symbol is not carried over
    // to lot, which is still empty after the next read.
    read({eanSymbol, qrSymbol});
    EXPECT_EQ(field(0)->text(), eanSymbol.data);
    EXPECT_TRUE(field(0)->isScanCode);
    // The first number tells which of the two name lists knows the symbology, the second its index
    // in that list, counted from zero.
    EXPECT_EQ(field(0)->scanBarcodeType, (QStringList{"1", "4"}));
    EXPECT_EQ(current(), field(1));
    ASSERT_FALSE(recorder->hints.isEmpty());
    const auto notice = recorder->hints.first();
    EXPECT_EQ(notice->barcode, eanSymbol.data);
    EXPECT_EQ(notice->hintType, -1);
    EXPECT_EQ(notice->time, 2);

    // The reader rests, then reads again.
    EXPECT_FALSE(reader()->isStarted());
    // reader() is fetched again on every poll and checked for null, so a strip that has closed
    // fails the wait instead of crashing the test.
    ASSERT_TRUE(waitUntil([this] { return reader() && reader()->isStarted(); }));

    // lot takes QR only, so this read is refused with a notice. A refusal does not pause the
    // reader, and the next read can follow without a wait.
    read({eanSymbol});
    EXPECT_EQ(cantScanNotices().size(), 1);
    EXPECT_TRUE(globe()->isRunCantScan);
    EXPECT_TRUE(field(1)->text().isEmpty());
    EXPECT_TRUE(reader()->isStarted());

    read({qrSymbol});
    EXPECT_EQ(field(1)->text(), qrSymbol.data);
    EXPECT_EQ(field(1)->scanBarcodeType, (QStringList{"2", "13"}));
    EXPECT_FALSE(strip());
    EXPECT_FALSE(globe()->isOpenZbarScan);
}

TEST_F(CameraReaderTest, AnInputThatRefusesScansClosesTheStripAndKeepsItsText) {
    PageArray page = itemAndLot();
    item->bar = 1;
    item->barcode = QStringLiteral("");
    arrive(page);
    focus(field(0));
    field(0)->setText(QStringLiteral("typed"));
    // Opened by hand so that the read meets an input whose bar of 1 takes no scans. Unlike a wrong
    // symbology, which leaves the strip open, this refusal closes it.
    controller->jsOpenScanCarema();
    read({eanSymbol});
    EXPECT_FALSE(strip());
    EXPECT_EQ(cantScanNotices().size(), 1);
    EXPECT_EQ(field(0)->text(), QStringLiteral("typed"));
    EXPECT_FALSE(field(0)->isScanCode);
    EXPECT_TRUE(field(0)->scanBarcodeType.isEmpty());
}

TEST_F(CameraReaderTest, ScriptListenersRunInOrderOnlyWithAPageScript) {
    arrive(itemAndLot());
    read({eanSymbol});
    EXPECT_TRUE(scripts.scanCalls.isEmpty());

    scripts.pageScript = true;
    ASSERT_TRUE(waitUntil([this] { return reader()->isStarted(); }));
    read({qrSymbol});
    // onScan gets the data alone, while the calls before and after it also name the input and the
    // symbology.
    EXPECT_EQ(scripts.scanCalls,
              (QStringList{"beforeValidate lot LOT-42 QR-Code", "onScan LOT-42", "scan lot LOT-42 QR-Code"}));
}

TEST_F(CameraReaderTest, AFocusSetByTheScriptStopsTheReadWithoutAPause) {
    arrive(itemAndLot());
    scripts.pageScript = true;
    // The script sets the focus during onScan. By then the text is in item; what is dropped is the
    // move to lot and the pause, and the flag is used up so that it stops one read only.
    scripts.onScanSetsFocus = true;
    read({eanSymbol});
    EXPECT_EQ(field(0)->text(), eanSymbol.data);
    EXPECT_EQ(current(), field(0));
    EXPECT_FALSE(globe()->JSSetFocusBool);
    EXPECT_TRUE(reader()->isStarted());
}

TEST_F(CameraReaderTest, AType25ButtonArmsOneReadPerTap) {
    PageArray page = itemAndLot();
    page.append(button(QStringLiteral("Scan"), 25));
    arrive(page);
    EXPECT_FALSE(controller->isShowScanValue);
    read({eanSymbol});
    EXPECT_TRUE(field(0)->text().isEmpty());
    EXPECT_TRUE(recorder->hints.isEmpty());

    // Set directly in place of a tap on the button. The accepted read clears it again, so a
    // further read would need another tap.
    controller->isShowScanValue = true;
    read({eanSymbol});
    EXPECT_EQ(field(0)->text(), eanSymbol.data);
    EXPECT_FALSE(controller->isShowScanValue);
}

TEST_F(CameraReaderTest, WithoutAFocusedInputNothingIsWrittenButTheNoticeSounds) {
    arrive(itemAndLot());
    globe()->currentInput = QPointer<QWidget>();
    scripts.pageScript = true;
    read({eanSymbol});
    EXPECT_TRUE(field(0)->text().isEmpty());
    EXPECT_EQ(recorder->hints.size(), 1);
    // Only onScan runs, as the other two script calls name an input and there is none. The reader
    // still pauses as after an accepted read.
    EXPECT_EQ(scripts.scanCalls, QStringList{"onScan 4901234567894"});
    EXPECT_FALSE(reader()->isStarted());
}

TEST_F(CameraReaderTest, TheKeyboardFlagFollowsTheFocusedInputsPlace) {
    arrive(itemAndLot());
    globe()->isKeyBoardShowed = false;
    controller->isShowScanValue = false;
    const struct {
        int focused;
        bool keyboardAfter;
    } cases[] = {{0, false}, {1, true}};
    for (const auto& c : cases) {
        // The first read moves the focus on, so each case sets the current input itself. lot
        // refuses the EAN symbol, yet the flag still becomes true: it depends on the input, not on
        // the read being accepted.
        globe()->currentInput = QPointer<QWidget>(field(c.focused));
        read({eanSymbol});
        EXPECT_EQ(globe()->zbarScankeyboardShow, c.keyboardAfter) << c.focused;
    }
}

TEST_F(CameraReaderTest, ALongSymbolMeetsTheInputsLengthRule) {
    PageArray page = itemAndLot();
    item->barcode = QString();
    item->bar = 23;
    item->barcode = QStringLiteral("");
    limitTo(*item, 20);
    arrive(page);
    // 10000 digits against the 20 given to limitTo: the read ends in a toast, the focus stays on
    // item and the strip stays open for another try.
    read({{QString(10000, QLatin1Char('7')), QStringLiteral("CODE-128")}});
    EXPECT_EQ(current(), field(0));
    EXPECT_FALSE(recorder->toasts.isEmpty());
    EXPECT_TRUE(globe()->isOpenZbarScan);
}

TEST_F(CameraReaderTest, ThePauseFollowsScanDelayTime) {
    // Only a lower bound is checked, since a busy machine may take longer. For text that is no
    // number and for a negative number it is enough that the reader starts again.
    const struct {
        QString setting;
        int minimumMs;
    } cases[] = {{"3", 250}, {"abc", 0}, {"-2", 0}};
    for (const auto& c : cases) {
        RWFile::getInstance()->writePropertiesToFile(QStringLiteral("Scan_delayTime"), c.setting);
        arrive(itemAndLot());
        controller->colseCarema();
        controller->jsOpenScanCarema();
        globe()->currentInput = QPointer<QWidget>(field(0));
        QElapsedTimer clock;
        // Started before the read, because the pause begins inside it.
        clock.start();
        read({eanSymbol});
        ASSERT_TRUE(waitUntil([this] { return reader() && reader()->isStarted(); }))
            << c.setting.toStdString();
        EXPECT_GE(clock.elapsed(), c.minimumMs) << c.setting.toStdString();
    }
}

TEST_F(CameraReaderTest, AReadThatClosedTheStripDoesNotBringTheCameraBack) {
    arrive(itemAndLot());
    read({eanSymbol});
    controller->colseCarema();
    // The restart that follows a read is still due when the strip closes; the wait gives it time
    // to come.
    waitAndSeeNothing(300);
    EXPECT_FALSE(strip());
    EXPECT_TRUE(controller->findChildren<ZbarReaderView*>().isEmpty());
}

TEST(SymbologyRecord, NamesAreRecordedByListAndIndex) {
    // The first list wins when both hold a name: CODE-128 is at 2 in the first and 1 in the second
    // and yields {"1", "2"}. Case is ignored, so "QR-Code" finds "QR-CODE". A name in neither list
    // yields an empty entry.
    const QStringList first = {"CODABAR", "EAN-13", "CODE-128", "", "DATABAR"};
    const QStringList second = {"CODABAR", "CODE-128", "QR-CODE", "DATABAR"};
    const struct {
        QString name;
        QStringList entry;
    } cases[] = {
        {"EAN-13", {"1", "1"}},  {"QR-Code", {"2", "2"}}, {"CODE-128", {"1", "2"}},
        {"DataBar", {"1", "4"}}, {"ISBN-10", {}},         {"", {}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(SymbologyRecord::entryOf(c.name, first, second), c.entry) << c.name.toStdString();
}

} // namespace
