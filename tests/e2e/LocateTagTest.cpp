/*
 * Opens the tag-locating screen from a served page, feeds it signal readings through console
 * commands and checks the screen object and the simulated sled behind it. The fixture attaches a
 * sled before the terminal starts and goes on only when the button is there, the commit is over
 * and the service reports a connection. The sled library and the tool service are process-wide
 * singletons, so the fixture resets both before and after a test.
 */
#include "FakeTonePlayers.h"
#include "PageStreamBuilder.h"
#include "ServedTerminal.h"

#include "controls/Button.h"
#include "core/Globe.h"
#include "devices/DensoSP1ToolService.h"
#include "devices/LocateTagViewController.h"
#include "devices/LocateTonePlayer.h"
#include "devices/UiiTextView.h"
#include "platform/ReaderConsole.h"
#include "platform/SimulatedSledLibrary.h"

#include <QLabel>
#include <QPushButton>

#include <gtest/gtest.h>

// The SP1 tag-locating screen from a page: a kind-37 button opens it with the button's tag, a
// search driven through the reader console shows three signal strengths, and going back leaves the
// sled with the settings it had before.

namespace {

QByteArray findTagPage() {
    XMLEntity header;
    header.bitmap = 2;
    return PageStreamBuilder()
        .header(header)
        .add(pageButton(QStringLiteral("Find"), 37, QStringLiteral("3034ABCD"), 4))
        .data();
}

class LocateTagServed : public ServedTerminal {
protected:
    void SetUp() override {
        library->reset();
        DensoSP1ToolService::getInstance()->reset();
        ASSERT_EQ(console.execute(QStringLiteral("sp1 attach SP1-QUBi")), "ok");
        write(QStringLiteral("index"), findTagPage());
        startTerminal();
        ASSERT_TRUE(waitUntil([this] { return controller->controls().allButtons.size() == 1; }));
        ASSERT_TRUE(waitUntil([] { return !Globe::getInstall()->isCommit; }));
        ASSERT_TRUE(waitUntil([] { return DensoSP1ToolService::getInstance()->scannerConnected; }));
    }
    void TearDown() override {
        DensoSP1ToolService::getInstance()->reset();
        library->reset();
    }

    // Null while another controller is on top, so the test can wait on it for the screen to open.
    LocateTagViewController* screen() const {
        return qobject_cast<LocateTagViewController*>(delegate.navi()->topViewController());
    }
    // Pending events run first so that the picture shows the current layout. The result of save()
    // is not checked, so a picture that cannot be written fails nothing.
    void snapshot(const QString& name) {
        QCoreApplication::processEvents();
        const QString folder = QCoreApplication::applicationDirPath() + QStringLiteral("/../artifacts");
        QDir().mkpath(folder);
        controller->window()->grab().save(folder + QLatin1Char('/') + name);
    }
    // Readings are given in tenths: "-350" arrives as -35.0. The value is first set to 1.0, which
    // no reading here uses, so the wait ends on a fresh reading and not on the one before.
    void read(const char* tenths) {
        screen()->rssiValue = 1.0F;
        ASSERT_EQ(console.execute(QStringLiteral("sp1 tag 3034ABCD ") + QLatin1String(tenths)), "ok");
        ASSERT_TRUE(waitUntil([this] { return screen()->rssiValue != 1.0F; }));
    }

    SimulatedSledLibrary* library = SimulatedSledLibrary::getInstance();
    ReaderConsole console{readerConsoleFamilies()};
    std::shared_ptr<ToneLog> tones = std::make_shared<ToneLog>();
};

TEST_F(LocateTagServed, AButtonOpensTheScreenThatFindsItsTag) {
    // A copy, because the search changes the live state; "after" below is a reference, so the wait
    // there sees the settings come back.
    const SimulatedSledState before = library->scannerInUse()->state;
    controller->controls().allButtons.value(0)->click();
    ASSERT_TRUE(waitUntil([this] { return screen() != nullptr; }));
    LocateTagViewController* shown = screen();
    // The fakes must be in place before the search starts, since the check on player 2 looks into
    // them.
    shown->players = LocateTonePlayer::makeTonePlayers(AppConstant::toneNames, fakeToneSource(tones));
    EXPECT_EQ(shown->uiiTextView->text(), QStringLiteral("3034ABCD"));
    EXPECT_TRUE(shown->isVisible());
    snapshot(QStringLiteral("locate_idle.png"));

    shown->searchButton->click();
    ASSERT_TRUE(shown->isSearching);
    read("-350");
    EXPECT_FLOAT_EQ(shown->rssiValue, -35.0F);
    read("-600");
    EXPECT_FLOAT_EQ(shown->rssiValue, -60.0F);
    EXPECT_TRUE(shown->finalResultImg->isHidden());
    EXPECT_TRUE(fakeAt(shown->players, 2)->playing);
    snapshot(QStringLiteral("locate_band.png"));
    read("-800");
    EXPECT_TRUE(shown->finalResultLabel->isVisible());
    EXPECT_EQ(shown->finalResultLabel->text(), QStringLiteral("-80.0 dBm"));
    snapshot(QStringLiteral("locate_result_box.png"));

    shown->backButton->click();
    EXPECT_EQ(delegate.navi()->topViewController(), controller);
    const SimulatedSledState& after = library->scannerInUse()->state;
    // The settings return some time after the tap on Back, so polarization is waited for before
    // the others are compared.
    ASSERT_TRUE(waitUntil([&] { return after.rfid.polarization == before.rfid.polarization; }));
    EXPECT_EQ(after.rfid.powerLevelRead, before.rfid.powerLevelRead);
    EXPECT_EQ(after.rfid.polarization, before.rfid.polarization);
    EXPECT_EQ(after.rfid.sessionFlag, before.rfid.sessionFlag);
    EXPECT_EQ(after.parameters.buzzer, before.parameters.buzzer);
    EXPECT_EQ(after.rfidOpen, SimulatedSledState::RfidOpen::None);
}

} // namespace
