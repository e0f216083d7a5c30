/*
 * Connects two simulated readers, serves a page with one RFID input and a script, and checks that
 * tags reach the input through that script. The fixture gives the readers their commands as
 * console lines and returns once the input has the focus. The test then waits for both readers to
 * be in RFID mode before it presents tags.
 */
#include "PageStreamBuilder.h"
#include "ServedTerminal.h"

#include "controls/Input.h"
#include "core/Globe.h"
#include "devices/AsReaderToolService.h"
#include "devices/DensoSP1ToolService.h"
#include "platform/ReaderConsole.h"
#include "platform/SimulatedAsReaderGun.h"
#include "platform/SimulatedSledLibrary.h"

#include <gtest/gtest.h>

// An RFID input that has the focus when its page opens, whose listener the page's script sets at
// load: the AsReader gun and the SP1 sled read tags for it without the focus moving.

namespace {

constexpr int rfidScanMode = 4;

class RfidPageScript : public ServedTerminal {
protected:
    void SetUp() override {
        // Both services are shared objects, so they are reset before and after each test to keep
        // one from seeing the readers of another.
        sled->reset();
        DensoSP1ToolService::getInstance()->reset();
        // The readers are connected before the page opens, so they are present when its script
        // sets the listener.
        run("asgun connect");
        run("sp1 attach SP1-QUBi");
        XMLEntity header;
        header.bitmap = 2;
        write(QStringLiteral("index"),
              PageStreamBuilder()
                  .header(header)
                  .add(scanPageInput(QStringLiteral("tag"), 2, rfidScanMode, QString()))
                  .add(scriptFile(QStringLiteral("tags.js")))
                  .data());
        // The listener is given by name and itself writes the value into the input, so a changed
        // text proves that the script was called.
        writeScript("tags.js", "function onload() {"
                               "  page.findInputByParam('tag').setOnScanBeforeValidateListener('read');"
                               "}"
                               "function read(input, type, value) { input.value = value; }");
        startTerminal();
        ASSERT_TRUE(waitUntil([this] { return controller->allInputs().size() == 1; }));
        ASSERT_TRUE(waitUntil([this] { return Globe::getInstall()->currentInput.get() == input(); }));
    }
    void TearDown() override {
        DensoSP1ToolService::getInstance()->reset();
        sled->reset();
    }

    // Stops at a command the console does not answer with "ok" and prints that command.
    void run(const char* line) { ASSERT_EQ(console.execute(QString::fromLatin1(line)), "ok") << line; }
    // Gives null as long as the page has no input.
    Input* input() const { return qobject_cast<Input*>(controller->allInputs().value(0)); }

    SimulatedSledLibrary* sled = SimulatedSledLibrary::getInstance();
    ReaderConsole console{readerConsoleFamilies()};
};

TEST_F(RfidPageScript, TheReadersReadTagsForTheFocusedInputOnceTheScriptHasSetItsListener) {
    AsReaderToolService* gun = AsReaderToolService::getInstance();
    EXPECT_TRUE(waitUntil([gun] { return gun->mode == AsReaderToolService::modeRfid; }));
    EXPECT_TRUE(
        waitUntil([] { return DensoSP1ToolService::getInstance()->mode == DensoSP1ToolService::modeRfid; }));

    // The sled's tag is passed on whole, in lower case.
    run("sp1 tag 3034ABCD -350");
    EXPECT_TRUE(waitUntil([this] { return input()->text() == "3034abcd"; })) << input()->text().toStdString();
    // The gun reads tags while its trigger is held, so the inventory has to be running before the
    // tag appears.
    run("asgun trigger down");
    ASSERT_TRUE(waitUntil([] { return SimulatedAsReaderGun::getInstance()->state().inventoryRunning; }));
    // Of the gun's tag the first four digits are dropped: "3000E280" arrives as "e280".
    run("asgun tag 3000E280 -40");
    EXPECT_TRUE(waitUntil([this] { return input()->text() == "e280"; })) << input()->text().toStdString();
    EXPECT_EQ(Globe::getInstall()->currentInput.get(), input());
}

} // namespace
