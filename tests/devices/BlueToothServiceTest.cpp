/*
 * Checks the path from a BLE packet to a text and the life of a scanner link. BlePacketAssembler
 * is tested alone with packet lists; the service is tested over a simulated radio that brings
 * peripherals into range, sends values and cuts the link. Results show in the lists and texts told
 * to the delegates, in QSettings and in the universalScanner flag of Globe. The usual order is to
 * list the peripherals, connect by index in that list and then act on the radio, waiting for each
 * step to take effect.
 */
#include "EventWait.h"

#include "core/Globe.h"
#include "core/Tools.h"
#include "devices/BlueToothService.h"
#include "platform/SimulatedBleCentral.h"

#include <QSettings>

#include <gtest/gtest.h>

// The generic BLE scanner service over the simulated central: packets joined into texts, the
// list of named peripherals with their states, connecting and losing a scanner, the saved link.

namespace {

// Puts raw bytes, normally the packet number and the packet count, in front of a text. The text is
// a C string and ends at its first zero byte.
QByteArray bytes(std::initializer_list<int> values, const char* text = "") {
    QByteArray packet;
    for (int value : values)
        packet.append(char(value));
    return packet + QByteArray(text);
}

struct PacketCase {
    const char* name;
    QList<QByteArray> packets;
    QStringList texts;
};

TEST(BlePacketAssembler, JoinsPacketsUntilNumberEqualsCount) {
    // The first byte is the packet's number and the second the count; a text ends when they are
    // equal. 31 33 AB, 32 33 C and 33 33 D give ABCD. Equal bytes over 0x7F do not end it: 81 81 A
    // waits, and 31 31 B completes AB.
    const QList<PacketCase> cases = {
        {"three packets",
         {bytes({0x31, 0x33}, "AB"), bytes({0x32, 0x33}, "C"), bytes({0x33, 0x33}, "D")},
         {"ABCD"}},
        {"one packet", {bytes({0x31, 0x31}, "X1")}, {"X1"}},
        {"zero bytes end", {bytes({0x00, 0x00}, "Z")}, {"Z"}},
        {"bytes over 0x7F never end", {bytes({0x81, 0x81}, "A"), bytes({0x31, 0x31}, "B")}, {"AB"}},
        {"a two-byte value adds nothing but ends", {bytes({0x31, 0x32}, "Q"), bytes({0x32, 0x32})}, {"Q"}},
        {"under two bytes is ignored", {bytes({0x31}), bytes({0x31, 0x31}, "K")}, {"K"}},
        {"invalid UTF-8 adds nothing", {bytes({0x31, 0x32}, "\xC3\x28"), bytes({0x32, 0x32}, "ok")}, {"ok"}},
        {"UTF-8 kept", {bytes({0x31, 0x31}, "\xE6\x97\xA5")}, {QString::fromUtf8("\xE6\x97\xA5")}},
        {"texts one after another", {bytes({0x31, 0x31}, "A"), bytes({0x31, 0x31}, "B")}, {"A", "B"}},
    };
    for (const PacketCase& c : cases) {
        // A fresh assembler for each case, as unfinished text stays in it between packets.
        BlePacketAssembler assembler;
        QStringList texts;
        for (const QByteArray& packet : c.packets)
            if (const std::optional<QString> text = assembler.feed(packet))
                texts << *text;
        EXPECT_EQ(texts, c.texts) << c.name;
    }
}

TEST(BlePacketAssembler, DropsATextThatGrowsPastTheLimitWithoutItsEnd) {
    BlePacketAssembler assembler;
    // 31 never equals 7F, so five pieces bring 5000 bytes without an end. Nothing of them may
    // stand in front of the next text.
    const QByteArray piece = bytes({0x31, 0x7F}, QByteArray(1000, 'x').constData());
    for (int i = 0; i < 5; ++i)
        EXPECT_FALSE(assembler.feed(piece));
    EXPECT_EQ(assembler.feed(bytes({0x31, 0x31}, "end")), QStringLiteral("end")) << "assembly started afresh";
}

// Records what the service tells its delegates.
class Delegates : public QObject, public BlueToothDataDelegate, public BlueToothDeciveNameDelegate {
public:
    void showBlueToothData(const QString& text) override { texts << text; }
    void reloadBlueToothDeviceNameAndState(const QList<BlePeripheralEntry>& list) override { lists << list; }

    // The last reported list as name=state, or nothing before the first report. In the tests below
    // 0 is a listed entry, 1 a connection under way, 2 a connected scanner and 3 a link that was
    // lost or dropped as unusable.
    QStringList states() const {
        QStringList s;
        for (const BlePeripheralEntry& entry : lists.value(lists.size() - 1))
            s << entry.peripheral.name + QLatin1Char('=') + entry.state;
        return s;
    }

    QStringList texts;
    QList<QList<BlePeripheralEntry>> lists;
};

class BlueToothServiceTest : public ::testing::Test {
protected:
    void SetUp() override {
        service->setBlueToothDataDelegate(&delegates);
        service->setBlueToothNameDelegate(&delegates);
    }

    void inRange(const QString& id, const QString& name, bool scanner = true) {
        radio->addPeripheral({id, name, scanner});
    }
    void installAndSee(int count) {
        service->blueToothInstall();
        ASSERT_TRUE(waitUntil([&] { return service->peripheralArray().size() == count; }));
    }
    // Waits for the subscription and not merely for the link, since the scanner's values arrive as
    // notifications.
    void connectAt(int index) {
        service->connectBlueTooth(index);
        ASSERT_TRUE(waitUntil([&] { return central()->isNotifying(); }));
    }
    SimulatedBleCentral* central() const { return radio->central(); }
    static QString saved(const char* key) { return QSettings().value(QLatin1String(key)).toString(); }

    BlueToothService* service = BlueToothService::getInstance();
    SimulatedBleRadio* radio = SimulatedBleRadio::getInstance();
    Delegates delegates;
};

TEST_F(BlueToothServiceTest, ListsNamedPeripheralsOnceEach) {
    inRange("AA:00:00:00:00:01", "");
    inRange("AA:00:00:00:00:02", "Scanner");
    installAndSee(1);
    inRange("AA:00:00:00:00:02", "Scanner");
    // The nameless peripheral is listed once it is seen with a name, behind the one listed before
    // it.
    inRange("AA:00:00:00:00:01", "Late name");
    ASSERT_TRUE(waitUntil([&] { return service->peripheralArray().size() == 2; }));
    // Leaves time for a wrong second entry to turn up.
    waitAndSeeNothing(50);
    EXPECT_EQ(delegates.states(), QStringList({"Scanner=0", "Late name=0"}));
}

TEST_F(BlueToothServiceTest, ConnectingStoresTheLinkAndTextsReachTheDataDelegate) {
    inRange("AA:00:00:00:00:01", "Scanner");
    installAndSee(1);
    // connectAt() would wait past state 1, which is reported before this call returns, so the
    // connection is started directly.
    service->connectBlueTooth(0);
    EXPECT_EQ(delegates.states(), QStringList({"Scanner=1"}));
    ASSERT_TRUE(waitUntil([&] { return central()->isNotifying(); }));
    EXPECT_EQ(delegates.states(), QStringList({"Scanner=2"}));
    EXPECT_FALSE(central()->isScanning());
    EXPECT_TRUE(Globe::getInstall()->universalScanner);
    EXPECT_TRUE(QSettings().value("BluetoothSwitch").toBool());
    EXPECT_EQ(saved("BluetoothType"), Tools::getLocalizedString("UF2200_bluetooth_universal_scanner"));
    EXPECT_EQ(saved("BluetoothName"), "Scanner");
    EXPECT_EQ(saved("BluetoothSerialNumber"), "AA:00:00:00:00:01");

    // Packets 1 of 2 and 2 of 2 make one text, 4901234.
    ASSERT_FALSE(radio->notify(bytes({0x31, 0x32}, "49012")));
    ASSERT_FALSE(radio->notify(bytes({0x32, 0x32}, "34")));
    ASSERT_TRUE(waitUntil([&] { return !delegates.texts.isEmpty(); }));
    EXPECT_EQ(delegates.texts, QStringList({"4901234"}));
}

TEST_F(BlueToothServiceTest, ALostLinkMarksTheEntryAndKeepsTheSavedScanner) {
    inRange("AA:00:00:00:00:01", "Scanner");
    inRange("AA:00:00:00:00:02", "Other");
    installAndSee(2);
    connectAt(0);
    // Packet 1 of 2 leaves a text unfinished when the link drops. If it were kept, the next text
    // would come out as partnew.
    ASSERT_FALSE(radio->notify(bytes({0x31, 0x32}, "part")));
    ASSERT_FALSE(radio->dropLink());
    ASSERT_TRUE(waitUntil([&] { return !service->bluetoothPeripheral(); }));
    EXPECT_EQ(delegates.states(), QStringList({"Scanner=3", "Other=0"}));
    EXPECT_FALSE(Globe::getInstall()->universalScanner);
    EXPECT_EQ(saved("BluetoothSerialNumber"), "AA:00:00:00:00:01");

    // The lost entry stays in the list, so the same index connects it again.
    connectAt(0);
    ASSERT_FALSE(radio->notify(bytes({0x31, 0x31}, "new")));
    ASSERT_TRUE(waitUntil([&] { return !delegates.texts.isEmpty(); }));
    EXPECT_EQ(delegates.texts, QStringList({"new"})) << "a text cut by the loss is not carried over";
}

TEST_F(BlueToothServiceTest, TappingAnotherPeripheralDisconnectsTheConnectedOneFirst) {
    inRange("AA:00:00:00:00:01", "First");
    inRange("AA:00:00:00:00:02", "Second");
    installAndSee(2);
    connectAt(0);
    service->connectBlueTooth(1);
    // A link given up for another returns to 0 and not to 3, and both changes are reported before
    // the call returns.
    EXPECT_EQ(delegates.states(), QStringList({"First=0", "Second=1"}));
    ASSERT_TRUE(waitUntil([&] { return service->bluetoothPeripheral() == "AA:00:00:00:00:02"; }));
    EXPECT_EQ(delegates.states(), QStringList({"First=0", "Second=2"}));
    EXPECT_EQ(saved("BluetoothName"), "Second");
}

TEST_F(BlueToothServiceTest, APeripheralWithoutTheScannerServiceIsDisconnectedAtOnce) {
    inRange("AA:00:00:00:00:03", "Headset", false);
    installAndSee(1);
    service->connectBlueTooth(0);
    // The link has to be made before the missing service can be noticed, so the refusal shows only
    // after a wait.
    ASSERT_TRUE(waitUntil([&] { return delegates.states() == QStringList({"Headset=3"}); }));
    EXPECT_FALSE(service->bluetoothPeripheral());
    EXPECT_FALSE(central()->connected());
    EXPECT_FALSE(Globe::getInstall()->universalScanner);
}

TEST_F(BlueToothServiceTest, BadIndexesAndShortValuesChangeNothing) {
    inRange("AA:00:00:00:00:01", "Scanner");
    installAndSee(1);
    const qsizetype reports = delegates.lists.size();
    // The list holds one entry, so index 1 is the first one past its end.
    for (int index : {-1, 1, 99})
        service->connectBlueTooth(index);
    EXPECT_EQ(delegates.lists.size(), reports);
    EXPECT_FALSE(central()->connected());
    connectAt(0);
    // A value under two bytes has no number and count to compare.
    ASSERT_FALSE(radio->notify(bytes({0x31})));
    ASSERT_FALSE(radio->notify(QByteArray()));
    waitAndSeeNothing(50);
    EXPECT_TRUE(delegates.texts.isEmpty());
}

TEST_F(BlueToothServiceTest, TheRadioOffEndsTheLinkAndItsReturnScansAgain) {
    inRange("AA:00:00:00:00:01", "Scanner");
    installAndSee(1);
    connectAt(0);
    radio->setPoweredOn(false);
    ASSERT_TRUE(waitUntil([&] { return !service->bluetoothPeripheral(); }));
    EXPECT_EQ(delegates.states(), QStringList({"Scanner=3"}));
    // No call to the service is made: the radio's return alone has to restart the search.
    radio->setPoweredOn(true);
    EXPECT_TRUE(waitUntil([&] { return central()->isScanning(); }));
}

TEST_F(BlueToothServiceTest, DisconnectAndSearchAgainForgetsTheScanner) {
    inRange("AA:00:00:00:00:01", "Scanner");
    installAndSee(1);
    connectAt(0);
    // Unlike a lost link, this clears the saved scanner and empties the list at once, before the
    // new search fills it again.
    service->disconnectAndReSearchBlueToothDevice();
    EXPECT_TRUE(delegates.lists.last().isEmpty());
    EXPECT_FALSE(QSettings().value("BluetoothSwitch").toBool());
    EXPECT_TRUE(saved("BluetoothSerialNumber").isEmpty());
    EXPECT_FALSE(Globe::getInstall()->universalScanner);
    EXPECT_TRUE(waitUntil([&] { return service->peripheralArray().size() == 1; }))
        << "a new search lists it again";
    EXPECT_EQ(delegates.states(), QStringList({"Scanner=0"}));
}

TEST_F(BlueToothServiceTest, TheAutomaticConnectionConnectsOnlyTheSavedScanner) {
    QSettings defaults;
    // Both peripherals bear the same name, so only the serial number can pick the second one. The
    // settings must be stored before the automatic connection starts.
    defaults.setValue("BluetoothName", "Scanner");
    defaults.setValue("BluetoothSerialNumber", "AA:00:00:00:00:02");
    inRange("AA:00:00:00:00:01", "Scanner");
    inRange("AA:00:00:00:00:02", "Scanner");
    service->automaticBluetoothConnection();
    ASSERT_TRUE(waitUntil([&] { return service->bluetoothPeripheral().has_value(); }));
    EXPECT_EQ(*service->bluetoothPeripheral(), "AA:00:00:00:00:02");
    EXPECT_FALSE(service->delegateBool());
}

} // namespace
