/*
 * Runs the terminal with a simulated reader and follows the data both ways: settings from a served
 * page to the reader, and a barcode from the reader into the page's input and on to the server.
 * SetUp stores the reader's choice, links it through the console, writes three pages and starts
 * the terminal, in that order. The pages chain by name, from index to reader to finder, and the
 * tests tell them apart by their counts of buttons and inputs. The second fixture only swaps the
 * start page, so that an input is already there before the reader is.
 */
#include "PageStreamBuilder.h"
#include "ServedTerminal.h"

#include "controls/Button.h"
#include "controls/Input.h"
#include "core/Globe.h"
#include "core/Tools.h"
#include "devices/ExpSmpViewController.h"
#include "devices/UFXXXXBlueToothService.h"
#include "platform/ReaderConsole.h"
#include "platform/SimulatedTecSuite.h"

#include <QLabel>
#include <QPushButton>
#include <QSettings>

#include <gtest/gtest.h>

// A linked UF-3000 reader on the real page loop, driven through the reader console: it reconnects
// at start, a page's RFID settings reach it, its barcode fills the focused input and submits the
// page, and a tag-finding button opens the TEC tag finder.

namespace {

const QString reader = QStringLiteral("UF3000-000123456");
// The first 12 characters of the reader's name, here UF3000-00012. It is built from the constant
// above, so it must stay below it.
const QString serial = reader.left(12);
const QString epc = QStringLiteral("3000E28011606000020A");

SettingEntity setting(const char* name, const char* value) {
    SettingEntity entity;
    entity.name = QLatin1String(name);
    entity.value = QLatin1String(value);
    return entity;
}

QByteArray firstPage() {
    XMLEntity header;
    header.bitmap = 1;
    // The button's address, reader, has to match the file name SetUp writes that page under.
    return PageStreamBuilder()
        .header(header)
        .add(pageButton(QStringLiteral("Receive"), 1, QStringLiteral("reader"), 4))
        .data();
}

QByteArray readerPage() {
    XMLEntity header;
    header.bitmap = 1;
    return PageStreamBuilder()
        .header(header)
        .add(setting("RFID.CONFIG", "27,4,1,2,3"))
        .add(setting("RFID.CHANNEL", "1040"))
        .add(scanPageInput(QStringLiteral("item"), 2, 2, QStringLiteral("16")))
        .add(pageButton(QStringLiteral("Send"), 6, QStringLiteral("finder"), 12))
        .data();
}

QByteArray finderPage() {
    XMLEntity header;
    header.bitmap = 1;
    // The tag code stands where the other buttons carry a page address; the finder is expected to
    // receive it as its epcCode.
    return PageStreamBuilder().header(header).add(pageButton(QStringLiteral("Find"), 37, epc, 4)).data();
}

class TecReader : public ServedTerminal {
protected:
    void SetUp() override {
        // The choice is stored before the terminal starts, since it is read for the reconnection
        // at start.
        QSettings defaults;
        defaults.setValue("BluetoothSwitch", true);
        defaults.setValue("BluetoothType", "UF-3000");
        defaults.setValue("BluetoothName", "");
        defaults.setValue("BluetoothSerialNumber", serial);
        // The console links the simulated reader before the start, so there is one to reconnect
        // to.
        ASSERT_EQ(console.execute(QStringLiteral("tec ble ") + reader), "ok");
        write(QStringLiteral("index"), startPage());
        write(QStringLiteral("reader"), readerPage());
        write(QStringLiteral("finder"), finderPage());
        startTerminal();
        // A start page must hold exactly one button, or this wait never succeeds. Both firstPage
        // and readerPage do.
        ASSERT_TRUE(waitUntil([this] { return controller->allButtons().size() == 1; }));
        ASSERT_TRUE(waitUntil([] { return UFXXXXBlueToothService::getInstance()->OpenType() == "UF-3000"; }));
    }

    virtual QByteArray startPage() const { return firstPage(); }

    static SimulatedTecSuite* library() { return SimulatedTecSuite::getInstance(); }

    static bool toastShows(const QString& text) {
        const QList<QLabel*> labels = Globe::getInstall()->window.get()->findChildren<QLabel*>();
        // The text must equal a label's whole text; a label that merely contains it does not
        // count.
        return std::any_of(labels.cbegin(), labels.cend(),
                           [&](const QLabel* label) { return label->text() == text; });
    }

    // The index must belong to a button on the page shown, so tests wait for the page before they
    // press.
    void press(int index) const { controller->controls().allButtons.value(index)->click(); }

    ReaderConsole console{readerConsoleFamilies()};
};

TEST_F(TecReader, TheLinkedReaderReconnectsReadsABarcodeAndFindsATag) {
    EXPECT_EQ(library()->claimedReader(), reader);
    EXPECT_TRUE(
        waitUntil([] { return toastShows("UF-3000 " + Tools::getLocalizedString("bluetooth_connected")); }));

    press(0);
    ASSERT_TRUE(waitUntil([this] { return controller->allInputs().size() == 1; }));
    // Read only once the page's input is there, so that the page carrying the settings has been
    // taken in.
    const SimulatedTecReaderSettings settings = library()->readerSettings();
    EXPECT_EQ(settings.power, 27);
    EXPECT_EQ(settings.q, 4);
    EXPECT_EQ(settings.session, 2);
    EXPECT_EQ(settings.tagSpeed, 1);
    EXPECT_EQ(settings.millerSubCarrier, 2);
    EXPECT_EQ(settings.frequency, 1);
    EXPECT_GE(settings.saves, 1);

    ASSERT_TRUE(waitUntil([this] { return controller->UF2200Sanning == 2; }))
        << "the input's focus starts the barcode reading";
    ASSERT_EQ(console.execute(QStringLiteral("tec barcode B 4901234567894")), "ok");
    // Three requests: index, reader, and the submit that the barcode set off without a press of
    // Send.
    ASSERT_TRUE(waitUntil([this] { return server.requests().size() == 3; }));
    EXPECT_EQ(server.requests().last()["keys"].toObject()["item"].toString(), "4901234567894");

    // The reader page has one button too, so the missing input is what shows that the finder page
    // has come.
    ASSERT_TRUE(waitUntil(
        [this] { return controller->allButtons().size() == 1 && controller->allInputs().isEmpty(); }));
    press(0);
    auto* finder = qobject_cast<ExpSmpViewController*>(delegate.navi()->topViewController());
    ASSERT_TRUE(finder);
    EXPECT_EQ(finder->epcCode, epc);
    finder->backBtn->click();
    EXPECT_EQ(delegate.navi()->topViewController(), controller);
    EXPECT_EQ(library()->callNames().last(), "search.stop") << "leaving the finder stops its search";
}

// The start page's input takes the focus before the linked reader is claimed, about a second after
// start; the reader reads for that input once claimed, without the focus moving.
class TecReaderAtStart : public TecReader {
protected:
    QByteArray startPage() const override { return readerPage(); }
};

TEST_F(TecReaderAtStart, TheFocusedInputReadsOnceTheReaderIsClaimed) {
    ASSERT_TRUE(waitUntil([this] { return controller->UF2200Sanning == 2; }));
    ASSERT_EQ(console.execute(QStringLiteral("tec barcode B 4901234567894")), "ok");
    // Two requests here, index and the submit, as the reader page is itself the start page.
    ASSERT_TRUE(waitUntil([this] { return server.requests().size() == 2; }));
    EXPECT_EQ(server.requests().last()["keys"].toObject()["item"].toString(), "4901234567894");
}

} // namespace
