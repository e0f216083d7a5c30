#include "PageAccessFixture.h"

#include "controls/AlertPanel.h"
#include "controls/HPopup.h"
#include "controls/InputControl.h"
#include "controls/PopUpView.h"
#include "controls/ScrollView.h"
#include "input/PageReaders.h"
#include "pagelink/TCPSocketClient.h"

#include <QApplication>
#include <QTest>

namespace {

constexpr int commitKind = 2;
constexpr int closeKind = 31;
constexpr int mayTakeFocus = 2;
constexpr int hiddenType = 10;
constexpr int fadeDeadlineMs = 10000;

class PopupsAndParkedPresses : public PageAccessTest {
protected:
    void SetUp() override {
        PageAccessTest::SetUp();
        client()->currentRequestUrl.clear();
        client()->allSubXmlEntitys.clear();
    }

    static TCPSocketClient* client() { return TCPSocketClient::getInstall(); }

    // An input taking any text.
    static std::shared_ptr<InputEntity> field(const QString& param, int row = 3) {
        auto e = input(param);
        e->format = 7;
        e->point_y = row;
        return e;
    }

    static std::shared_ptr<SubXmlEntity> subPage(const QString& name) {
        auto sub = std::make_shared<SubXmlEntity>();
        sub->name = name;
        sub->dialog = 2;
        sub->bitmap = 1;
        sub->width = 16;
        sub->height = 8;
        auto copied = field(QStringLiteral("qty"));
        auto batch = field(QStringLiteral("batch"), 5);
        batch->focus = mayTakeFocus;
        // A hidden input sending the remembered lot.
        auto lot = typed(QStringLiteral("lot"), hiddenType, {}, QStringLiteral("=lot"));
        sub->allSubEntity = {copied, batch, lot, button(QStringLiteral("Close"), closeKind)};
        return sub;
    }

    // A page with the inputs qty and ref, a button asking for the URL and a Send button committing
    // the page.
    void pageWithButton(const QString& url, int kind = 1) {
        arrive({header(), field(QStringLiteral("qty")), field(QStringLiteral("ref"), 6),
                button(QStringLiteral("Open"), kind, url),
                button(QStringLiteral("Send"), commitKind, QStringLiteral("next")),
                subPage(QStringLiteral("SUB"))});
        inputAt(0)->setText(QStringLiteral("5"));
        inputAt(1)->setText(QStringLiteral("R1"));
    }

    static void click(QWidget* button) {
        QTest::mouseClick(button, Qt::LeftButton, Qt::NoModifier, button->rect().center());
    }

    // Opens the sub-page with the page's Open button; the pop-up's batch input takes the text.
    QPointer<QWidget> openAndFill(const QString& batch) {
        click(buttonAt(0));
        QPointer<QWidget> container = controller->mPopup;
        if (container)
            qobject_cast<Input*>(controller->allInputs().constLast())->setText(batch);
        return container;
    }

    // Presses the pop-up's Close button and waits until it has faded out.
    bool closeWithItsButton() {
        click(controller->allButtons().constLast());
        return waitUntil([this] { return !controller->mPopup; }, fadeDeadlineMs);
    }

    static QString inputText(QWidget* input) {
        auto* field = qobject_cast<Input*>(input);
        return field ? field->text() : QString();
    }
};

TEST_F(PopupsAndParkedPresses, AButtonNamingASubPageOpensItFilledFromThePage) {
    pageWithButton(QStringLiteral("SUB?qty&ref:batch"));
    buttonAt(0)->click();
    EXPECT_TRUE(client()->currentRequestUrl.isEmpty());
    EXPECT_TRUE(globe()->isShowPopup);
    ASSERT_TRUE(controller->mPopup);
    EXPECT_TRUE(qobject_cast<PopUpView*>(controller->mPopup.data()));
    EXPECT_EQ(globe()->popupDict.get(), (QVariantMap{{"qty", "5"}, {"batch", "R1"}}));
    // The pop-up's inputs join the page: four inputs, the pop-up's own filled.
    const QList<QWidget*> inputs = controller->allInputs();
    ASSERT_EQ(inputs.size(), 4);
    EXPECT_EQ(inputText(inputs[2]), "5");
    EXPECT_EQ(inputText(inputs[3]), "R1");
    EXPECT_TRUE(inputs[3]->parentWidget() && controller->mPopup->isAncestorOf(inputs[3]));
}

TEST_F(PopupsAndParkedPresses, TheNextCommitSendsThePopupsControls) {
    pageWithButton(QStringLiteral("SUB"));
    buttonAt(0)->click();
    ASSERT_EQ(controller->allInputs().size(), 4);
    qobject_cast<Input*>(controller->allInputs()[3])->setText(QStringLiteral("B7"));
    EXPECT_TRUE(controller->setCommitParam(QStringLiteral("next?")).contains(QStringLiteral("&batch=B7")));
}

// Closed, the pop-up hides with its values: the page's later commit sends them after the page's
// own, and its input no longer takes the focus or the next input's turn.
TEST_F(PopupsAndParkedPresses, AClosedPopUpsValuesGoWithTheLaterCommitInPageOrder) {
    pageWithButton(QStringLiteral("SUB?qty&ref:batch"));
    const QPointer<QWidget> container = openAndFill(QStringLiteral("B7"));
    ASSERT_TRUE(container);
    qobject_cast<Input*>(controller->allInputs()[2])->setText(QStringLiteral("59"));
    globe()->currentInput = QPointer<QWidget>(controller->allInputs()[3]);
    ASSERT_TRUE(closeWithItsButton());
    EXPECT_FALSE(globe()->isShowPopup);
    ASSERT_TRUE(container);
    EXPECT_TRUE(container->isHidden());
    EXPECT_FALSE(globe()->currentInput.get()) << "a scan would go into the hidden input";

    globe()->currentInput = QPointer<QWidget>(inputAt(1));
    QTest::keyClick(&InputControl::of(inputAt(1))->editor(), Qt::Key_Return);
    EXPECT_NE(globe()->currentInput.get(), controller->allInputs()[2]) << "the hidden input took the turn";

    click(buttonAt(1));
    EXPECT_TRUE(client()->currentRequestUrl.endsWith(QStringLiteral("&qty=5&ref=R1&qty=59&batch=B7")))
        << client()->currentRequestUrl.toStdString();
}

// Closed, the pop-up gives the page back its own extents, which the pop-up's build counted afresh;
// the room the keyboard took below the page while it showed is not among them.
TEST_F(PopupsAndParkedPresses, ClosedThePopUpGivesThePageItsOwnExtentsBack) {
    pageWithButton(QStringLiteral("SUB"));
    const float height = globe()->highestUI;
    const float width = globe()->widthestUI;
    ScrollView* page = controller->contentView();
    page->setContentSize(QSizeF(page->width(), height + globe()->mDefaultKeyBoardHeight + 60));
    ASSERT_TRUE(openAndFill(QStringLiteral("B7")));
    ASSERT_NE(globe()->highestUI, height) << "the pop-up's own";
    ASSERT_TRUE(closeWithItsButton());
    EXPECT_FALSE(globe()->isShowPopup);
    EXPECT_FLOAT_EQ(globe()->highestUI, height);
    EXPECT_FLOAT_EQ(globe()->widthestUI, width);
    EXPECT_TRUE(client()->currentRequestUrl.isEmpty());
}

// Once Close is pressed, a sled barcode goes into none of the pop-up's inputs, neither while it
// fades out nor after: no input takes it, so the cannot-scan notice plays. The page's Send carries
// the pop-up's values as they were.
TEST_F(PopupsAndParkedPresses, OnceCloseIsPressedThePopUpsInputsTakeNoScan) {
    pageWithButton(QStringLiteral("SUB?qty&ref:batch"));
    ASSERT_TRUE(openAndFill(QStringLiteral("B7")));
    QWidget* batch = controller->allInputs().constLast();
    globe()->currentInput = QPointer<QWidget>(batch);
    click(controller->allButtons().constLast());
    for (const bool fadedOut : {false, true}) {
        SCOPED_TRACE(fadedOut ? "faded out" : "fading out");
        if (fadedOut)
            ASSERT_TRUE(waitUntil([this] { return !controller->mPopup; }, fadeDeadlineMs));
        else
            ASSERT_TRUE(controller->mPopup);
        ASSERT_TRUE(waitUntil([] { return !globe()->isRunCantScan; }, fadeDeadlineMs));
        controller->readers().asReaderSled().scanDataReceived("HID-0.15", 0);
        EXPECT_EQ(inputText(batch), "B7");
        EXPECT_TRUE(waitUntil([] { return globe()->isRunCantScan.load(); })) << "the notice plays";
    }

    // The notice holds the page's buttons while it plays.
    ASSERT_TRUE(waitUntil([] { return !globe()->isRunCantScan; }, fadeDeadlineMs));
    click(buttonAt(1));
    EXPECT_TRUE(client()->currentRequestUrl.endsWith(QStringLiteral("&qty=5&ref=R1&qty=5&batch=B7")))
        << client()->currentRequestUrl.toStdString();
}

// Opened again, the sub-page is built anew from the page and takes the place of the closed one:
// the commit carries each of its keys once, with the value last given, its hidden input's too. The
// next page drops it.
TEST_F(PopupsAndParkedPresses, APopUpOpenedAgainTakesThePlaceOfTheClosedOneAndTheNextPageDropsIt) {
    globe()->previousBatchPageParams = QVariantMap{{"lot", "L1"}};
    pageWithButton(QStringLiteral("SUB?qty&ref:batch"));
    const QPointer<QWidget> first = openAndFill(QStringLiteral("B7"));
    ASSERT_TRUE(closeWithItsButton());
    click(buttonAt(0));
    const QPointer<QWidget> second = controller->mPopup;
    ASSERT_TRUE(second && second != first);
    const QList<QWidget*> inputs = controller->allInputs();
    ASSERT_EQ(inputs.size(), 4);
    EXPECT_EQ(inputText(inputs[3]), "R1");
    EXPECT_EQ(globe()->currentInput.get(), inputs[3]);
    EXPECT_TRUE(waitUntil([&] { return !first; }, fadeDeadlineMs));

    qobject_cast<Input*>(inputs[3])->setText(QStringLiteral("B8"));
    ASSERT_TRUE(closeWithItsButton());
    const QString sent = controller->setCommitParam(QStringLiteral("next?"));
    EXPECT_TRUE(sent.endsWith(QStringLiteral("&qty=5&ref=R1&qty=5&batch=B8"))) << sent.toStdString();
    EXPECT_EQ(sent.count(QStringLiteral("lot=L1")), 1) << sent.toStdString();

    arrive({header(), field(QStringLiteral("other"))});
    EXPECT_TRUE(waitUntil([&] { return !second; }, fadeDeadlineMs));
    EXPECT_EQ(controller->allInputs().size(), 1);
}

TEST_F(PopupsAndParkedPresses, AnUnknownSubPageIsRequested) {
    pageWithButton(QStringLiteral("OTHER?qty"), 1);
    buttonAt(0)->click();
    EXPECT_FALSE(globe()->isShowPopup);
    EXPECT_TRUE(client()->currentRequestUrl.startsWith(QStringLiteral("OTHER?qty&")))
        << client()->currentRequestUrl.toStdString();
}

TEST_F(PopupsAndParkedPresses, TheLastParkedButtonIsPressedOnceSendingEnds) {
    arrive({header(), button(QStringLiteral("A"), 1, QStringLiteral("A1")),
            button(QStringLiteral("B"), 1, QStringLiteral("B1"))});
    globe()->isSendingBatchData = true;
    buttonAt(0)->click();
    buttonAt(1)->click();
    buttonAt(0)->click();
    buttonAt(1)->click();
    EXPECT_EQ(controller->findChildren<AlertPanel*>().size(), 1);
    EXPECT_TRUE(controller->isDelayBarMsgShowed);
    waitAndSeeNothing(700);
    EXPECT_TRUE(client()->currentRequestUrl.isEmpty());
    globe()->isSendingBatchData = false;
    ASSERT_TRUE(waitUntil([] { return !client()->currentRequestUrl.isEmpty(); }));
    EXPECT_TRUE(client()->currentRequestUrl.startsWith(QStringLiteral("B1?")));
    EXPECT_FALSE(controller->isDelayBarMsgShowed);
    ASSERT_TRUE(
        waitUntil([this] { return !controller->delayDialog || !controller->delayDialog->isVisible(); }));
}

// While stored records go out, the request in flight is one of theirs: a tap on a jump then waits for
// them with the notice, as one between two records does, and is pressed once they are sent.
TEST_F(PopupsAndParkedPresses, ATapWhileAStoredRecordIsInFlightWaitsWithTheNotice) {
    arrive({header(), button(QStringLiteral("B"), 1, QStringLiteral("cb"))});
    globe()->isSendingBatchData = true;
    globe()->isCommit = true;
    click(buttonAt(0));
    EXPECT_TRUE(controller->isDelayBarMsgShowed);
    EXPECT_EQ(controller->findChildren<AlertPanel*>().size(), 1);
    EXPECT_TRUE(client()->currentRequestUrl.isEmpty());
    globe()->isCommit = false;
    globe()->isSendingBatchData = false;
    ASSERT_TRUE(waitUntil([] { return !client()->currentRequestUrl.isEmpty(); }));
    EXPECT_TRUE(client()->currentRequestUrl.startsWith(QStringLiteral("cb?")));
}

TEST_F(PopupsAndParkedPresses, AParkedInputEndWinsOverALaterButton) {
    arrive({header(), button(QStringLiteral("A"), 1, QStringLiteral("A1")),
            button(QStringLiteral("Two"), 1, QStringLiteral("2"))});
    globe()->isSendingBatchData = true;
    buttonAt(1)->click();
    buttonAt(0)->click();
    EXPECT_EQ(controller->jumpPageSender, buttonAt(0));
    globe()->isSendingBatchData = false;
    ASSERT_TRUE(waitUntil([this] { return !controller->isDelayBarMsgShowed; }));
    waitAndSeeNothing(100);
    EXPECT_TRUE(client()->currentRequestUrl.isEmpty());
}

TEST_F(PopupsAndParkedPresses, ANewPageDropsTheParkedPressButTheNoticeGoes) {
    arrive({header(), button(QStringLiteral("A"), 1, QStringLiteral("A1"))});
    globe()->isSendingBatchData = true;
    buttonAt(0)->click();
    arrive({header(), button(QStringLiteral("C"), 1, QStringLiteral("C1"))});
    controller->setJumpPageSender(buttonAt(0));
    globe()->isSendingBatchData = false;
    ASSERT_TRUE(waitUntil([this] { return !controller->isDelayBarMsgShowed; }));
    waitAndSeeNothing(100);
    EXPECT_TRUE(client()->currentRequestUrl.isEmpty());
}

} // namespace
