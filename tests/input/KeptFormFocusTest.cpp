#include "DecodedPage.h"
#include "InputSideFixture.h"

#include "controls/Button.h"
#include "input/PageReaders.h"
#include "input/ScannerScanGuard.h"
#include "pagelink/SocketErrorHandler.h"
#include "platform/SimulatedCordlessScanners.h"

#include <QTest>

// A stored one-input form whose Save keeps it on screen when it stores offline: after each store
// the form takes its initial focus again, as a page arriving does, so that a cordless scanner's
// next scan goes into its input instead of meeting the cannot-scan notice.

namespace {

constexpr int streamVersion = 17;
constexpr int submitKind = 6;

// The quantity and a Save of kind 6 whose one-part address leaves the form on screen.
QByteArray storedOrderForm() {
    XMLEntity header;
    header.bitmap = 1;
    InputEntity quantity;
    quantity.type = 1;
    quantity.format = 3;
    quantity.param = QStringLiteral("qty");
    quantity.point_x = 2;
    quantity.point_y = 7;
    quantity.size = 1;
    quantity.width = 10;
    ButtonEntity save;
    save.type = submitKind;
    save.value = QStringLiteral("Save");
    save.url = QStringLiteral("saved");
    save.point_x = 2;
    save.point_y = 10;
    save.size = 1;
    save.width = 10;
    save.height = 2;
    return PageStreamBuilder(streamVersion).header(header).add(quantity).add(save).data();
}

enum class FirstEntry { Scanned, SaveTapped };

class KeptFormFocus : public InputSideTest {
protected:
    void SetUp() override {
        InputSideTest::SetUp();
        controller->readers().scannerScanGuard = ScannerScanGuard([this] { return now; });
        controller->readers().openScannerEntries();
        SocketErrorHandler::saveToBatchFile() = [this](const QByteArray& record) {
            stored.append(record);
            return true;
        };
        globe()->isOnLine = false;
        globe()->autoBath = QStringLiteral("1");
    }
    void TearDown() override {
        SocketErrorHandler::saveToBatchFile() = [](const QByteArray&) { return true; };
        globe()->autoBath = QString();
        globe()->isOnLine = true;
        InputSideTest::TearDown();
    }

    // A scan of the cordless scanner, a while after the one before; answers whether it was stored.
    bool scan(const QString& code) {
        now += 1000;
        const qsizetype before = stored.size();
        SimulatedCordlessScanners::getInstance()->scan(code);
        return waitUntil([&] { return stored.size() > before; }) &&
               stored.constLast().endsWith("&qty=" + code.toLatin1());
    }

    qint64 now = 1000;
    QList<QByteArray> stored;
};

TEST_F(KeptFormFocus, EachStoreLeavesTheFormFocusedForTheNextScan) {
    for (const FirstEntry first : {FirstEntry::Scanned, FirstEntry::SaveTapped}) {
        const char* name = first == FirstEntry::Scanned ? "scanned" : "Save tapped";
        stored.clear();
        recorder->hints.clear();
        arrive(decodedPage(storedOrderForm(), streamVersion));
        Input* quantity = field(0);
        ASSERT_TRUE(quantity) << name;
        ASSERT_TRUE(waitUntil([&] { return quantity->hasFocus(); })) << name;
        if (first == FirstEntry::Scanned) {
            EXPECT_TRUE(scan(QStringLiteral("A1"))) << name;
        } else {
            QTest::keyClicks(quantity, QStringLiteral("7"));
            controller->buttonRequestData(qobject_cast<Button*>(controller->allButtons().constFirst()));
            ASSERT_EQ(stored.size(), 1) << name;
            EXPECT_TRUE(stored.constLast().endsWith("&qty=7")) << name;
        }
        for (const QString& code : {QStringLiteral("B2"), QStringLiteral("C3")}) {
            EXPECT_TRUE(scan(code)) << name << ": " << code.toStdString();
            EXPECT_EQ(current(), quantity) << name << ": " << code.toStdString();
            EXPECT_TRUE(waitUntil([&] { return quantity->hasFocus(); }))
                << name << ": " << code.toStdString();
        }
        EXPECT_TRUE(recorder->hints.isEmpty()) << name << ": no scan was refused";
    }
}

} // namespace
