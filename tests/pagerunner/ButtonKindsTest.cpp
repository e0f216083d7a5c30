/*
 * Presses buttons of many kinds on pages built in the test, and checks what is sent, stored,
 * opened or shown and whether the button stays highlighted. A test lets a page arrive, sets the
 * state of the shared globe, clicks, then reads the result from the client, the globe or the
 * controller. An empty currentRequestUrl stands for nothing sent. The globe and the client outlive
 * a test, so flags such as isCommit are put back by the test that raised them. OfflineButtons adds
 * a replaced batch store, which collects records in a list or refuses them.
 */
#include "PageAccessFixture.h"

#include "PageStreamBuilder.h"
#include "WindowPointer.h"

#include "colorcode/ColorCodeViewController.h"
#include "controls/AlertPanel.h"
#include "controls/BaseNavigationController.h"
#include "controls/RichBox.h"
#include "controls/ScrollView.h"
#include "controls/Text.h"
#include "core/Tools.h"
#include "input/PageReaders.h"
#include "pagelink/BatchRstService.h"
#include "pagelink/SocketErrorHandler.h"
#include "pagelink/TCPSocketClient.h"

#include <QApplication>
#include <QDesktopServices>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QTest>
#include <QUrl>

namespace {

// Takes the URLs the terminal asks the desktop to open.
class UrlSink : public QObject {
    Q_OBJECT
public:
    QList<QUrl> opened;
public slots:
    // QDesktopServices calls its handler by name through the meta-object, so this has to be a slot
    // of a Q_OBJECT class, and the moc output is included at the end.
    void open(const QUrl& url) { opened.append(url); }
};

class ButtonKinds : public PageAccessTest {
protected:
    // The client is shared between tests: an address left from an earlier one would make
    // nothingSent() false before any press.
    void SetUp() override {
        PageAccessTest::SetUp();
        client()->currentRequestUrl.clear();
        globe()->delayRequestUrl = QString();
    }

    static TCPSocketClient* client() { return TCPSocketClient::getInstall(); }
    static bool nothingSent() { return client()->currentRequestUrl.isEmpty(); }

    // A page with two inputs, the pressed button first.
    Button* pagePressing(int kind, const QString& url = {}) {
        // The order of arrival sets the indexes the tests use: the button is buttonAt(0), qty is
        // inputAt(0) and cnt is inputAt(1).
        auto qty = input(QStringLiteral("qty"));
        qty->format = 1;
        auto cnt = input(QStringLiteral("cnt"));
        cnt->format = 1;
        arrive({header(), button(QStringLiteral("B"), kind, url), qty, cnt});
        return buttonAt(0);
    }
};

struct QuietKindCase {
    int kind;
    bool highlighted;
};

// Kinds that send nothing, pressed while no request is in flight.
TEST_F(ButtonKinds, QuietKindsKeepOrDropTheHighlight) {
    // True means the button is still highlighted after the press, as with kinds 17 and 66. Each
    // button gets an address, so a kind that did send would leave it in the client.
    const QuietKindCase cases[] = {{3, false}, {17, true},  {19, false},  {24, false}, {33, false},
                                   {66, true}, {99, false}, {124, false}, {255, false}};
    for (const QuietKindCase& c : cases) {
        Button* button = pagePressing(c.kind, QStringLiteral("next"));
        button->click();
        EXPECT_EQ(button->isSelectedState(), c.highlighted) << c.kind;
        EXPECT_TRUE(nothingSent()) << c.kind;
    }
}

TEST_F(ButtonKinds, RequestInFlightLeavesEveryKindButTheImmediateOnes) {
    // Kind 19 drops its highlight when no request is in flight, as the test above shows. Here it
    // keeps it, because the press is turned away before the kind does its work.
    for (int kind : {1, 2, 5, 6, 19, 31, 95}) {
        Button* button = pagePressing(kind, QStringLiteral("next"));
        globe()->isCommit = true;
        button->click();
        EXPECT_TRUE(button->isSelectedState()) << kind;
        EXPECT_TRUE(nothingSent()) << kind;
        EXPECT_FALSE(globe()->mProgress.get()) << kind;
    }
    // Kind 25 is one of the immediate kinds: it switches the flag on although a request is in
    // flight.
    Button* scanValue = pagePressing(25);
    controller->isShowScanValue = false;
    globe()->isCommit = true;
    scanValue->click();
    EXPECT_TRUE(controller->isShowScanValue);
    globe()->isCommit = false;
}

TEST_F(ButtonKinds, FocusBackGoesToThePreviousInputAndWraps) {
    // With two inputs, stepping back from index 0 wraps to 1, and the next step returns to 0.
    Button* back = pagePressing(5);
    globe()->currentInput = QPointer<QWidget>(inputAt(0));
    back->click();
    EXPECT_EQ(globe()->currentInput.get(), inputAt(1));
    back->click();
    EXPECT_EQ(globe()->currentInput.get(), inputAt(0));
    EXPECT_TRUE(nothingSent());
}

TEST_F(ButtonKinds, TypingButtonsAppendWhatTheInputsAccept) {
    // The address is the text to type, a colon, then the inputs' names parted by semicolons.
    // "5:qty;cnt" turns 1 and 2 into 15 and 25. "5" names no input and changes nothing, "x:qty" is
    // refused by an input of format 1, and in "7:cnt:qty" the part after the second colon is
    // ignored, so only cnt becomes 27.
    const struct {
        const char* url;
        const char* qty;
        const char* cnt;
    } cases[] = {{"5:qty;cnt", "15", "25"}, {"5", "1", "2"}, {"x:qty", "1", "2"}, {"7:cnt:qty", "1", "27"}};
    for (const auto& c : cases) {
        Button* keypad = pagePressing(23, QString::fromLatin1(c.url));
        // Both texts are set again for each case, so no typed character carries over to the next.
        inputAt(0)->setText(QStringLiteral("1"));
        inputAt(1)->setText(QStringLiteral("2"));
        keypad->click();
        EXPECT_EQ(inputAt(0)->text(), QString::fromLatin1(c.qty)) << c.url;
        EXPECT_EQ(inputAt(1)->text(), QString::fromLatin1(c.cnt)) << c.url;
        EXPECT_TRUE(nothingSent()) << c.url;
    }
}

TEST_F(ButtonKinds, CameraScanWhileTheReaderIsOpenDoesNothing) {
    Button* scan = pagePressing(34);
    // The kept highlight marks a press that was turned away. The same button pressed with the
    // reader closed loses it, which shows that the flag alone made the difference.
    globe()->isOpenZbarScan = true;
    scan->click();
    EXPECT_TRUE(scan->isSelectedState());
    globe()->isOpenZbarScan = false;
    scan->click();
    EXPECT_FALSE(scan->isSelectedState());
}

TEST_F(ButtonKinds, ColourCodeButtonPushesItsScreen) {
    auto* navigation = new BaseNavigationController(controller);
    Button* colour = pagePressing(123);
    colour->click();
    auto* screen = qobject_cast<ColorCodeViewController*>(navigation->topViewController());
    ASSERT_TRUE(screen);
    // The screen reports to the colour code reader of the page that opened it, so its result
    // reaches that page.
    EXPECT_EQ(screen->colorCodeDelegate.data(), &controller->readers().colorCode());
    EXPECT_FALSE(colour->isSelectedState());
    screen->confirmCodeButton()->click();
    EXPECT_EQ(navigation->topViewController(), controller);
    // Qt deletes children with their parent. The controller is taken out first because the fixture
    // still owns it after the navigation is gone.
    controller->setParent(nullptr);
    delete navigation;
}

TEST_F(ButtonKinds, TelephoneOpensTheEscapedNumberEvenDuringARequest) {
    UrlSink sink;
    // The handler takes the place of the desktop's own for this scheme, so no dialler starts. It
    // is unset before the sink, a local object, goes out of scope.
    QDesktopServices::setUrlHandler(QStringLiteral("tel"), &sink, "open");
    Button* call = pagePressing(51, QStringLiteral("03 1234&x=1"));
    globe()->isCommit = true;
    call->click();
    globe()->isCommit = false;
    QDesktopServices::unsetUrlHandler(QStringLiteral("tel"));
    ASSERT_EQ(sink.opened.size(), 1);
    // The space, & and = come out as %20, %26 and %3D, so the whole text stays one number and
    // can't add a query of its own.
    EXPECT_EQ(sink.opened.first().toString(QUrl::FullyEncoded), "tel:03%201234%26x%3D1");
}

TEST_F(ButtonKinds, PressesWaitForBatchSendingAndGpsReports) {
    Button* first = pagePressing(2, QStringLiteral("P01;P02"));
    arrive({header(), button(QStringLiteral("A"), 1, QStringLiteral("A1")),
            button(QStringLiteral("B"), 1, QStringLiteral("B1;file://menu"))});
    // Presses during batch sending are remembered, not sent, and the later one wins: after A and B
    // the sender and the address are B's. The second part of B's address is kept for the case that
    // the batch file fails. One dialog serves both presses.
    globe()->isSendingBatchData = true;
    buttonAt(0)->click();
    buttonAt(1)->click();
    EXPECT_EQ(controller->jumpPageSender, buttonAt(1));
    EXPECT_EQ(controller->delayJumpPageStr, "B1");
    EXPECT_EQ(globe()->batchFileOccurException.get(), "file://menu");
    EXPECT_TRUE(nothingSent());
    EXPECT_TRUE(controller->delayDialog);
    EXPECT_EQ(controller->findChildren<AlertPanel*>().size(), 1);
    globe()->isSendingBatchData = false;
    Q_UNUSED(first);

    // During a GPS report the request is already built when it is put off: the held address is A1
    // with its query started, not the bare A1 of the button.
    globe()->isSendGPS = true;
    buttonAt(0)->click();
    globe()->isSendGPS = false;
    EXPECT_TRUE(nothingSent());
    EXPECT_TRUE(globe()->delayRequestUrl.get().startsWith("A1?"));
}

// Presses without a connection. The function that writes to the batch file is replaced, so a test
// sees each record handed over and can have the store refuse it.
class OfflineButtons : public ButtonKinds {
protected:
    void SetUp() override {
        ButtonKinds::SetUp();
        globe()->isOnLine = false;
        SocketErrorHandler::saveToBatchFile() = [this](const QByteArray& record) {
            if (storeRefuses)
                return false;
            stored.append(record);
            return true;
        };
    }
    // The function set in SetUp holds a pointer to this fixture, so it has to be replaced before
    // the fixture is destroyed. The one left behind accepts every record.
    void TearDown() override {
        SocketErrorHandler::saveToBatchFile() = [](const QByteArray&) { return true; };
        ButtonKinds::TearDown();
    }

    // Builds a page of a single text, which a test can recognise by its title, and hands its bytes
    // to the overload below.
    static void writeCachedPage(const QString& name, const QString& title) {
        XMLEntity head;
        head.bitmap = 1;
        TextEntity text;
        text.value = title;
        writeCachedPage(name, PageStreamBuilder().header(head).add(text).data());
    }

    // A page of the same name is overwritten. A failed assertion leaves only this helper, not the
    // test that called it, which then runs on without the page.
    static void writeCachedPage(const QString& name, const QByteArray& page) {
        const QString folder = BatchRstService::storedPagesFolder().value_or(QString());
        ASSERT_TRUE(QDir().mkpath(folder));
        QFile file(folder + QLatin1Char('/') + name + QStringLiteral(".zqk"));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(page);
    }

    // A form of a quantity taking any text and a button below it.
    void formWith(const std::shared_ptr<ButtonEntity>& save) {
        // Moves the caller's own button entity down rather than a copy.
        auto qty = input(QStringLiteral("qty"));
        qty->format = 7;
        save->point_y = 8;
        arrive({header(), qty, save});
    }

    QList<QByteArray> stored;
    // The batch file takes no record: a full disk or a full file.
    bool storeRefuses = false;
};

TEST_F(OfflineButtons, CommitIsStoredInBatchMode) {
    globe()->autoBath = QStringLiteral("1");
    auto qty = input(QStringLiteral("qty"));
    qty->format = 7;
    arrive({header(), button(QStringLiteral("Save"), 2, QStringLiteral("P01")), qty});
    inputAt(0)->setText(QStringLiteral("4"));
    buttonAt(0)->click();
    // With one address there is no stored page to show. The record is that address, a query, and
    // the form's values at its end.
    ASSERT_EQ(stored.size(), 1);
    EXPECT_TRUE(stored.first().startsWith("P01?"));
    EXPECT_TRUE(stored.first().endsWith("&qty=4"));
    EXPECT_TRUE(nothingSent());
    EXPECT_EQ(controller->uploadBtn, buttonAt(0));
}

TEST_F(OfflineButtons, TwoPartUrlShowsTheCachedPageAndStoresTheCommit) {
    RWFile::getInstance()->createDir(QStringLiteral("Batchs"));
    globe()->serverByteStringVision = 17;
    writeCachedPage(QStringLiteral("menu"), QStringLiteral("Offline menu"));
    auto qty = input(QStringLiteral("qty"));
    qty->format = 7;
    arrive({header(), button(QStringLiteral("Save"), 2, QStringLiteral("P01;file://menu")), qty});
    inputAt(0)->setText(QStringLiteral("9"));
    buttonAt(0)->click();
    // The stored page is shown through the event loop, so the events have to run before its
    // controls are read.
    QCoreApplication::processEvents();
    ASSERT_EQ(stored.size(), 1);
    EXPECT_TRUE(stored.first().startsWith("P01?"));
    EXPECT_TRUE(stored.first().endsWith("&qty=9"));
    // Offline the two parts change places: the second is the page to show, and the first is kept
    // as the address of the commit.
    EXPECT_EQ(globe()->commitUrlInBatch.get(), "P01");
    EXPECT_TRUE(globe()->isBatching);
    ASSERT_EQ(controller->controls().allTexts.size(), 1);
    EXPECT_EQ(controller->controls().allTexts.first()->text(), "Offline menu");
}

// A store the batch file refuses is told on both routes, the cached page's as the batch one. Only
// this test refuses stores, so no notice of another test's press counts here.
TEST_F(OfflineButtons, AFailedStoreIsToldOnBothRoutes) {
    RWFile::getInstance()->createDir(QStringLiteral("Batchs"));
    globe()->serverByteStringVision = 17;
    globe()->autoBath = QStringLiteral("1");
    globe()->window = QPointer<QWidget>(controller);
    controller->show();
    writeCachedPage(QStringLiteral("menu"), QStringLiteral("Offline menu"));
    storeRefuses = true;
    // The first address takes the route through the stored page, the second the plain batch route.
    // Each should raise one notice.
    for (const char* url : {"P01;file://menu", "P01"}) {
        arrive({header(), button(QStringLiteral("Save"), 2, QString::fromLatin1(url))});
        QTest::mouseClick(buttonAt(0), Qt::LeftButton, Qt::NoModifier, buttonAt(0)->rect().center());
    }
    EXPECT_TRUE(stored.isEmpty());
    // Searches all widgets of the application by text, so it doesn't matter which parent a notice
    // was given.
    const auto failures = [] {
        int shown = 0;
        for (const QWidget* widget : QApplication::allWidgets())
            if (const auto* label = qobject_cast<const QLabel*>(widget);
                label && label->text() == "Save Fail")
                ++shown;
        return shown;
    };
    // Each notice shows for a while and goes: both show at once.
    int most = 0;
    // Waits for two notices at the same moment and keeps the highest count seen for the failure
    // message. The exact check after it also catches a third notice.
    EXPECT_TRUE(waitUntil([&] { return (most = std::max(most, failures())) >= 2; })) << most;
    EXPECT_EQ(failures(), 2);
}

// A gloved double tap on a Save that stores the entry, whether the stored form shows again or the
// form stays with its values: the second tap lands within a phone's double-tap window and stores
// nothing; a deliberate tap after the window stores again.
TEST_F(OfflineButtons, TheSecondTapOfADoubleTapOnASaveThatStoredStoresNothing) {
    RWFile::getInstance()->createDir(QStringLiteral("Batchs"));
    globe()->serverByteStringVision = 17;
    globe()->autoBath = QStringLiteral("1");
    InputEntity qty;
    qty.type = 1;
    qty.format = 7;
    qty.param = QStringLiteral("qty");
    writeCachedPage(QStringLiteral("order"),
                    PageStreamBuilder()
                        .header(*header())
                        .add(qty)
                        .add(*button(QStringLiteral("Save"), 2, QStringLiteral("saved;file://order")))
                        .data());
    // The second address is the stored form, shown again empty; with one address the form stays.
    const struct {
        const char* url;
        int secondAfterMs;
        QList<QByteArray> quantities;
    } cases[] = {
        {"saved;file://order", 100, {"301"}},
        {"saved;file://order", 600, {"301", ""}},
        {"saved", 100, {"301"}},
        {"saved", 600, {"301", "301"}},
    };
    controller->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(controller));
    WindowPointer mouse(controller->windowHandle(), WindowPointer::By::Mouse);
    // Worked out anew for each tap, since the button may by then be another one on a page shown
    // again.
    const auto saveAt = [this] { return buttonAt(0)->mapTo(controller, buttonAt(0)->rect().center()); };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.url << ", second tap " << c.secondAfterMs << " ms on");
        stored.clear();
        formWith(button(QStringLiteral("Save"), 2, QString::fromLatin1(c.url)));
        inputAt(0)->setText(QStringLiteral("301"));
        // Turns null when the button is destroyed. Where the form shows again, the wait below
        // needs that as well as a new button, so the second tap can't land on the old page.
        const QPointer<Button> first = buttonAt(0);
        const bool showsAgain = QByteArray(c.url).contains("file://");
        mouse.tap(saveAt());
        ASSERT_TRUE(waitUntil([&] { return stored.size() == 1 && buttonAt(0) && (!showsAgain || !first); }))
            << "the entry is stored";
        mouse.tapAfter(saveAt(), c.secondAfterMs);
        QCoreApplication::processEvents();
        // Has to stop the test on a mismatch, because the loop reads quantities by the index of
        // the stored records.
        ASSERT_EQ(stored.size(), c.quantities.size());
        for (qsizetype i = 0; i < stored.size(); ++i) {
            EXPECT_TRUE(stored[i].startsWith("saved?")) << stored[i].toStdString();
            EXPECT_TRUE(stored[i].endsWith("&qty=" + c.quantities[i])) << stored[i].toStdString();
        }
    }
}

// No page of this name was written. The press must end with the progress display gone and nothing
// stored, not only with the alert.
TEST_F(OfflineButtons, MissingCachedPageShowsItsAlert) {
    arrive({header(), button(QStringLiteral("Menu"), 1, QStringLiteral("file://nowhere"))});
    buttonAt(0)->click();
    EXPECT_FALSE(globe()->mProgress.get());
    EXPECT_TRUE(stored.isEmpty());
    // The alert is looked for among the application's windows; others fail the cast and are passed
    // over. Comparing with the localized text keeps the check independent of the language.
    const auto alerts = QApplication::topLevelWidgets();
    const bool shown = std::any_of(alerts.begin(), alerts.end(), [](QWidget* w) {
        auto* alert = qobject_cast<AlertPanel*>(w);
        return alert && alert->isVisible() &&
               alert->message() == Tools::getLocalizedString(QStringLiteral("batch_page_not_find"));
    });
    EXPECT_TRUE(shown);
}

} // namespace

#include "ButtonKindsTest.moc"
