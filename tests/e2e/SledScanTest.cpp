/*
 * Runs a simulated scanner against a served page with two inputs, with console commands in place
 * of the hardware. SetUp brings each test to the same point: sled attached, page loaded, barcode
 * reader open for the first input. From there a scan goes into the input, ends its editing, moves
 * the focus and finally shows in the keys of the second request. The library and the service are
 * shared instances, so both are reset before and after each test.
 */
#include "PageStreamBuilder.h"
#include "ServedTerminal.h"

#include "controls/Input.h"
#include "controls/InputControl.h"
#include "core/Globe.h"
#include "devices/DensoSP1ToolService.h"
#include "platform/ReaderConsole.h"
#include "platform/SimulatedSledLibrary.h"

#include <QLabel>
#include <QTest>

#include <gtest/gtest.h>

// The SP1 sled on the real page loop, driven through the reader console: a barcode fills the
// focused input, the sled follows the focus, and the barcode into the last input submits the page
// with the values and their symbologies.

namespace {

// The first input accepts only symbology 16 while the second names none, so the K barcode that
// "item" refuses is accepted by "lot".
QByteArray receivingPage() {
    XMLEntity header;
    header.bitmap = 2;
    SettingEntity codeTypes;
    codeTypes.name = QStringLiteral("GETCODETYPE");
    codeTypes.value = QStringLiteral("2");
    return PageStreamBuilder()
        .header(header)
        .add(codeTypes)
        .add(scanPageInput(QStringLiteral("item"), 2, 2, QStringLiteral("16")))
        .add(scanPageInput(QStringLiteral("lot"), 4, 3, QStringLiteral("")))
        .add(scanPageSendButton())
        .data();
}

class SledScan : public ServedTerminal {
protected:
    void SetUp() override {
        library->reset();
        DensoSP1ToolService::getInstance()->reset();
        // The sled is attached before the terminal starts, so it is already there when the first
        // input takes the focus.
        ASSERT_EQ(console.execute(QStringLiteral("sp1 attach SP1-QUBi")), "ok");
        write(QStringLiteral("index"), receivingPage());
        write(QStringLiteral("received"), textPage(QStringLiteral("Received")));
        startTerminal();
        ASSERT_TRUE(waitUntil([this] { return controller->allInputs().size() == 2; }));
        ASSERT_TRUE(waitUntil([] { return !Globe::getInstall()->isCommit; }));
        // The last thing to become ready: a scan sent earlier would be answered with "barcode
        // reader not open".
        ASSERT_TRUE(waitUntil([this] { return sledState().barcodeOpen; }));
    }
    void TearDown() override {
        // The service is reset first here, while the library still holds the state it was working
        // with.
        DensoSP1ToolService::getInstance()->reset();
        library->reset();
    }

    Input* input(int index) const { return qobject_cast<Input*>(controller->allInputs().value(index)); }
    static QWidget* current() { return Globe::getInstall()->currentInput.get(); }
    // Returns a reference, so a test can hold it and watch the values change. It is valid to call
    // only once a sled is attached.
    const SimulatedSledState& sledState() const { return library->scannerInUse()->state; }

    SimulatedSledLibrary* library = SimulatedSledLibrary::getInstance();
    ReaderConsole console{readerConsoleFamilies()};
};

TEST_F(SledScan, TwoBarcodesFillThePageAndTheLastSubmitsIt) {
    const SimulatedSledState& state = sledState();
    EXPECT_EQ(state.bluetooth.mode, 1);
    EXPECT_EQ(state.barcode.triggerMode, 0);
    EXPECT_EQ(state.rfid.triggerMode, 1);
    ASSERT_EQ(current(), input(0));

    ASSERT_EQ(console.execute(QStringLiteral("sp1 barcode A 4901234567894")), "ok");
    ASSERT_TRUE(waitUntil([this] { return input(0)->text() == "4901234567894"; }));
    ASSERT_TRUE(waitUntil([this] { return current() == input(1); }));
    // Two opens, one for each input; the next scan has to wait for the second.
    ASSERT_TRUE(waitUntil([&] { return state.barcodeOpens == 2 && state.barcodeOpen; }))
        << "the reader closes with the first input's editing and opens for the next";

    ASSERT_EQ(console.execute(QStringLiteral("sp1 barcode K LOT-42")), "ok");
    // The first request fetched the page. The second is sent by the scan alone, with no button or
    // key pressed.
    ASSERT_TRUE(waitUntil([&] { return server.requests().size() == 2; }));
    const QJsonObject keys = server.requests().last()["keys"].toObject();
    EXPECT_EQ(keys["item"].toString(), "4901234567894");
    // The symbology goes out beside the value: 16 for the A barcode, 256 for the K barcode.
    EXPECT_EQ(keys["itemct"].toString(), "16");
    EXPECT_EQ(keys["lot"].toString(), "LOT-42");
    EXPECT_EQ(keys["lotct"].toString(), "256");
    EXPECT_TRUE(waitUntil([&] { return controller->allInputs().isEmpty(); }));
}

// Keys and scans reach the inputs in the order they came: a key typed at once after a barcode goes
// into the input that the barcode's editing end gives the focus to, and the barcode is sent as
// scanned.
TEST_F(SledScan, AKeyTypedAsABarcodeArrivesGoesToTheInputTheFocusMovesOnTo) {
    // Keys are sent to the native window below, so it has to be shown and exposed first.
    QWidget* window = controller->window();
    window->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window));
    ASSERT_EQ(current(), input(0));

    ASSERT_EQ(console.execute(QStringLiteral("sp1 barcode A 4901234567894")), "ok");
    ASSERT_TRUE(waitUntil([this] { return input(0)->text() == "4901234567894"; }));
    // Nothing may run the event loop between this check and the key, or the focus would move on
    // first and the test would miss the moment it is about.
    ASSERT_EQ(current(), input(0)) << "the barcode's editing end ran before the key came";
    // Sent to the window and not to an input, so the application itself must find the receiver.
    QTest::keyClick(window->windowHandle(), '7');
    // The 7 must not be added to the barcode, nor may it be lost: it appears once the focus has
    // moved.
    EXPECT_EQ(input(0)->text(), "4901234567894");
    ASSERT_TRUE(waitUntil([this] { return current() == input(1); }));
    EXPECT_EQ(input(1)->text(), "7");

    QTest::keyClick(window->windowHandle(), Qt::Key_Return);
    ASSERT_TRUE(waitUntil([&] { return server.requests().size() == 2; }));
    const QJsonObject keys = server.requests().last()["keys"].toObject();
    EXPECT_EQ(keys["item"].toString(), "4901234567894");
    EXPECT_EQ(keys["lot"].toString(), "7");
}

TEST_F(SledScan, ASymbologyTheInputRefusesWritesAndSendsNothing) {
    // The console says ok because the sled did read the barcode; the refusal comes later, at the
    // input.
    ASSERT_EQ(console.execute(QStringLiteral("sp1 barcode K LOT-42")), "ok");
    // With no change to wait for, a fixed time has to pass before the checks mean anything.
    waitAndSeeNothing(500);
    EXPECT_TRUE(input(0)->text().isEmpty());
    EXPECT_EQ(current(), input(0));
    EXPECT_EQ(server.requests().size(), 1);
}

TEST_F(SledScan, ALostSledIsToldAndLeftAlone) {
    ASSERT_EQ(console.execute(QStringLiteral("sp1 detach")), "ok");
    DensoSP1ToolService* sled = DensoSP1ToolService::getInstance();
    // The service learns of the loss on its own, so its state is polled before the mode is
    // checked.
    ASSERT_TRUE(waitUntil([sled] { return !sled->scannerConnected; }));
    EXPECT_EQ(sled->mode, DensoSP1ToolService::modeNone);
    EXPECT_TRUE(waitUntil([] {
        const QList<QLabel*> labels = Globe::getInstall()->window.get()->findChildren<QLabel*>();
        return std::any_of(labels.cbegin(), labels.cend(),
                           [](const QLabel* label) { return label->text() == "DensoSP1 Disconnect"; });
    }));
    // The error shows that nothing has opened the reader again after the loss.
    EXPECT_EQ(console.execute(QStringLiteral("sp1 barcode A 4901234567894")),
              "error: barcode reader not open");
}

} // namespace
