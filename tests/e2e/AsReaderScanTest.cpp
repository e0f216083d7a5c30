/*
 * Runs the terminal against a local page server and feeds it reader events as console lines,
 * checking what the server finally receives. Each test serves a page with one scannable input,
 * waits until that input has the focus, sends the scan and then reads the submitted value from the
 * last request. Device reactions are asynchronous, so steps are separated by waits on simulator or
 * controller state.
 */
#include "PageStreamBuilder.h"
#include "ServedTerminal.h"

#include "controls/Input.h"
#include "core/Globe.h"
#include "core/PlistCodec.h"
#include "devices/AsReaderToolService.h"
#include "input/PageReaders.h"
#include "platform/ReaderConsole.h"
#include "platform/SimulatedAsReaderGun.h"
#include "platform/SimulatedAsReaderSled.h"

#include <gtest/gtest.h>

// The AsReader gun and sled on the real page loop, driven through the reader console: the focused
// EAN-13 input puts the gun into barcode mode and a trigger pull fills it and submits the page; the
// plugged sled powers the barcode reader for the focused input and its Shift JIS barcode submits
// the page.

namespace {

constexpr int eanThirteenMask = 16;
constexpr int printableJapanese = 3;

QByteArray oneInputPage(int bar, const QString& barcode) {
    XMLEntity header;
    header.bitmap = 2;
    InputEntity item = scanPageInput(QStringLiteral("item"), 2, bar, barcode);
    item.format = printableJapanese;
    return PageStreamBuilder().header(header).add(item).add(scanPageSendButton()).data();
}

class AsReaderScanE2e : public ServedTerminal {
protected:
    void startOn(const QByteArray& page) {
        write(QStringLiteral("index"), page);
        write(QStringLiteral("received"), textPage(QStringLiteral("Received")));
        startTerminal();
        // Three conditions must hold before a scan makes sense: the input exists, no commit is
        // running, and the input is the current one. A barcode sent earlier would have no input to
        // land in.
        ASSERT_TRUE(waitUntil([this] { return controller->allInputs().size() == 1; }));
        ASSERT_TRUE(waitUntil([] { return !Globe::getInstall()->isCommit; }));
        ASSERT_TRUE(waitUntil([this] { return Globe::getInstall()->currentInput.get() == input(); }));
    }

    void run(const char* line) { ASSERT_EQ(console.execute(QString::fromLatin1(line)), "ok") << line; }

    // Null when the page has no inputs or the first one is not an Input.
    Input* input() const { return qobject_cast<Input*>(controller->allInputs().value(0)); }

    QString submittedItem() const { return server.requests().last()["keys"].toObject()["item"].toString(); }

    // Reads the file afresh at each call. A file that cannot be opened or decoded and a missing
    // key all give an invalid QVariant.
    static QVariant storedConfig(const QString& key) {
        QFile file(DataRoot::documentsFolder(QStringLiteral("config.plist")));
        if (!file.open(QIODevice::ReadOnly))
            return {};
        return PlistCodec::readDictionary(file.readAll()).value_or(QVariantMap()).value(key);
    }

    ReaderConsole console{readerConsoleFamilies()};
};

TEST_F(AsReaderScanE2e, ATriggerPullWithTheGunFillsTheInputAndSubmits) {
    // The gun is connected before the page loads, whereas the sled test plugs its reader in with
    // the input already focused.
    run("asgun connect");
    startOn(oneInputPage(2, QString::number(eanThirteenMask)));
    SimulatedAsReaderGun* gun = SimulatedAsReaderGun::getInstance();
    ASSERT_TRUE(waitUntil([gun] { return gun->state().scanMode == 1; }));
    EXPECT_EQ(AsReaderToolService::getInstance()->mode, AsReaderToolService::modeBarcode);
    EXPECT_TRUE(gun->state().barcodeMode);

    run("asgun trigger down");
    // Decoding has to be seen running before the barcode is sent; releasing the trigger then ends
    // it.
    ASSERT_TRUE(waitUntil([gun] { return gun->state().decoding; }));
    run("asgun barcode 20 4901234567894");
    run("asgun trigger up");
    // Request one fetched the page, so the second is the submission.
    ASSERT_TRUE(waitUntil([this] { return server.requests().size() == 2; }));
    EXPECT_EQ(submittedItem(), "4901234567894");
    EXPECT_FALSE(gun->state().decoding);
}

TEST_F(AsReaderScanE2e, APluggedSledPowersTheBarcodeReaderAndItsBarcodeSubmits) {
    startOn(oneInputPage(2, QString()));
    SimulatedAsReaderSled* sled = SimulatedAsReaderSled::getInstance();
    run("assled plug");
    ASSERT_TRUE(waitUntil([this] { return controller->readers().asReaderSled().plugged; }));
    // The wait below counts calls over the whole run: the same power call must have been made
    // twice once the plug and this state have been handled.
    run("assled state 0");
    ASSERT_TRUE(
        waitUntil([sled] { return sled->calls().count(QStringLiteral("setReaderPower 1 1111 0")) == 2; }));
    EXPECT_TRUE(sled->state().powerOn);
    EXPECT_EQ(storedConfig(QStringLiteral("ASReaderMode")), "0");

    // "ロット42" in Shift JIS.
    run("assled barcode-bytes 838D83628367"
        "3432");
    ASSERT_TRUE(waitUntil([this] { return server.requests().size() == 2; }));
    // Eight bytes become five characters: three two-byte kana and the digits 34 32. Equality here
    // shows that the text was decoded before it was submitted.
    EXPECT_EQ(submittedItem(), QStringLiteral("ロット42"));
}

} // namespace
