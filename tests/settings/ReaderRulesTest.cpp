/*
 * Runs tables of cases through plain functions, so the reader rules are checked without a screen
 * or a device. One table gives the lines of the panel, one the opening step, and one the check
 * mark of a row, whose result is then passed on to ask for the row's actions.
 */
#include "settings/LinkedReader.h"
#include "settings/UFReaderRules.h"

#include <gtest/gtest.h>

// The pure rules of the reader screens: what the information panel shows, and the TEC pairing
// screens' opening step, check mark and row actions for both models.

namespace {

const QString scanner = QStringLiteral("Bluetooth scanner");

struct PanelCase {
    const char* name;
    LinkedReader reader;
    bool tecClaimed;
    bool scannerConnected;
    // nullopt stands for a panel with no reader to show.
    std::optional<ReaderPanelLines> lines;
};

// The name of the linked reader decides which flag counts: a TEC reader needs tecClaimed and
// ignores scannerConnected, the scanner the other way round. The second line differs too: the last
// field for a TEC reader ("A1B2C3D4E5F6"), the third for the scanner ("Ring"). A cleared switch
// hides even a claimed reader.
TEST(ReaderPanelLines, ShowOnlyAReaderThatIsReallyConnected) {
    const PanelCase cases[] = {
        {"claimed TEC reader",
         {true, "UF-3000", "", "A1B2C3D4E5F6"},
         true,
         false,
         {{"UF-3000", "A1B2C3D4E5F6"}}},
        {"UF-2200 claimed", {true, "UF-2200", "", "0011"}, true, true, {{"UF-2200", "0011"}}},
        {"TEC reader not claimed", {true, "UF-3000", "", "A1B2C3D4E5F6"}, false, true, std::nullopt},
        {"connected scanner shows its name",
         {true, scanner, "Ring", "AA:BB"},
         false,
         true,
         {{scanner, "Ring"}}},
        {"linked scanner not connected", {true, scanner, "Ring", "AA:BB"}, true, false, std::nullopt},
        {"switch off with a claimed reader", {false, "UF-3000", "", "A1"}, true, true, std::nullopt},
        {"nothing linked", {}, false, false, std::nullopt},
    };
    for (const PanelCase& c : cases)
        EXPECT_EQ(readerPanelLines(c.reader, c.tecClaimed, c.scannerConnected), c.lines) << c.name;
}

struct OpeningCase {
    const UFModel& model;
    bool claimed;
    const char* openType;
    UFOpening opening;
};

// Without a claim the reader is opened whatever openType says. With one, the open type is compared
// with the screen's model: equal goes straight to the scan, different asks first, and an empty
// type leads to nothing.
TEST(UFReaderRules, TheScreenOpensScansOrAsksByTheClaimedModel) {
    const OpeningCase cases[] = {
        {UFModel::uf2200(), false, "", UFOpening::openAndScan},
        {UFModel::uf2200(), false, "UF-3000", UFOpening::openAndScan},
        {UFModel::uf2200(), true, "UF-2200", UFOpening::scan},
        {UFModel::uf2200(), true, "UF-3000", UFOpening::askOtherModel},
        {UFModel::uf3000(), true, "UF-2200", UFOpening::askOtherModel},
        {UFModel::uf3000(), true, "UF-3000", UFOpening::scan},
        {UFModel::uf3000(), true, "", UFOpening::nothing},
    };
    for (const OpeningCase& c : cases)
        EXPECT_EQ(ufOpening(c.model, c.claimed, QLatin1String(c.openType)), c.opening)
            << c.model.model.toStdString() << " claimed " << c.claimed << " open " << c.openType;
}

struct CheckCase {
    const char* name;
    bool claimed;
    bool bluetoothSwitch;
    const char* serial;
    bool uf2200Checked;
    bool uf3000Checked;
};

// A row needs the claim and a matching serial on both models, and on the UF-2200 the Bluetooth
// switch as well. The stored name "UF-3000" does not matter: the first case checks the UF-2200 row
// too.
TEST(UFReaderRules, TheLinkedRowIsCheckedAndOnlyItsAlertOffersToDisconnect) {
    const CheckCase cases[] = {
        {"claimed and linked", true, true, "A1B2C3D4E5F6", true, true},
        {"switch clear counts only on the UF-2200", true, false, "A1B2C3D4E5F6", false, true},
        {"not claimed", false, true, "A1B2C3D4E5F6", false, false},
        {"another reader's row", true, true, "FFFFFFFFFFFF", false, false},
    };
    const LinkedReader stored{false, "UF-3000", "", "A1B2C3D4E5F6"};
    for (const CheckCase& c : cases) {
        // Copies the stored reader so that one case's switch does not carry over to the next.
        LinkedReader linked = stored;
        linked.bluetoothSwitch = c.bluetoothSwitch;
        const QString serial = QLatin1String(c.serial);
        const bool checked2200 = ufRowChecked(UFModel::uf2200(), serial, c.claimed, linked);
        const bool checked3000 = ufRowChecked(UFModel::uf3000(), serial, c.claimed, linked);
        EXPECT_EQ(checked2200, c.uf2200Checked) << c.name;
        EXPECT_EQ(checked3000, c.uf3000Checked) << c.name;
        for (const bool checked : {checked2200, checked3000})
            EXPECT_EQ(ufRowActions(checked).contains(UFRowAction::disconnect), checked) << c.name;
    }
    EXPECT_EQ(ufRowActions(true),
              QList<UFRowAction>({UFRowAction::connection, UFRowAction::disconnect, UFRowAction::cancel}));
    EXPECT_EQ(ufRowActions(false), QList<UFRowAction>({UFRowAction::connection, UFRowAction::cancel}));
}

} // namespace
