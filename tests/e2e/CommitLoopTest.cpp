/*
 * Drives the round trip of a form: a value is typed, a button clicked, and the test checks both
 * the request the server logged and the page or toast the terminal then shows. The common fixture
 * serves the form and its two target pages, and a derived fixture can change the configuration
 * through a hook that runs before the terminal starts.
 */
#include "PageStreamBuilder.h"
#include "ServedTerminal.h"

#include "controls/Button.h"
#include "controls/Input.h"
#include "controls/Text.h"
#include "controls/UIToast.h"
#include "core/Globe.h"
#include "core/NotificationCenter.h"
#include "core/RWFile.h"
#include "core/Tools.h"

#include <QKeyEvent>

#include <gtest/gtest.h>

namespace {

// The order of the buttons matters: button(0) is Send, whose kind 2 commits the values to next,
// and button(1) is Jump, whose kind 1 asks for jump without them.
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
    // Sets the terminal up before it starts.
    virtual void configure() {}

    void SetUp() override {
        configure();
        write(QStringLiteral("index"), formPage());
        write(QStringLiteral("next"), textPage(QStringLiteral("Received")));
        write(QStringLiteral("jump"), textPage(QStringLiteral("Jumped")));
        startTerminal();
        ASSERT_TRUE(waitUntil([this] { return controller->controls().allButtons.size() == 2; }));
        // The buttons can exist while the start request still counts as in flight, and a click
        // made then might not be taken.
        ASSERT_TRUE(waitUntil([] { return !Globe::getInstall()->isCommit; }));
    }

    // Sends one key press per UTF-16 unit, with key code 0 and the character as its text, so ä
    // needs no keyboard layout. sendEvent is synchronous: the input has handled the text on
    // return.
    static void type(QWidget* input, const QString& text) {
        input->setFocus();
        for (const QChar c : text) {
            QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QString(c));
            QCoreApplication::sendEvent(input, &press);
        }
    }

    // Fetches the controls anew at each poll, because an arriving page replaces them; an empty
    // list or a null first text counts as not shown yet.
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
    // The value travels percent-encoded as UTF-8, which is code page 65001: the space becomes %20,
    // ä becomes %C3%A4, and & becomes %26 so that it does not end the parameter.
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

    // Counted before the retry is posted, so the wait below cannot be met by the first jump
    // request.
    const qsizetype before = server.requests().size();
    NotificationCenter::defaultCenter().post(QStringLiteral("tarvo_viewcontroller_msg_retry"));
    ASSERT_TRUE(waitUntil([&] { return server.requests().size() > before; }));
    EXPECT_EQ(server.requests().last()["page"].toString(), "jump");
    ASSERT_TRUE(waitUntil([] { return !Globe::getInstall()->isCommit; }));
}

// The form on a terminal set to code page 932.
class CommitInCodePage932 : public CommitLoop {
protected:
    // Must run before startTerminal, which is why SetUp calls it first.
    void configure() override {
        RWFile* config = RWFile::getInstance();
        config->copyFile();
        config->writePropertiesToFile(QStringLiteral("content_code"), QStringLiteral("MS932"));
    }

    // Returns the message of the first visible toast under the window, or an empty string when
    // none shows.
    QString toastShown() const {
        for (const UIToast* toast : controller->window()->findChildren<UIToast*>())
            if (toast->isVisible())
                return toast->showMessage;
        return {};
    }
};

// A typed value that the code page cannot hold is told, naming its input, and stays on the page;
// nothing goes to the server.
TEST_F(CommitInCodePage932, AValueTheCodePageCannotHoldIsToldAndKept) {
    const QString told =
        Tools::getLocalizedString(QStringLiteral("input_not_in_code_page")).arg(QStringLiteral("qty"));
    // The two letters fit code page 932 and the simplified Chinese character U+8FD9 does not, so a
    // single character is enough to hold back the whole value.
    const QString typed = QStringLiteral("ab") + QChar(0x8FD9);
    const qsizetype sent = server.requests().size();
    auto* quantity = qobject_cast<Input*>(controller->controls().allInputs.value(0).data());
    ASSERT_TRUE(quantity);
    type(quantity, typed);
    button(0)->click();
    ASSERT_TRUE(waitUntil([&] { return toastShown() == told; })) << toastShown().toStdString();
    EXPECT_EQ(quantity->text(), typed);
    // The same Input object shows that the page was not rebuilt, beyond the text being equal.
    EXPECT_EQ(controller->controls().allInputs.value(0).data(), quantity);
    EXPECT_EQ(server.requests().size(), sent);
}

} // namespace
