#include "PageStreamBuilder.h"
#include "ServedTerminal.h"

#include "controls/Button.h"
#include "controls/Input.h"
#include "controls/Text.h"
#include "core/Globe.h"
#include "core/NotificationCenter.h"

#include <QKeyEvent>

#include <gtest/gtest.h>

namespace {

QByteArray formPage() {
    XMLEntity header;
    header.bitmap = 1;
    InputEntity quantity;
    quantity.type = 1;
    quantity.param = QStringLiteral("qty");
    quantity.format = 7;
    quantity.point_x = 2;
    quantity.point_y = 2;
    quantity.size = 1;
    quantity.width = 12;
    quantity.focus = 3;
    return PageStreamBuilder()
        .header(header)
        .add(quantity)
        .add(pageButton(QStringLiteral("Send"), 2, QStringLiteral("next"), 4))
        .add(pageButton(QStringLiteral("Jump"), 1, QStringLiteral("jump"), 6))
        .data();
}

class CommitLoop : public ServedTerminal {
protected:
    void SetUp() override {
        write(QStringLiteral("index"), formPage());
        write(QStringLiteral("next"), textPage(QStringLiteral("Received")));
        write(QStringLiteral("jump"), textPage(QStringLiteral("Jumped")));
        startTerminal();
        ASSERT_TRUE(waitUntil([this] { return controller->controls().allButtons.size() == 2; }));
        ASSERT_TRUE(waitUntil([] { return !Globe::getInstall()->isCommit; }));
    }

    static void type(QWidget* input, const QString& text) {
        input->setFocus();
        for (const QChar c : text) {
            QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QString(c));
            QCoreApplication::sendEvent(input, &press);
        }
    }

    bool shows(const QString& text) {
        return waitUntil([&] {
            const PageControls& page = controller->controls();
            return !page.allTexts.isEmpty() && page.allTexts.first() && page.allTexts.first()->text() == text;
        });
    }

    Button* button(int index) { return controller->controls().allButtons.value(index).data(); }
};

TEST_F(CommitLoop, CommitCarriesTheTypedValueAndTheNextPageShows) {
    auto* quantity = qobject_cast<Input*>(controller->controls().allInputs.value(0).data());
    ASSERT_TRUE(quantity);
    type(quantity, QStringLiteral("12 ä&"));
    EXPECT_EQ(quantity->text(), "12 ä&");
    button(0)->click();
    ASSERT_TRUE(shows(QStringLiteral("Received")));

    const QJsonObject sent = server.requests().last();
    EXPECT_EQ(sent["page"].toString(), "next");
    EXPECT_TRUE(sent["request"].toString().contains("&_cp=65001&qty=12%20%C3%A4%26&_ri="))
        << sent["request"].toString().toStdString();
    EXPECT_EQ(sent["keys"].toObject()["qty"].toString(), "12 ä&");
}

TEST_F(CommitLoop, PageJumpSendsNoValuesAndRetryResendsIt) {
    type(controller->controls().allInputs.value(0).data(), QStringLiteral("5"));
    button(1)->click();
    ASSERT_TRUE(shows(QStringLiteral("Jumped")));
    const QJsonObject jump = server.requests().last();
    EXPECT_EQ(jump["page"].toString(), "jump");
    EXPECT_FALSE(jump["keys"].toObject().contains("qty"));
    EXPECT_TRUE(Globe::getInstall()->isJustPageJump);

    const qsizetype before = server.requests().size();
    NotificationCenter::defaultCenter().post(QStringLiteral("tarvo_viewcontroller_msg_retry"));
    ASSERT_TRUE(waitUntil([&] { return server.requests().size() > before; }));
    EXPECT_EQ(server.requests().last()["page"].toString(), "jump");
    ASSERT_TRUE(waitUntil([] { return !Globe::getInstall()->isCommit; }));
}

} // namespace
