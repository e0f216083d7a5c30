#include "PageServerProcess.h"
#include "PageStreamBuilder.h"

#include "controls/BaseNavigationController.h"
#include "controls/Button.h"
#include "controls/Input.h"
#include "controls/Text.h"
#include "core/AppDelegate.h"
#include "core/Globe.h"
#include "core/NotificationCenter.h"
#include "core/RWFile.h"
#include "pagerunner/ViewController.h"

#include <QApplication>
#include <QFile>
#include <QKeyEvent>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

ButtonEntity pageButton(const QString& title, int kind, const QString& url, int row) {
    ButtonEntity e;
    e.type = kind;
    e.value = title;
    e.url = url;
    e.point_x = 2;
    e.point_y = row;
    e.size = 1;
    e.width = 10;
    return e;
}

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

QByteArray textPage(const QString& value) {
    XMLEntity header;
    header.bitmap = 1;
    TextEntity text;
    text.value = value;
    text.point_x = 1;
    text.point_y = 1;
    text.size = 1;
    return PageStreamBuilder().header(header).add(text).data();
}

// The terminal as the program starts it, against the page server on loopback.
class CommitLoop : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(pages.isValid());
        write(QStringLiteral("index"), formPage());
        write(QStringLiteral("next"), textPage(QStringLiteral("Received")));
        write(QStringLiteral("jump"), textPage(QStringLiteral("Jumped")));
        ASSERT_TRUE(server.start(pages.path()));
        RWFile* config = RWFile::getInstance();
        config->copyFile();
        config->writePropertiesToFile(QStringLiteral("TarvoServer_ip"), QStringLiteral("127.0.0.1"));
        config->writePropertiesToFile(QStringLiteral("TarvoServer_port"), QString::number(server.port()));
        config->writePropertiesToFile(QStringLiteral("isSIFirstRun"), QStringLiteral("0"));
        delegate.application(qApp, QStringList());
        controller = qobject_cast<ViewController*>(delegate.navi()->widget(0));
        ASSERT_TRUE(controller);
        ASSERT_TRUE(waitUntil([this] { return controller->controls().allButtons.size() == 2; }));
        ASSERT_TRUE(waitUntil([] { return !Globe::getInstall()->isCommit; }));
    }

    void write(const QString& name, const QByteArray& bytes) {
        QFile file(pages.filePath(name));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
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

    QTemporaryDir pages;
    PageServerProcess server;
    AppDelegate delegate;
    ViewController* controller = nullptr;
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
