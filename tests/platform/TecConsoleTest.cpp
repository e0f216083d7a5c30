/*
 * Sends tec commands to a ReaderConsole and checks their effect from the library's side, through
 * calls such as open, claimDevice and startReadTags. The order matters: a link can be lost only
 * after a reader is claimed, and tags are accepted only while a tag reading runs. Both tests share
 * one library instance, so it is reset before and after each of them.
 */
#include "platform/ReaderConsole.h"
#include "platform/SimulatedTecSuite.h"

#include <gtest/gtest.h>

// The reader console's tec family driving the simulated TEC reader library.

namespace {

class TecConsoleTest : public ::testing::Test {
protected:
    void SetUp() override { library()->reset(); }
    void TearDown() override { library()->reset(); }

    static SimulatedTecSuite* library() { return SimulatedTecSuite::getInstance(); }

    ReaderConsole console{readerConsoleFamilies()};
};

TEST_F(TecConsoleTest, MalformedCommandsAreRefusedWithTheirReason) {
    // The refusal code 0 is not accepted because claimDevice returns 0 for success. The last five
    // rows are well formed and fail only because nothing is claimed, read or searched for.
    const std::pair<const char*, const char*> cases[] = {
        {"tec pair", "error: usage: tec pair <reader name>"},
        {"tec claim UF2200-1", "error: usage: tec claim <reader name> connect|lose|silent|<refusal code>"},
        {"tec claim UF2200-1 0", "error: usage: tec claim <reader name> connect|lose|silent|<refusal code>"},
        {"tec capabilities 1", "error: usage: tec capabilities <scanner 0|1> <tag read mode 0|1>"},
        {"tec model x", "error: usage: tec model <result code>"},
        {"tec tags 30G", "error: usage: tec tags [<tag ID hex> ...]"},
        {"tec barcode AB 123", "error: usage: tec barcode <letter> <text>"},
        {"tec trigger up", "error: usage: tec trigger on|off"},
        {"tec rssi -62 fast 0", "error: usage: tec rssi <RSSI dBm> <power> <direction displacement>"},
        {"tec lose", "error: no reader is claimed"},
        {"tec tags 300A", "error: no tag reading runs"},
        {"tec barcode B 4901234567894", "error: no barcode reading runs"},
        {"tec trigger on", "error: no search is armed"},
        {"tec rssi -62 20.5 0.1", "error: no search is armed"},
    };
    for (const auto& [line, answer] : cases)
        EXPECT_EQ(console.execute(QString::fromUtf8(line)), QString::fromUtf8(answer)) << line;
    // A refused command must stop in the console: the library has recorded no call at all.
    EXPECT_TRUE(library()->calls().isEmpty());
}

TEST_F(TecConsoleTest, CommandsSetUpReadersAndTheirAnswers) {
    for (const char* line : {"tec pair UF2200-PAIRED", "tec ble UF3000-NEARBY", "tec claim UF3000-NEARBY 12",
                             "tec capabilities 1 1", "tec model 4", "tec settings 2"})
        EXPECT_EQ(console.execute(QString::fromUtf8(line)), "ok") << line;
    // The library lists the readers of the model it is open for.
    for (const auto& [model, reader] :
         {std::pair{tecModelUF2200, "UF2200-PAIRED"}, {tecModelUF3000, "UF3000-NEARBY"}}) {
        library()->open(model);
        QStringList listed;
        library()->getBluetoothList(listed);
        EXPECT_EQ(listed, QStringList({reader})) << model.toStdString();
    }
    // The claim command above set 12 as this reader's answer. The reader claimed next was given no
    // such answer, so its claim succeeds with 0.
    EXPECT_EQ(library()->claimDevice("UF3000-NEARBY", [](int) {}), 12);
    EXPECT_TRUE(library()->isScannerAvailable() && library()->isTagReadModeAvailable());

    ASSERT_EQ(library()->claimDevice("UF2200-PAIRED", [](int) {}), 0);
    QVariantMap report;
    // The callback writes into report by reference, so report must live until drain has delivered
    // the tags.
    library()->startReadTags(
        {}, 0, -1, [&report](const QVariantMap& tags) { report = tags; }, [](TecResult) {});
    EXPECT_EQ(console.execute("tec tags 300a 300B"), "ok");
    library()->drain();
    // The tag typed as 300a is reported as 300A. QVariantMap sorts its keys, so the order of the
    // list is fixed.
    EXPECT_EQ(report.keys(), QStringList({"300A", "300B"}));
    EXPECT_EQ(library()->setPower(20), 2) << "the settings answer";
    // Losing the link also ends the claim, so the app would have to claim the reader again.
    EXPECT_EQ(console.execute("tec lose"), "ok");
    EXPECT_FALSE(library()->isClaimed());
}

} // namespace
