/*
 * Runs the reader services against simulated gun and sled libraries and checks what reaches the
 * inputs, the page scripts and the devices. Some tests go the whole way, from the simulator
 * through the service to the controller's readers; others call the readers' callbacks directly to
 * look at the acceptance rules alone. Focus changes and device events take effect through the
 * event loop, so a check follows waitUntil or processEvents. The simulators and services are
 * shared by the whole process, which is why the fixture resets them around each test.
 */
#include "InputSideFixture.h"

#include "controls/RichBox.h"
#include "controls/RichBoxTextView.h"
#include "core/RWFile.h"
#include "core/Tools.h"
#include "devices/AsReaderToolService.h"
#include "devices/RFIDReadWrite.h"
#include "input/AsReaderSledPower.h"
#include "input/PageReaders.h"
#include "platform/ReaderConsole.h"
#include "platform/SimulatedAsReaderGun.h"
#include "platform/SimulatedAsReaderSled.h"

// The AsReader gun and sled on the focused input: the gun's mode by the input, its barcodes through
// the reader scan acceptance and its tags through the same-tag list; the sled's power calls by the
// focused input, attach and states, and its barcodes and tags on the main page.

namespace {

// Two numberings meet here: 16 is what a page writes into an input's barcode setting, while 20 and
// 10 are symbology codes the gun reports with a read. An input set to 16 takes 20, which scripts
// see as EAN-13, and refuses 10.
constexpr int eanOnly = 16;
constexpr quint32 ean13 = 20;
constexpr quint32 code128 = 10;

// Holds the simulators and the steps the tests share: connecting the gun, plugging the sled,
// bringing up a page with three kinds of reader input, and reading back the power calls.
class AsReaderScan : public InputSideTest {
protected:
    void SetUp() override {
        InputSideTest::SetUp();
        gunLibrary->reset();
        sledLibrary->reset();
        ProcessInstance<AsReaderToolService>::restart();
        ProcessInstance<RFIDReadWrite>::restart();
        RWFile::getInstance()->copyFile();
        globe()->JSSetFocusBool = false;
        globe()->isUIToastShow = false;
        // Follows the restarts above, because installation and delegate belong to the service
        // instance that gun() returns now; set earlier, they would stay with the instance just
        // replaced.
        gun()->AsrederInstall();
        gun()->setDelegate(&controller->readers().asReaderGun());
        controller->readers().addAsReaderScan();
    }
    // Undoes the reader side before the base fixture, so the gun service that was given the
    // address of the controller's asReaderGun() is replaced first.
    void TearDown() override {
        gunLibrary->reset();
        sledLibrary->reset();
        ProcessInstance<AsReaderToolService>::restart();
        ProcessInstance<RFIDReadWrite>::restart();
        InputSideTest::TearDown();
    }

    static AsReaderToolService* gun() { return AsReaderToolService::getInstance(); }

    // The record is stored before the gun connects, so that it is in place when the service
    // handles the connection. The service has its reader only some time later, hence the wait; a
    // wait that fails marks the test as failed but returns from this helper only.
    void connectGun(const QString& record = QString()) {
        globe()->UF2200Config = record;
        gunLibrary->connectGun();
        ASSERT_TRUE(waitUntil([] { return gun()->mReader != nullptr; }));
    }

    // Input a reads EAN-13 only, b any symbology, c RFID tags.
    void arriveReaderPage() {
        // The entities are changed between threeInputs() and arrive(), so that the inputs are
        // built with these settings.
        PageArray page = threeInputs();
        a->bar = 2;
        a->barcode = QString::number(eanOnly);
        b->bar = 3;
        b->barcode = QStringLiteral("");
        c->bar = 4;
        arrive(page);
    }

    // Lets the work that a focus change leaves in the event queue run, so that a caller can check
    // the gun's mode or the sled's power calls right away.
    void focusAndSettle(Input* input) {
        focus(input);
        QCoreApplication::processEvents();
    }

    // In the braces at the calls stand the selected reader (0 barcode, 1 RFID), whether barcodes
    // and RFID can be used, and whether the power is on: {0, true, true, false} is a full sled,
    // barcode reader selected, switched off. The state is set before plugging, since the attach
    // handling reads it.
    void plugSled(const SledReaders& readers) {
        sledLibrary->change([&readers](SimulatedSledDeviceState& s) {
            s.selectedDevice = readers.selected;
            s.canUseBarcode = readers.canUseBarcode;
            s.canUseRfid = readers.canUseRfid;
            s.powerOn = readers.powerOn;
        });
        sledLibrary->plug(true);
        ASSERT_TRUE(waitUntil([this] { return controller->readers().asReaderSled().plugged; }));
    }

    // The log grows from the last reset, so tests note its size and compare only what follows. In
    // "setReaderPower 0 1111 1" the first number is off or on and the last one the reader, here
    // RFID off.
    QStringList powerCalls() const { return sledLibrary->calls().filter(QStringLiteral("setReaderPower")); }

    // The reader remembered in the properties file, read anew at each call: "1" once RFID was
    // powered on, "0" after the barcode reader.
    static QString asReaderMode() {
        return RWFile::getInstance()->readSiglePropertiesFromFile(QStringLiteral("ASReaderMode")).toString();
    }

    SimulatedAsReaderGun* gunLibrary = SimulatedAsReaderGun::getInstance();
    SimulatedAsReaderSled* sledLibrary = SimulatedAsReaderSled::getInstance();
};

TEST_F(AsReaderScan, TheGunReadsWhatTheFocusedInputWants) {
    connectGun(QStringLiteral("20,4,1,0"));
    arriveReaderPage();
    focusAndSettle(field(0));
    EXPECT_EQ(gun()->mode, AsReaderToolService::modeBarcode);
    EXPECT_EQ(gunLibrary->state().scanMode, 1);
    EXPECT_TRUE(InputControl::of(field(0))->supportBarcode.contains("EAN-13")) << "the list is refreshed";

    // A planted tag shows whether focusing touches the list: without a listener it must survive,
    // with one it must be gone.
    gun()->rfidArray = QStringList{QStringLiteral("e280")};
    focusAndSettle(field(2));
    EXPECT_EQ(gun()->mode, AsReaderToolService::modeNone) << "an RFID input without a listener keeps it off";
    EXPECT_EQ(gun()->rfidArray, QStringList{QStringLiteral("e280")});

    // The RFID input has the focus already, so the focus goes away and comes back for the listener
    // to be taken into account.
    scripts.beforeValidateListener = true;
    focusAndSettle(field(1));
    focusAndSettle(field(2));
    EXPECT_EQ(gun()->mode, AsReaderToolService::modeRfid);
    EXPECT_EQ(gunLibrary->state().scanMode, 0);
    EXPECT_TRUE(gunLibrary->state().continuousMode);
    EXPECT_EQ(gun()->rfidArray, QStringList()) << "the list is emptied for the RFID input";
}

TEST_F(AsReaderScan, GunBarcodesGoThroughTheAcceptance) {
    connectGun();
    arriveReaderPage();
    const auto badHint = std::make_shared<HintEntity>();
    a->badHintEntity = badHint;
    focusAndSettle(field(0));
    // The callback is called directly, so this read does not depend on the mode the simulated gun
    // is in; only the input's own settings decide.
    controller->readers().asReaderGun().BarcodeDetectBarcode(code128, QString(), QStringLiteral("LOT-42"));
    EXPECT_TRUE(field(0)->text().isEmpty());
    EXPECT_EQ(recorder->hints.size(), 1) << "a symbology the input refuses plays its bad hint";

    controller->readers().asReaderGun().BarcodeDetectBarcode(ean13, QString(),
                                                             QStringLiteral("4901234567894"));
    EXPECT_EQ(field(0)->text(), "4901234567894");
    EXPECT_EQ(scripts.scans.last(), qMakePair(QStringLiteral("4901234567894"), QStringLiteral("EAN-13")));
    // The move to the next input comes after the text is written, so it is waited for.
    EXPECT_TRUE(waitUntil([this] { return current() == field(1); }));
}

// A gun that connects after the input took the focus is given that input's mode at once: the
// trigger read goes into the input, or reaches its listener; with no input edited it stays off.
TEST_F(AsReaderScan, AGunThatConnectsWhileAnInputIsEditedReadsForIt) {
    ReaderConsole console{{asReaderGunConsoleFamily()}};
    // Runs one console command, then lets the gun library and the event queue finish what it set
    // off, so that each command starts from a settled state. The answer is taken before that.
    const auto run = [&](const char* line) {
        const QString answer = console.execute(QString::fromLatin1(line));
        gunLibrary->drain();
        QCoreApplication::processEvents();
        return answer;
    };
    const struct {
        const char* what;
        std::optional<int> edited;
        bool listener;
        const char* read;
        const char* answer;
        std::function<bool()> taken;
    } cases[] = {
        {"a barcode input", 1, false, "asgun barcode 10 GUN-1", "ok",
         [this] { return field(1)->text() == "GUN-1" && current() == field(2); }},
        {"an RFID input with a listener", 2, true, "asgun tag 3000E2801160 -50", "ok",
         [this] {
             // The sent 3000E2801160 arrives without its leading 3000 and in lower case, and the
             // script gets it once.
             return scripts.beforeValidate == QList<QPair<QString, QString>>{{"e2801160", ""}};
         }},
        {"no input", std::nullopt, false, "asgun barcode 10 GUN-2", "error: the gun is not decoding",
         [] { return true; }},
    };
    arriveReaderPage();
    // All cases share one page. Each sets listener and focus first and connects afterwards, and
    // the disconnect at the end makes the next case begin without a gun again.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        scripts.beforeValidateListener = c.listener;
        if (c.edited)
            focusAndSettle(field(*c.edited));
        else if (QWidget* focused = QApplication::focusWidget())
            focused->clearFocus();
        // Each command must succeed before the read is tried, otherwise the read's answer would
        // say nothing about the input's mode.
        ASSERT_EQ(run("asgun connect"), "ok");
        ASSERT_EQ(run("asgun trigger down"), "ok");
        EXPECT_EQ(run(c.read), c.answer);
        EXPECT_TRUE(waitUntil(c.taken));
        ASSERT_EQ(run("asgun disconnect"), "ok");
    }
}

TEST_F(AsReaderScan, AMultiLineInputLeavesTheGunOff) {
    connectGun(QStringLiteral("20,4,1,0"));
    PageArray page = threeInputs();
    // A height above one line makes the page build a RichBox instead of a one-line field.
    a->height = 3;
    a->bar = 2;
    b->bar = 2;
    arrive(page);
    auto* box = qobject_cast<RichBox*>(controller->allInputs().value(0));
    ASSERT_TRUE(box);
    // The keyboard focus belongs to the text view inside the box, while current() still names the
    // box itself.
    box->textView->setFocus();
    ASSERT_TRUE(waitUntil([box] { return box->textView->hasFocus(); }));
    QCoreApplication::processEvents();
    EXPECT_EQ(current(), box);
    EXPECT_EQ(gun()->mode, AsReaderToolService::modeNone);

    focusAndSettle(field(1));
    EXPECT_EQ(gun()->mode, AsReaderToolService::modeBarcode) << "a one-line input starts the gun";
}

TEST_F(AsReaderScan, AGunBarcodeForAMultiLineInputPlaysTheCannotScanNotice) {
    connectGun();
    PageArray page = threeInputs();
    a->height = 3;
    // The same settings as the input that takes any symbology in arriveReaderPage(), so the
    // refusal below comes from the box having several lines and not from the code read.
    a->bar = 3;
    a->barcode = QStringLiteral("");
    arrive(page);
    auto* box = qobject_cast<RichBox*>(controller->allInputs().value(0));
    ASSERT_TRUE(box);
    // Made current without a focus change, and the read is handed over directly, because focusing
    // such an input leaves the gun off.
    globe()->currentInput = QPointer<QWidget>(box);
    controller->readers().asReaderGun().BarcodeDetectBarcode(ean13, QString(),
                                                             QStringLiteral("4901234567894"));
    EXPECT_TRUE(box->text().isEmpty());
    QCoreApplication::processEvents();
    ASSERT_EQ(recorder->hints.size(), 1);
    const HintEntity& notice = *recorder->hints.first();
    EXPECT_EQ(std::make_tuple(notice.method, notice.time, notice.delay, notice.count),
              std::make_tuple(15, 4, 2, 2));
}

// Tags are compared within one stay on the RFID input: three equal reads give one script call, and
// after leaving and returning the same tag counts as new, making two. The input stays empty
// because the listener gets the tag.
TEST_F(AsReaderScan, WithTheFilterOnATagReachesTheScriptOnceUntilTheRfidInputIsFocusedAgain) {
    connectGun(QStringLiteral("20,4,1,0"));
    arriveReaderPage();
    scripts.beforeValidateListener = true;
    focusAndSettle(field(2));
    for (int read = 0; read < 3; ++read)
        controller->readers().asReaderGun().RfidreadTag(QStringLiteral("E2801160"), -50, 0, 0);
    EXPECT_EQ(scripts.beforeValidate, (QList<QPair<QString, QString>>{{"e2801160", ""}}));

    focusAndSettle(field(1));
    focusAndSettle(field(2));
    controller->readers().asReaderGun().RfidreadTag(QStringLiteral("E2801160"), -50, 0, 0);
    EXPECT_EQ(scripts.beforeValidate.size(), 2);
    EXPECT_TRUE(field(2)->text().isEmpty());
}

// Checks the decisions alone, without devices or a page. A SledPowerCall holds on or off and the
// reader, and an empty optional means that nothing is sent. Scan modes 1 to 3 want barcodes and 4
// wants RFID. switchTo(4, barcodeSelected) gives {false, 0}: the unwanted reader is switched off
// first, and the wanted one comes on only when the sled reports its state. A remembered "1" falls
// back to barcodes on a sled without RFID, but "0" without barcodes gives no call.
TEST_F(AsReaderScan, ThePowerPolicyPicksTheCallsByScanModeAndSled) {
    const SledReaders barcodeSelected{0, true, true, true};
    const SledReaders rfidSelected{1, true, true, true};
    const SledReaders noRfid{0, true, false, true};
    const SledReaders rfidOnly{1, false, true, true};
    const std::optional<SledPowerCall> none;
    const struct {
        const char* what;
        std::optional<SledPowerCall> got;
        std::optional<SledPowerCall> expected;
    } cases[] = {
        {"switch to RFID, barcode selected", AsReaderSledPower::switchTo(4, barcodeSelected),
         SledPowerCall{false, 0}},
        {"switch to RFID, RFID selected", AsReaderSledPower::switchTo(4, rfidSelected), none},
        {"switch to barcodes, RFID selected", AsReaderSledPower::switchTo(2, rfidSelected),
         SledPowerCall{false, 1}},
        {"switch to barcodes, barcode selected", AsReaderSledPower::switchTo(3, barcodeSelected), none},
        {"switch on a sled without RFID", AsReaderSledPower::switchTo(4, noRfid), none},
        {"state 255 for barcodes, RFID only", AsReaderSledPower::afterStateLost(2, rfidOnly), none},
        {"state 255 for barcodes without RFID", AsReaderSledPower::afterStateLost(1, {1, true, false, true}),
         SledPowerCall{false, 1}},
        {"remembered 1", AsReaderSledPower::rememberedReader("1", barcodeSelected), SledPowerCall{true, 1}},
        {"remembered nothing", AsReaderSledPower::rememberedReader("", rfidSelected), SledPowerCall{true, 0}},
        {"remembered 1 without RFID", AsReaderSledPower::rememberedReader("1", noRfid),
         SledPowerCall{true, 0}},
        {"remembered 0 without barcodes", AsReaderSledPower::rememberedReader("0", rfidOnly), none},
        {"remembered something else", AsReaderSledPower::rememberedReader("2", rfidSelected), none},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.got, c.expected) << c.what;
}

TEST_F(AsReaderScan, TheSledPowersTheReaderOfTheFocusedInput) {
    // Stored before the RFID reader is powered on, which applies them: of "24,5,1,2" the checks
    // below find 24 as output power, 5 as q and 2 as session, and the channel is 3.
    RWFile::getInstance()->writePropertiesToFile(QStringLiteral("RfidConfig"), QStringLiteral("24,5,1,2"));
    RWFile::getInstance()->writePropertiesToFile(QStringLiteral("RfidChennel"), QStringLiteral("3"));
    arriveReaderPage();
    plugSled({0, true, true, true});
    const qsizetype before = powerCalls().size();
    focusAndSettle(field(0));
    EXPECT_EQ(powerCalls().size(), before) << "the barcode reader is selected already";

    // Switching takes two steps: focusing only powers the barcode reader off, and the state 0 that
    // the sled then reports makes the controller power RFID on and remember it.
    focusAndSettle(field(2));
    EXPECT_EQ(powerCalls().mid(before), QStringList{"setReaderPower 0 1111 0"});
    ASSERT_FALSE(sledLibrary->sendState(0));
    ASSERT_TRUE(waitUntil([this] { return sledLibrary->state().selectedDevice == 1; }));
    EXPECT_EQ(powerCalls().last(), "setReaderPower 1 1111 1");
    EXPECT_EQ(asReaderMode(), "1");
    const SimulatedSledDeviceState state = sledLibrary->state();
    EXPECT_EQ(state.outputPowerLevel, 24);
    EXPECT_EQ(state.q, 5);
    EXPECT_EQ(state.session, 2);
    EXPECT_EQ(state.channel, 3);

    // The way back starts the same, but state 255 takes the place of 0: the off call is repeated,
    // so two calls are counted, and no reader is switched on.
    const qsizetype onRfid = powerCalls().size();
    focusAndSettle(field(1));
    EXPECT_EQ(powerCalls().mid(onRfid), QStringList{"setReaderPower 0 1111 1"});
    ASSERT_FALSE(sledLibrary->sendState(255));
    ASSERT_TRUE(waitUntil([&] { return powerCalls().size() == onRfid + 2; }));
    EXPECT_EQ(powerCalls().last(), "setReaderPower 0 1111 1") << "state 255 powers the unwanted reader off";
}

// Unlike the gun, the sled follows a multi-line input as it follows a one-line one.
TEST_F(AsReaderScan, AMultiLineRfidInputSwitchesTheSledToItsReader) {
    PageArray page = threeInputs();
    a->height = 3;
    a->bar = 4;
    arrive(page);
    auto* box = qobject_cast<RichBox*>(controller->allInputs().value(0));
    ASSERT_TRUE(box);
    plugSled({0, true, true, true});
    // The box took the focus with the page; the focus goes to a one-line input and comes back.
    focusAndSettle(field(1));
    // Counted after the one-line input has settled, so that only the calls caused by returning to
    // the box are compared.
    const qsizetype before = powerCalls().size();
    box->textView->setFocus();
    ASSERT_TRUE(waitUntil([box] { return box->textView->hasFocus(); }));
    ASSERT_TRUE(waitUntil([&] { return powerCalls().size() > before; }));
    EXPECT_EQ(current(), box);
    EXPECT_EQ(powerCalls().mid(before), QStringList{"setReaderPower 0 1111 0"})
        << "the barcode reader goes off for the tag reader";
}

TEST_F(AsReaderScan, AnAttachedSledPowersTheRememberedOrTheFocusedReader) {
    // No page has arrived yet, so no input has a say and the remembered reader 1 is powered on.
    RWFile::getInstance()->writePropertiesToFile(QStringLiteral("ASReaderMode"), QStringLiteral("1"));
    plugSled({0, true, true, false});
    EXPECT_EQ(powerCalls(), QStringList{"setReaderPower 1 1111 1"});

    sledLibrary->plug(false);
    ASSERT_TRUE(waitUntil([this] { return !controller->readers().asReaderSled().plugged; }));
    // With the sled unplugged, focusing sends no power call; the second call in the log belongs to
    // the next attach, where the focused barcode input wins over the remembered RFID reader.
    arriveReaderPage();
    focusAndSettle(field(1));
    sledLibrary->change([](SimulatedSledDeviceState& s) { s.powerOn = false; });
    plugSled({1, true, true, false});
    ASSERT_TRUE(waitUntil([this] { return powerCalls().size() == 2; }));
    // Gives a surplus third call the chance to appear before the list is compared.
    QCoreApplication::processEvents();
    EXPECT_EQ(powerCalls().mid(1), QStringList{"setReaderPower 1 1111 0"})
        << "the barcode reader, which the switch for the barcode input then leaves on";
    EXPECT_EQ(asReaderMode(), "0");
}

TEST_F(AsReaderScan, SledBarcodesReachTheFocusedInputWhateverItsScanMode) {
    arriveReaderPage();
    // No editing end, which would hold the next barcode back, nor a focus move.
    globe()->JSSetFocusBool = true;
    // The RFID input comes first, then the one limited to EAN-13: both take the sled's text, which
    // reaches the scripts as plain "barcode" without a symbology.
    for (int index : {2, 0}) {
        SCOPED_TRACE(index);
        // Setting the current input directly leaves out the focus handling and its power calls.
        globe()->currentInput = QPointer<QWidget>(field(index));
        controller->readers().asReaderSled().scanDataReceived(
            *Tools::encodeText(QStringLiteral("ロット42"), 932), 0);
        EXPECT_EQ(field(index)->text(), QStringLiteral("ロット42"));
        EXPECT_EQ(scripts.scans.last(), qMakePair(QStringLiteral("ロット42"), QStringLiteral("barcode")));
    }
    // 0x82 opens a two-byte Shift JIS character whose second byte is missing, so decoding fails
    // and field 0, the last one of the loop, keeps its text.
    controller->readers().asReaderSled().scanDataReceived(QByteArray::fromHex("82"), 0);
    EXPECT_EQ(field(0)->text(), QStringLiteral("ロット42")) << "a cut Shift JIS text is not written";
}

TEST_F(AsReaderScan, SledTagsLoseTheirProtocolControlWordOnTheWayToTheTagRule) {
    arriveReaderPage();
    scripts.beforeValidateListener = true;
    globe()->currentInput = QPointer<QWidget>(field(2));
    // Kind 1 marks tags. 3000E280 loses its first two bytes and becomes "e280"; 3000 alone and an
    // empty read both arrive as empty tags, and each still reaches the script.
    for (const QByteArray& bytes :
         {QByteArray::fromHex("3000E280"), QByteArray::fromHex("3000"), QByteArray()})
        controller->readers().asReaderSled().scanDataReceived(bytes, 1);
    // The same bytes under kind 2 must add nothing: the wait ends at three calls, and the events
    // run after it would bring up a fourth.
    controller->readers().asReaderSled().scanDataReceived(QByteArray::fromHex("3000E280"), 2);
    ASSERT_TRUE(waitUntil([this] { return scripts.beforeValidate.size() == 3; }));
    QCoreApplication::processEvents();
    EXPECT_EQ(scripts.beforeValidate, (QList<QPair<QString, QString>>{{"e280", ""}, {"", ""}, {"", ""}}));
}

} // namespace
