#include "PageStreamBuilder.h"
#include "ServedTerminal.h"

#include "controls/Input.h"
#include "controls/Text.h"
#include "controls/UIToast.h"
#include "core/Globe.h"
#include "core/Tools.h"
#include "platform/SimulatedCordlessScanners.h"

#include <QMainWindow>

#include <gtest/gtest.h>

// Scans reach the real page loop: each fills the focused input of the served page and moves the
// focus on, and the scan into the last input submits the page by itself with the three values.

namespace {

InputEntity field(const QString& param, int row, int maxLength) {
    InputEntity e;
    e.type = 1;
    e.param = param;
    e.format = 2;
    e.point_x = 8;
    e.point_y = row;
    e.size = 1;
    e.width = 12;
    e.len1 = maxLength + 1;
    e.len2 = 1;
    e.len3 = 1;
    return e;
}

QByteArray receivingPage() {
    XMLEntity header;
    header.bitmap = 2;
    return PageStreamBuilder()
        .header(header)
        .add(field(QStringLiteral("item"), 2, 20))
        .add(field(QStringLiteral("lot"), 4, 6))
        .add(field(QStringLiteral("qty"), 6, 4))
        .add(scanPageSendButton())
        .data();
}

class ScanSubmit : public ServedTerminal {
protected:
    void SetUp() override {
        write(QStringLiteral("index"), receivingPage());
        write(QStringLiteral("received"), textPage(QStringLiteral("Received")));
        startTerminal();
        ASSERT_TRUE(waitUntil([this] { return controller->allInputs().size() == 3; }));
        ASSERT_TRUE(waitUntil([] { return !Globe::getInstall()->isCommit; }));
    }

    Input* input(int index) const { return qobject_cast<Input*>(controller->allInputs().value(index)); }
    static QWidget* current() { return Globe::getInstall()->currentInput.get(); }

    // Scans as a scanner's user does and waits until the sink has written it. The terminal takes no
    // scan while a hint plays, and answers one that it is handed too soon after the one before (a
    // late poll of the scanner hands two on at once) with the cannot-scan notice, itself a hint: the
    // user waits for the hint's end and scans again.
    void scan(const QString& text, int into) {
        const auto written = [&] { return input(into)->text() == text; };
        const auto hintPlays = [] { return bool(Globe::getInstall()->isHint); };
        for (int tries = 0; tries < 3 && !written(); ++tries) {
            ASSERT_TRUE(waitUntil([&] { return !hintPlays(); }));
            SimulatedCordlessScanners::getInstance()->scan(text);
            ASSERT_TRUE(waitUntil([&] { return written() || hintPlays(); })) << text.toStdString();
        }
        ASSERT_TRUE(written()) << text.toStdString();
    }
};

TEST_F(ScanSubmit, ThreeScansFillThePageAndTheLastSubmitsIt) {
    ASSERT_EQ(current(), input(0));
    scan(QStringLiteral("4901234567894"), 0);
    EXPECT_EQ(current(), input(1));
    scan(QStringLiteral("L-0815"), 1);
    EXPECT_EQ(current(), input(2));
    scan(QStringLiteral("12"), 2);

    ASSERT_TRUE(waitUntil([&] { return server.requests().size() == 2; }));
    const QJsonObject submitted = server.requests().last();
    EXPECT_EQ(submitted["page"].toString(), "received");
    const QJsonObject keys = submitted["keys"].toObject();
    EXPECT_EQ(keys["item"].toString(), "4901234567894");
    EXPECT_EQ(keys["lot"].toString(), "L-0815");
    EXPECT_EQ(keys["qty"].toString(), "12");
    EXPECT_TRUE(waitUntil(
        [&] { return controller->allInputs().isEmpty() && !controller->controls().allTexts.isEmpty(); }));
    EXPECT_EQ(controller->controls().allTexts.first()->text(), "Received");
}

TEST_F(ScanSubmit, ARefusedScanKeepsTheFocusAndShowsTheToast) {
    scan(QStringLiteral("4901234567894"), 0);
    scan(QStringLiteral("L-0815-TOO-LONG"), 1);
    EXPECT_EQ(current(), input(1));
    const QString message =
        Tools::getLocalizedString(QStringLiteral("input_length_more")) + QStringLiteral("6");
    const auto toasts = delegate.window()->findChildren<UIToast*>();
    ASSERT_FALSE(toasts.isEmpty());
    EXPECT_EQ(toasts.first()->showMessage, message);
    waitAndSeeNothing(500);
    EXPECT_EQ(server.requests().size(), 1) << "nothing is submitted";
    EXPECT_EQ(current(), input(1));
}

} // namespace
