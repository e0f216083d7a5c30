/*
 * The tests put a page of three inputs on the controller, focus one of them, hand it a scanned
 * text and read the outcome from the fields, the recorder's hints, toasts and presses, and the
 * shared globe. Flags on the globe stand for the conditions a scan can meet, such as a request
 * under way or batch data being sent. Where a submit is expected, isSendGPS is often raised first,
 * so that the request ends up in delayRequestUrl and can be read there. Work the sink defers is
 * awaited with waitUntil(), because it runs only once events are processed.
 */
#include "InputSideFixture.h"

#include "PageStreamBuilder.h"
#include "controls/AlertPanel.h"
#include "controls/Text.h"
#include "core/RWFile.h"
#include "core/Tools.h"

#include "input/PageReaders.h"
#include "pagelink/SocketErrorHandler.h"
#include "platform/SimulatedCordlessScanners.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QThread>

// The scan sink: the guards that drop or refuse a scan, the text written into the focused input
// and checked, the focus moved on, the scan parked while stored batch data is being sent, and the
// page submitting itself from its last input.

namespace {

// The hint count is cumulative through the four scans: the playing hint adds none, the running
// commit makes it 1, the input's bar makes it 2 and the missing input makes it 3. The text "typed"
// is the marker that no scan was written, so it is checked once at the end.
TEST_F(InputSideTest, ScansAreDroppedOrRefusedByTheGuards) {
    arrive(threeInputs());
    focus(field(0));
    field(0)->setText(QStringLiteral("typed"));

    globe()->isHint = true;
    controller->barcodeData(QStringLiteral("111"), 1);
    EXPECT_TRUE(recorder->hints.isEmpty()) << "a playing hint drops the scan silently";
    globe()->isHint = false;

    globe()->isCommit = true;
    controller->barcodeData(QStringLiteral("222"), 1);
    // The flag goes down again before the next scan, so that the following refusal can only come
    // from the input's own bar.
    globe()->isCommit = false;
    // An ASSERT, because the next line takes the first element and must not run on an empty list.
    ASSERT_EQ(recorder->hints.size(), 1);
    const HintEntity& refusal = *recorder->hints.first();
    EXPECT_EQ(std::make_tuple(refusal.time, refusal.delay, refusal.count, refusal.method),
              std::make_tuple(4, 1, 2, 15));

    // The entity is changed after the page has arrived, and the next scan is refused for it: the
    // sink reads the live entity, not values taken at arrival.
    a->bar = 1;
    controller->barcodeData(QStringLiteral("333"), 1);
    EXPECT_EQ(recorder->hints.size(), 2);

    globe()->currentInput = QPointer<QWidget>();
    controller->barcodeData(QStringLiteral("444"), 1);
    EXPECT_EQ(recorder->hints.size(), 3);
    EXPECT_EQ(field(0)->text(), QStringLiteral("typed"));
    EXPECT_FALSE(field(0)->isScanCode);
}

TEST_F(InputSideTest, AValidScanFillsTheInputAndMovesTheFocusOn) {
    arrive(threeInputs());
    focus(field(0));
    controller->barcodeData(QStringLiteral("4901234567894"), 1);
    EXPECT_EQ(field(0)->text(), QStringLiteral("4901234567894"));
    EXPECT_FALSE(field(0)->isScanCode) << "the sink's texts pass the character check as typed ones";
    EXPECT_EQ(current(), field(1));
    // current() has already moved when barcodeData() returns, while the widget's keyboard focus
    // may need events to be processed, so it is polled.
    EXPECT_TRUE(waitUntil([&] { return field(1)->hasFocus(); }));
}

// A scan into the last input goes through the commit's character check as typed text does: what
// the input's characters do not fit submits nothing; what fits does (parked behind a GPS report,
// where it can be read).
TEST_F(InputSideTest, AScanOfCharactersTheInputRefusesSubmitsNothing) {
    PageArray page = threeInputs();
    c->format = 1;
    arrive(page);
    // The other inputs are filled, so that the third one's text is what decides whether the page
    // can be submitted.
    field(0)->setText(QStringLiteral("A1"));
    field(1)->setText(QStringLiteral("B2"));
    focus(field(2));
    globe()->isSendGPS = true;
    controller->barcodeData(QStringLiteral("LOT-42"), 1);
    EXPECT_EQ(field(2)->text(), QStringLiteral("LOT-42"));
    EXPECT_TRUE(globe()->delayRequestUrl.get().isEmpty());
    // Leaving the input and the commit refuse it alike; a shown toast keeps the second from showing.
    const QString digitsOnly = Tools::getLocalizedString(QStringLiteral("input_num"));
    // value(0) gives an empty string when no toast was shown, so a missing toast fails as a
    // mismatch. The count on the next line then holds for one toast or several, provided they all
    // carry this message.
    EXPECT_EQ(recorder->toasts.value(0), digitsOnly);
    EXPECT_EQ(recorder->toasts.count(digitsOnly), recorder->toasts.size());

    focus(field(2));
    // The second scan replaces the refused text rather than extending it: appended, the input
    // would hold "LOT-4242" and the request could not contain "c=42".
    controller->barcodeData(QStringLiteral("42"), 1);
    EXPECT_TRUE(globe()->delayRequestUrl.get().contains(QLatin1String("c=42")));
}

TEST_F(InputSideTest, ARefusedScanStaysInTheInputWithItsToast) {
    PageArray page = threeInputs();
    // Five characters meet a limit of three. The text stays for the user to see, the focus does
    // not move, and the toast ends with the limit itself, hence the "3" checked below.
    limitTo(*a, 3);
    arrive(page);
    focus(field(0));
    controller->barcodeData(QStringLiteral("12345"), 1);
    EXPECT_EQ(field(0)->text(), QStringLiteral("12345"));
    EXPECT_EQ(current(), field(0));
    ASSERT_FALSE(recorder->toasts.isEmpty());
    EXPECT_TRUE(recorder->toasts.last().endsWith(QStringLiteral("3")));
}

// The sink ends the editing of the input it wrote into, and that end checks the scanned text as it
// checks a typed one: a refusal sounds the input's bad hint with its toast, never its good hint;
// from the last input nothing is sent.
TEST_F(InputSideTest, TheEndOfTheScannedInputsEditingChecksTheText) {
    // One row of the table. An empty toast marks a scan that passes; any other toast is the
    // refusal expected for it.
    struct Case {
        const char* what;
        int position;
        int format;
        QString scanned;
        QString toast;
    };
    // The expected message is the localized text with the limit appended, here the 3 that
    // limitTo() sets for every row.
    const QString tooLong = Tools::getLocalizedString(QStringLiteral("input_length_more")) + "3";
    const QString digitsOnly = Tools::getLocalizedString(QStringLiteral("input_num"));
    const Case cases[] = {
        {"a text over a middle input's length", 0, digitsLettersSymbols, QStringLiteral("12345"), tooLong},
        {"letters in a middle input of digits", 0, 1, QStringLiteral("ABC"), digitsOnly},
        {"a text over the last input's length", 2, digitsLettersSymbols, QStringLiteral("12345"), tooLong},
        {"letters in the last input of digits", 2, 1, QStringLiteral("ABC"), digitsOnly},
        {"digits that fit", 0, 1, QStringLiteral("123"), QString()},
    };
    // The hints are recognised by pointer, not by content, so the two empty entities are still
    // told apart in the recorder.
    const auto good = std::make_shared<HintEntity>();
    const auto bad = std::make_shared<HintEntity>();
    for (const Case& row : cases) {
        SCOPED_TRACE(row.what);
        PageArray page = threeInputs();
        // Position 0 is the input a, and any other position is taken as c. A row for position 1
        // would set its limit on the wrong input unless this choice is extended.
        const std::shared_ptr<InputEntity> scanned = row.position == 0 ? a : c;
        scanned->format = row.format;
        limitTo(*scanned, 3);
        arrive(page);
        scanned->goodHintEntiy = good;
        scanned->badHintEntity = bad;
        field(0)->setText(QStringLiteral("A1"));
        field(1)->setText(QStringLiteral("B2"));
        focus(field(row.position));
        // The rows share one recorder and one globe, so whatever the previous row or the setup
        // above left is cleared just before the scan. A toast flag still raised would keep this
        // row's toast from showing.
        recorder->hints.clear();
        recorder->toasts.clear();
        globe()->isUIToastShow = false;
        globe()->isSendGPS = true;
        globe()->delayRequestUrl = QString();

        controller->barcodeData(row.scanned, 1);

        // With "ABC" in an input of digits, the bad hint is found, the good one is counted 0 times
        // and the first toast is the digits message. With "123", exactly at the limit of 3, the
        // good hint plays once and value(0) is empty, as the row's toast is.
        const bool refused = !row.toast.isEmpty();
        EXPECT_EQ(field(row.position)->text(), row.scanned);
        EXPECT_EQ(recorder->hints.contains(bad), refused);
        EXPECT_EQ(recorder->hints.count(good), refused ? 0 : 1);
        EXPECT_EQ(recorder->toasts.value(0), row.toast);
        if (row.position == 2) {
            EXPECT_TRUE(globe()->delayRequestUrl.get().isEmpty()) << "nothing is sent";
        }
    }
}

TEST_F(InputSideTest, ABoundButtonIsPressedWithoutValidation) {
    PageArray page = threeInputs();
    // Seven characters against a limit of one would be refused by validation, so the single press
    // and the absent toast show that the bound button is reached first.
    limitTo(*a, 1);
    auto bound = button(QStringLiteral("Find"), 21);
    // The button is tied to the input through its keyVal, which holds the input's parameter name.
    bound->keyVal = QStringLiteral("a");
    page.append(bound);
    arrive(page);
    focus(field(0));
    controller->barcodeData(QStringLiteral("toolong"), 1);
    EXPECT_EQ(recorder->presses.size(), 1);
    EXPECT_TRUE(recorder->toasts.isEmpty());
    EXPECT_EQ(current(), field(0));
}

// One scan is held at a time: "first" is parked in delayStr, and "second" neither replaces it nor
// is queued behind it.
TEST_F(InputSideTest, AScanDuringBatchSendingIsParkedAndReplayedOnceSendingEnds) {
    arrive(threeInputs());
    focus(field(0));
    globe()->isSendingBatchData = true;
    controller->barcodeData(QStringLiteral("first"), 1);
    controller->barcodeData(QStringLiteral("second"), 1);
    EXPECT_TRUE(controller->isDelayBarMsgShowed);
    EXPECT_EQ(controller->delayStr, QStringLiteral("first"));
    EXPECT_TRUE(field(0)->text().isEmpty());

    waitAndSeeNothing(1000);
    EXPECT_TRUE(field(0)->text().isEmpty()) << "still sending: the scan waits";
    // Nothing but this flag changes. The controller notices by itself that sending has ended and
    // replays the scan along the usual way, so the focus moves on as well.
    globe()->isSendingBatchData = false;
    EXPECT_TRUE(waitUntil([&] { return field(0)->text() == QStringLiteral("first"); }));
    EXPECT_FALSE(controller->isDelayBarMsgShowed);
    EXPECT_EQ(current(), field(1));
}

TEST_F(InputSideTest, TheLastScanSubmitsThePageAndKeepsOnlyTheFirstPartOfItsUrl) {
    // The submit address has two parts split at the semicolon: "next" becomes the request, and
    // "offline" is kept in batchFileOccurException.
    arrive(threeInputs(QStringLiteral("next;offline")));
    field(0)->setText(QStringLiteral("A1"));
    field(1)->setText(QStringLiteral("B2"));
    focus(field(2));
    globe()->isSendGPS = true;
    controller->barcodeData(QStringLiteral("C3"), 1);
    const QString parked = globe()->delayRequestUrl;
    EXPECT_TRUE(parked.startsWith(QStringLiteral("next?"))) << parked.toStdString();
    for (const char* value : {"a=A1", "b=B2", "c=C3"})
        EXPECT_TRUE(parked.contains(QLatin1String(value))) << value;
    EXPECT_EQ(globe()->batchFileOccurException.get(), QStringLiteral("offline"));
    EXPECT_EQ(current(), field(2)) << "a request behind a GPS report keeps the input";
}

TEST_F(InputSideTest, ABatchCommitPageStoresItsRecordLater) {
    PageArray page = threeInputs();
    // The page's closing element makes way for a button of type 66, whose presence sets
    // isExistFunc66Bt on arrival and turns the submit into a stored record.
    page.removeLast();
    page.append(button(QStringLiteral("Store"), 66, QStringLiteral("commit")));
    arrive(page);
    ASSERT_TRUE(controller->isExistFunc66Bt);
    QList<QByteArray> stored;
    // saveToBatchFile() hands out a replaceable function, so the record is caught here in memory.
    SocketErrorHandler::saveToBatchFile() = [&](const QByteArray& request) {
        stored.append(request);
        return true;
    };
    focus(field(2));
    controller->barcodeData(QStringLiteral("C3"), 1);
    // Still empty right after the scan: the record is written in a later turn of the event loop,
    // which waitUntil() lets run.
    EXPECT_TRUE(stored.isEmpty());
    ASSERT_TRUE(waitUntil([&] { return !stored.isEmpty(); }));
    EXPECT_TRUE(stored.first().startsWith("commit?"));
    EXPECT_TRUE(stored.first().contains("c=C3"));
}

TEST_F(InputSideTest, TheSimulatedScannerDeliversFromAnyThreadToTheControllerInCharge) {
    controller->readers().openScannerEntries();
    arrive(threeInputs());
    focus(field(0));
    QThread* reader =
        QThread::create([] { SimulatedCordlessScanners::getInstance()->scan(QStringLiteral("X9")); });
    reader->start();
    // This thread is blocked until the reader ends, so scan() cannot need it in order to return.
    // The text reaches the controller afterwards, while waitUntil() processes events. A QThread
    // may be deleted only once it has finished.
    reader->wait();
    delete reader;
    EXPECT_TRUE(waitUntil([&] { return field(0)->text() == QStringLiteral("X9"); }));
}

TEST_F(InputSideTest, ACachedSubmitPageIsShownWithoutAConnection) {
    storeCachedPage(batchFolder(), QStringLiteral("stock.zqk"), QStringLiteral("Cached stock"));
    globe()->serverByteStringVision = 17;
    arrive(threeInputs(QStringLiteral("file://stock")));
    focus(field(2));
    controller->barcodeData(QStringLiteral("C3"), 1);
    EXPECT_EQ(controller->allInputs().size(), 3) << "the cached page comes 0.6 s later";
    ASSERT_TRUE(waitUntil([&] { return controller->allInputs().isEmpty(); }));
    ASSERT_EQ(controller->controls().allTexts.size(), 1);
    EXPECT_EQ(controller->controls().allTexts.first()->text(), QStringLiteral("Cached stock"));
    EXPECT_EQ(globe()->currentBatchPageName.get(), QStringLiteral("file://stock"));
}

TEST_F(InputSideTest, ACachedPageNameCannotLeaveTheBatchFolder) {
    QDir outside = batchFolder();
    outside.cdUp();
    // The file really exists one level above the batch folder, where "../elsewhere" would lead.
    // The alert therefore comes from the name being refused, not from a file that is absent.
    storeCachedPage(outside, QStringLiteral("elsewhere.zqk"), QStringLiteral("Not a cached page"));
    arrive(threeInputs(QStringLiteral("file://../elsewhere")));
    focus(field(2));
    controller->barcodeData(QStringLiteral("C3"), 1);
    // The alert is not handed to the test, so it is searched for among all widgets by its type and
    // message, again on each poll.
    const auto notFound = [&] {
        for (QWidget* widget : QApplication::allWidgets())
            if (const auto* alert = qobject_cast<AlertPanel*>(widget);
                alert && alert->message() == Tools::getLocalizedString(QStringLiteral("batch_page_not_find")))
                return true;
        return false;
    };
    EXPECT_TRUE(waitUntil(notFound));
    EXPECT_EQ(controller->allInputs().size(), 3);
}

} // namespace
