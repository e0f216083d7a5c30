/*
 * Runs the terminal against a page server and feeds its camera from a folder of sample pictures. A
 * test builds the index page from its own inputs, starts the terminal, and polls the controls, the
 * flags of the process-wide Globe and the server's request log until the scans have taken effect.
 * The request log starts with the request for index, so a submitted page is the second entry.
 */
#include "BarcodePictures.h"
#include "PageStreamBuilder.h"
#include "ServedTerminal.h"

#include "controls/Input.h"
#include "core/Globe.h"
#include "pagelink/SettingEntity.h"
#include "platform/CameraFrameSource.h"

#include <gtest/gtest.h>

// The camera reads the pictures of a folder into the served page: the strip opens by itself on the
// camera input, each input takes only its own symbology, and the last read submits the page with
// the symbologies read.

namespace {

SettingEntity setting(const QString& name, const QString& value) {
    SettingEntity s;
    s.name = name;
    s.value = value;
    return s;
}

QByteArray page(const QList<InputEntity>& inputs) {
    XMLEntity header;
    header.bitmap = 2;
    PageStreamBuilder builder;
    builder.header(header)
        .add(setting(QStringLiteral("GETCODETYPE"), QStringLiteral("2")))
        .add(setting(QStringLiteral("SCAN_DELAYTIME"), QStringLiteral("3")));
    for (const InputEntity& input : inputs)
        builder.add(input);
    return builder.add(scanPageSendButton()).data();
}

QByteArray receivedPage() {
    XMLEntity header;
    header.bitmap = 2;
    TextEntity done;
    done.value = QStringLiteral("Received");
    done.point_x = 2;
    done.point_y = 2;
    done.size = 1;
    return PageStreamBuilder().header(header).add(done).data();
}

// Globe and the camera's picture folder outlive a test, so SetUp resets the scan flags and
// TearDown withdraws the folder before the temporary directory is deleted with the fixture.
class CameraScan : public ServedTerminal {
protected:
    void SetUp() override {
        // What an earlier test of this process left behind.
        Globe* globe = Globe::getInstall();
        globe->isOpenZbarScan = false;
        globe->isCommit = false;
        globe->isHint = false;
        globe->isRunCantScan = false;
        globe->hasMessage = false;
        ASSERT_TRUE(BarcodePictures::writeSampleFolder(pictures.path()));
        CameraFrameSource::usePictureFolder(pictures.path());
        write(QStringLiteral("received"), receivedPage());
    }
    void TearDown() override { CameraFrameSource::usePictureFolder(QString()); }

    // Writes index here, not in SetUp, because its inputs differ by test. The wait ends when the
    // page holds as many inputs as were asked for, so they can be reached by index afterwards.
    void start(const QList<InputEntity>& inputs) {
        write(QStringLiteral("index"), page(inputs));
        startTerminal();
        ASSERT_TRUE(waitUntil([&] { return controller->allInputs().size() == inputs.size(); }));
    }
    // Null when the page has no input at that index.
    Input* input(int index) const { return qobject_cast<Input*>(controller->allInputs().value(index)); }
    static QWidget* current() { return Globe::getInstall()->currentInput.get(); }

    QTemporaryDir pictures;
};

TEST_F(CameraScan, EachInputTakesItsOwnCodeAndTheLastSubmitsThePage) {
    start({scanPageInput(QStringLiteral("item"), 2, 23, QStringLiteral("16")),
           scanPageInput(QStringLiteral("lot"), 4, 3, QStringLiteral("8192"))});
    ASSERT_TRUE(waitUntil([] { return Globe::getInstall()->isOpenZbarScan.load(); }));
    ASSERT_TRUE(controller->scanView());

    ASSERT_TRUE(waitUntil([&] { return input(0)->text() == "4901234567894"; }));
    EXPECT_TRUE(waitUntil([&] { return current() == input(1); }));
    // On lot the EAN-13 picture is refused with the cannot-scan notice before the QR picture is taken.
    bool refused = false;
    // The flag may be up only for a while, so each poll latches it into refused; reading it after
    // the wait could miss it. The null check covers a page without a second input, such as
    // received.
    ASSERT_TRUE(waitUntil([&] {
        refused = refused || Globe::getInstall()->isRunCantScan;
        return input(1) && input(1)->text() == "LOT-42";
    }));
    EXPECT_TRUE(refused);

    ASSERT_TRUE(waitUntil([&] { return server.requests().size() == 2; }));
    const QJsonObject submitted = server.requests().last();
    EXPECT_EQ(submitted["page"].toString(), "received");
    const QJsonObject keys = submitted["keys"].toObject();
    EXPECT_EQ(keys["item"].toString(), "4901234567894");
    EXPECT_EQ(keys["lot"].toString(), "LOT-42");
    const QString request = submitted["request"].toString();
    // The trailing & pins item's symbology to exactly 16: a value such as 160 would not match.
    EXPECT_TRUE(request.contains("&itemct=16&") && request.contains("&lotct=8192")) << request.toStdString();
    EXPECT_FALSE(Globe::getInstall()->isOpenZbarScan);
}

// The strip is opened by hand once item is current. Since its list lets the code through, the
// refusal comes from item's third argument, 1 here against 23 in the test above.
TEST_F(CameraScan, AnInputThatRefusesScansClosesTheStripAndTakesNothing) {
    // An empty symbology list accepts every symbology, so the read reaches the refusal of scans.
    start({scanPageInput(QStringLiteral("item"), 2, 1, QStringLiteral("")),
           scanPageInput(QStringLiteral("lot"), 4, 3, QStringLiteral("8192"))});
    ASSERT_TRUE(waitUntil([&] { return current() == input(0); }));
    controller->jsOpenScanCarema();
    ASSERT_TRUE(controller->scanView());
    ASSERT_TRUE(waitUntil([this] { return !controller->scanView(); }));
    EXPECT_FALSE(Globe::getInstall()->isOpenZbarScan);
    EXPECT_TRUE(input(0)->text().isEmpty());
    EXPECT_TRUE(input(1)->text().isEmpty());
    // Gives a late submission time to reach the log, where the request for index must stay alone.
    waitAndSeeNothing(500);
    EXPECT_EQ(server.requests().size(), 1);
}

} // namespace
