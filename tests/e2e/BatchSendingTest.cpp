#include "BatchFileFixture.h"
#include "PageStreamBuilder.h"
#include "ServedTerminal.h"
#include "ShownAlert.h"
#include "WindowPointer.h"

#include "controls/BaseNavigationController.h"
#include "controls/Button.h"
#include "controls/GroupedTable.h"
#include "controls/Input.h"
#include "controls/Message.h"
#include "controls/Text.h"
#include "core/DataRoot.h"
#include "core/Globe.h"
#include "core/RWFile.h"
#include "core/Tools.h"
#include "devices/DensoSP1ToolService.h"
#include "pagerunner/BatchSendDataViewController.h"
#include "platform/ReaderConsole.h"
#include "platform/SimulatedSledLibrary.h"

#include <QDir>
#include <QKeyEvent>
#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <QThread>

#include <gtest/gtest.h>

#include <optional>

namespace {

// The quantities the requests carried, in the order they came.
QStringList quantitiesOf(const QList<QJsonObject>& requests) {
    QStringList quantities;
    for (const QJsonObject& request : requests)
        quantities.append(request["qty"].toString());
    return quantities;
}

// A page with a quantity, after an item that readers fill where asked for, a button that commits
// them to "save", and the further buttons.
QByteArray commitPage(const QString& title, const QList<ButtonEntity>& further = {}, bool withItem = false,
                      const QString& saveAddress = QStringLiteral("save")) {
    XMLEntity header;
    header.bitmap = 1;
    TextEntity text;
    text.value = title;
    text.point_x = 1;
    text.point_y = 1;
    text.size = 1;
    PageStreamBuilder page;
    page.header(header).add(text);
    if (withItem)
        page.add(scanPageInput(QStringLiteral("item"), 2, 3, QString()));
    page.add(scanPageInput(QStringLiteral("qty"), 3, 1, QString()))
        .add(pageButton(QStringLiteral("Save"), 2, saveAddress, 6));
    for (const ButtonEntity& button : further)
        page.add(button);
    return page.data();
}

// The server's answer to a stored record: its button of kind 17 sends the next record by itself.
QByteArray savedPage() {
    XMLEntity header;
    header.bitmap = 1;
    TextEntity text;
    text.value = QStringLiteral("Saved");
    return PageStreamBuilder()
        .header(header)
        .add(text)
        .add(pageButton(QStringLiteral("Next"), 17, {}, 6))
        .data();
}

QByteArray messagePage() {
    XMLEntity header;
    header.bitmap = 1;
    return PageStreamBuilder().header(header).message("Stock locked").data();
}

// The SP1 sled in range for one test.
struct AttachedSled {
    AttachedSled() {
        detach();
        EXPECT_EQ(console.execute(QStringLiteral("sp1 attach SP1-QUBi")), "ok");
    }
    ~AttachedSled() { detach(); }
    static void detach() {
        DensoSP1ToolService::getInstance()->reset();
        SimulatedSledLibrary::getInstance()->reset();
    }
    static bool barcodeOpen() {
        return SimulatedSledLibrary::getInstance()->scannerInUse()->state.barcodeOpen;
    }

    ReaderConsole console{readerConsoleFamilies()};
};

// The terminal with automatic batch mode, a stored offline page and the network check every
// second, against a page server that goes away and comes back on its port.
class BatchSendingLoop : public ServedTerminal {
protected:
    void SetUp() override {
        RWFile* config = RWFile::getInstance();
        config->copyFile();
        config->writePropertiesToFile(QStringLiteral("network_check"), QStringLiteral("1"));
        config->writePropertiesToFile(QStringLiteral("check_network_time"), QStringLiteral("1"));
        config->writePropertiesToFile(QStringLiteral("autoBatch"), QStringLiteral("1"));
        const QString batchs = DataRoot::documentsFolder(QStringLiteral("Batchs"));
        QDir().mkpath(batchs);
        storeOfflinePage(commitPage(QStringLiteral("Offline")));
        write(QStringLiteral("index"), commitPage(QStringLiteral("Online")));
    }

    static void storeOfflinePage(const QByteArray& page) {
        QFile stored(DataRoot::documentsFolder(QStringLiteral("Batchs")) + QStringLiteral("/batchmenu.zqk"));
        ASSERT_TRUE(stored.open(QIODevice::WriteOnly));
        stored.write(page);
    }

    // The server goes, a commit fails into the stored page and is stored, two commits on that page
    // are stored a second apart, and the server comes back on its port.
    void storeThreeWhileTheServerIsGone(const QStringList& serverOptions = {}) {
        startTerminal(serverOptions);
        ASSERT_TRUE(shows(QStringLiteral("Online")));
        server.stop();
        commit(QStringLiteral("1"));
        ASSERT_TRUE(shows(QStringLiteral("Offline")));
        ASSERT_TRUE(waitUntil([&] { return storedRecords().size() == 1; })) << 1;
        for (int record = 2; record <= 3; ++record) {
            QThread::msleep(1100);
            commit(QString::number(record));
            ASSERT_TRUE(waitUntil([&] { return storedRecords().size() == record; })) << record;
        }
        EXPECT_TRUE(server.requests().isEmpty() || server.requests().size() == 1);
        ASSERT_TRUE(server.restart());
    }

    // Types the quantity, the page's last input, and presses Save.
    void commit(const QString& quantity) {
        ASSERT_TRUE(waitUntil([this] { return !controller->controls().allInputs.isEmpty(); }));
        QWidget* input = controller->controls().allInputs.constLast().data();
        input->setFocus();
        if (auto* line = qobject_cast<Input*>(input))
            line->setText(quantity);
        controller->controls().allButtons.value(0)->click();
    }

    bool shows(const QString& text) {
        return waitUntil([&] {
            const PageControls& page = controller->controls();
            return !page.allTexts.isEmpty() && page.allTexts.first() && page.allTexts.first()->text() == text;
        });
    }

    static QList<QByteArray> storedRecords() {
        return BatchFileFixture::read(DataRoot::documentsFolder(QStringLiteral("Batchs")) +
                                      QStringLiteral("/batch.rst"))
            .records;
    }
    static bool batchFileGone() {
        return !QFile::exists(DataRoot::documentsFolder(QStringLiteral("Batchs")) +
                              QStringLiteral("/batch.rst"));
    }

    QList<QJsonObject> saveRequests() const { return requestsFor(QStringLiteral("save")); }

    QList<QJsonObject> requestsFor(const QString& page) const { return server.keysOfRequestsFor(page); }

    // The window shown, for presses and lifts through it.
    QWidget* shownWindow() {
        QWidget* window = controller->window();
        window->show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(window));
        finger = WindowPointer(window->windowHandle(), WindowPointer::By::Finger);
        return window;
    }

    QPoint centreOf(const QWidget* control) const {
        return control->mapTo(controller->window(), control->rect().center());
    }

    // A finger taps the button of the dialog showing, where the operator sees it, whatever lies
    // over it; false when no dialog with one button shows.
    bool tapShownDialog() {
        for (AlertPanel* alert : controller->window()->findChildren<AlertPanel*>()) {
            const QList<QPushButton*> buttons = alert->findChildren<QPushButton*>();
            if (alert->isVisible() && buttons.size() == 1) {
                finger.tap(centreOf(buttons.first()));
                return true;
            }
        }
        return false;
    }

    static void expectBatchFlagsClear() {
        Globe* globe = Globe::getInstall();
        EXPECT_FALSE(globe->isSendBatch);
        EXPECT_FALSE(globe->isSendingBatchData);
        EXPECT_FALSE(globe->isBatching);
        EXPECT_FALSE(globe->isBatchThreadStarted);
    }

    WindowPointer finger{nullptr, WindowPointer::By::Finger};
};

TEST_F(BatchSendingLoop, StoredRecordsGoOutByThemselvesWhenTheServerIsBack) {
    write(QStringLiteral("save"), savedPage());
    storeThreeWhileTheServerIsGone();
    ASSERT_TRUE(waitUntil([&] { return saveRequests().size() == 3 && batchFileGone(); }, 20000))
        << saveRequests().size();
    ASSERT_TRUE(waitUntil([] { return !Globe::getInstall()->isSendBatch; }));

    const QList<QJsonObject> saves = saveRequests();
    QStringList times;
    QStringList requestIds;
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(saves[i]["qty"].toString(), QString::number(i + 1));
        const QString bi = saves[i]["_bi"].toString();
        EXPECT_TRUE(bi.endsWith(i < 2 ? QLatin1String("B") : QLatin1String("LB"))) << bi.toStdString();
        EXPECT_FALSE(bi.endsWith(QLatin1String("LB")) && i < 2) << bi.toStdString();
        times.append(bi.left(14));
        requestIds.append(saves[i]["_ri"].toString());
    }
    EXPECT_LT(times[0], times[1]);
    EXPECT_LT(times[1], times[2]);
    EXPECT_EQ(QSet<QString>(requestIds.begin(), requestIds.end()).size(), 3);
    EXPECT_FALSE(requestIds.contains(QString()));
    EXPECT_TRUE(shows(QStringLiteral("Offline")));
    expectBatchFlagsClear();
}

// A tap on a page's jump while the first stored record is in flight is told with the notice and sent
// once every record is.
TEST_F(BatchSendingLoop, ATapWhileTheRecordsGoOutIsToldAndSentAfterThem) {
    write(QStringLiteral("save"), savedPage());
    write(QStringLiteral("cb"), textPage(QStringLiteral("Called back")));
    storeOfflinePage(
        commitPage(QStringLiteral("Offline"), {pageButton(QStringLiteral("B"), 1, QStringLiteral("cb"), 9)}));
    storeThreeWhileTheServerIsGone({QStringLiteral("--delay"), QStringLiteral("1500")});
    ASSERT_TRUE(waitUntil([&] { return saveRequests().size() == 1; }, 20000));
    QPushButton* b = controller->controls().allButtons.value(1);
    ASSERT_TRUE(b && b->text() == QLatin1String("B"));
    QTest::mouseClick(b, Qt::LeftButton, {}, b->rect().center());
    EXPECT_TRUE(controller->isDelayBarMsgShowed) << "the tap went without a word";

    ASSERT_TRUE(waitUntil([&] { return !requestsFor(QStringLiteral("cb")).isEmpty(); }, 20000))
        << saveRequests().size();
    QStringList pages;
    for (const QJsonObject& request : server.requests())
        pages.append(request["page"].toString());
    EXPECT_EQ(pages.filter(QStringLiteral("save")).size(), 3) << pages.join(' ').toStdString();
    EXPECT_EQ(pages.constLast(), QStringLiteral("cb")) << pages.join(' ').toStdString();
    EXPECT_EQ(requestsFor(QStringLiteral("cb")).size(), 1);
    EXPECT_TRUE(waitUntil([&] { return !controller->isDelayBarMsgShowed; }));
}

// The stored records going out are not the page's request: a sled barcode then lands in the focused
// input as typed keys do, and the Save pressed meanwhile is stored behind them and goes in its turn.
TEST_F(BatchSendingLoop, ABarcodeWhileTheRecordsGoOutLandsInTheFocusedInput) {
    AttachedSled sled;
    write(QStringLiteral("save"), savedPage());
    storeOfflinePage(commitPage(QStringLiteral("Offline"), {}, true));
    storeThreeWhileTheServerIsGone({QStringLiteral("--delay"), QStringLiteral("1500")});
    ASSERT_TRUE(waitUntil([&] { return saveRequests().size() == 1; }, 20000));

    auto* item = qobject_cast<Input*>(controller->controls().allInputs.value(0).data());
    auto* quantity = qobject_cast<Input*>(controller->controls().allInputs.value(1).data());
    ASSERT_TRUE(item && quantity);
    item->setFocus();
    Globe* globe = Globe::getInstall();
    ASSERT_TRUE(waitUntil([&] { return globe->currentInput.get() == item && sled.barcodeOpen(); }));
    ASSERT_TRUE(waitUntil([&] { return globe->isCommit && globe->isSendBatch; })) << "a stored record is out";
    ASSERT_EQ(sled.console.execute(QStringLiteral("sp1 barcode A SC604")), "ok");
    ASSERT_TRUE(waitUntil([&] { return item->text() == QLatin1String("SC604"); }));
    ASSERT_TRUE(waitUntil([&] { return globe->currentInput.get() == quantity; }));
    quantity->setText(QStringLiteral("604"));
    controller->controls().allButtons.value(0)->click();

    ASSERT_TRUE(waitUntil([&] { return saveRequests().size() == 4 && batchFileGone(); }, 20000))
        << saveRequests().size();
    const QJsonObject last = saveRequests().last();
    EXPECT_EQ(last["item"].toString(), QStringLiteral("SC604"));
    EXPECT_EQ(last["qty"].toString(), QStringLiteral("604"));
    EXPECT_TRUE(last.contains("_bi")) << "stored behind the records, not held for after them";
}

// A Save while the stored records go out is stored behind them at once, where a quit or a crash
// cannot lose it, and goes in its turn; the dialog after each record counts it among them.
TEST_F(BatchSendingLoop, ASaveWhileTheRecordsGoOutIsStoredBehindThemAtOnce) {
    write(QStringLiteral("save"), textPage(QStringLiteral("Saved")));
    storeThreeWhileTheServerIsGone({QStringLiteral("--delay"), QStringLiteral("1500")});
    ASSERT_TRUE(waitUntil([&] { return saveRequests().size() == 1; }, 20000));
    commit(QStringLiteral("4"));
    const QList<QByteArray> stored = storedRecords();
    ASSERT_FALSE(stored.isEmpty());
    EXPECT_TRUE(stored.constLast().contains("qty=4&")) << "the Save is held in memory only";
    EXPECT_FALSE(controller->isDelayBarMsgShowed);

    QStringList counted;
    for (int record = 1; record <= 4; ++record) {
        AlertPanel* dialog = nullptr;
        ASSERT_TRUE(
            waitUntil([&] { return (dialog = shownAlertUnder(controller->window())) != nullptr; }, 20000))
            << record;
        counted.append(dialog->message());
        // The network check runs meanwhile, as it does while an operator reads the dialog.
        QTest::qWait(1500);
        const QList<QPushButton*> actions = dialog->findChildren<QPushButton*>();
        ASSERT_EQ(actions.size(), 1);
        actions.first()->click();
        ASSERT_TRUE(waitUntil([&] { return saveRequests().size() > record || batchFileGone(); }, 20000));
    }
    const QString of4 = Tools::getLocalizedString(QStringLiteral("batch_submit_number"));
    EXPECT_EQ(counted,
              QStringList({of4.arg(1).arg(4), of4.arg(2).arg(4), of4.arg(3).arg(4), of4.arg(4).arg(4)}));
    const QStringList quantities = quantitiesOf(saveRequests());
    EXPECT_EQ(quantities, QStringList({"1", "2", "3", "4"}));
    EXPECT_TRUE(batchFileGone());
}

// A Save pressed as a stored record reaches the server and let go once the record's answer brought
// its dialog over the page: the press landed on Save, so the entry is stored behind the records at
// once and goes once, in its turn; for the first record, whose dialog comes over the form, and for a
// later one, sent by the dialog before it.
class SaveAsARecordsDialogComes : public BatchSendingLoop, public ::testing::WithParamInterface<int> {};

TEST_P(SaveAsARecordsDialogComes, TheSaveIsStoredBehindTheRecords) {
    const int record = GetParam();
    write(QStringLiteral("save"), textPage(QStringLiteral("Saved")));
    storeThreeWhileTheServerIsGone({QStringLiteral("--delay"), QStringLiteral("100")});
    QWidget* window = controller->window();
    window->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window));
    ASSERT_TRUE(shows(QStringLiteral("Offline")));
    auto* quantity = qobject_cast<Input*>(controller->controls().allInputs.constLast().data());
    QWidget* save = controller->controls().allButtons.value(0);
    ASSERT_TRUE(quantity && save);
    quantity->setText(QStringLiteral("4"));
    const QPoint at = save->mapTo(window, save->rect().center());
    WindowPointer mouse(window->windowHandle(), WindowPointer::By::Mouse);
    // The dialog after each record sends the next one.
    const auto sendNext = [&] {
        if (AlertPanel* dialog = shownAlertUnder(window))
            pressAlertAction(dialog, dialog->actionTitles().value(0));
    };

    ASSERT_TRUE(waitUntil(
        [&] {
            sendNext();
            return saveRequests().size() == record;
        },
        20000));
    mouse.press(at);
    ASSERT_TRUE(waitUntil([&] { return shownAlertUnder(window) != nullptr; }));
    mouse.release(at);
    QCoreApplication::processEvents();
    ASSERT_TRUE(waitUntil([record] { return storedRecords().value(3 - record).contains("qty=4&"); }))
        << "the Save was not stored behind the records";

    ASSERT_TRUE(waitUntil(
        [&] {
            sendNext();
            return batchFileGone() && saveRequests().size() >= 4;
        },
        30000))
        << saveRequests().size();
    const QStringList quantities = quantitiesOf(saveRequests());
    EXPECT_EQ(quantities, QStringList({"1", "2", "3", "4"}));
    EXPECT_TRUE(batchFileGone());
}

INSTANTIATE_TEST_SUITE_P(Records, SaveAsARecordsDialogComes, ::testing::Values(1, 2),
                         [](const auto& info) { return "Record" + std::to_string(info.param); });

// A jump pressed as the first stored record reaches the server and let go once the record's dialog
// shows waits for the records with its notice, and the dialogs stay within reach over it: each
// record goes, then the jump, and nothing shown for the records stays.
TEST_F(BatchSendingLoop, AJumpLetGoOverTheFirstRecordsDialogGoesAfterTheRecords) {
    write(QStringLiteral("save"), textPage(QStringLiteral("Saved")));
    write(QStringLiteral("cb"), textPage(QStringLiteral("Called back")));
    storeOfflinePage(
        commitPage(QStringLiteral("Offline"), {pageButton(QStringLiteral("B"), 1, QStringLiteral("cb"), 9)}));
    storeThreeWhileTheServerIsGone({QStringLiteral("--delay"), QStringLiteral("300")});
    QWidget* window = shownWindow();
    ASSERT_TRUE(shows(QStringLiteral("Offline")));
    QPushButton* b = controller->controls().allButtons.value(1);
    ASSERT_TRUE(b && b->text() == QLatin1String("B"));

    ASSERT_TRUE(waitUntil([&] { return saveRequests().size() == 1; }, 20000));
    finger.press(centreOf(b));
    ASSERT_TRUE(waitUntil([&] { return shownAlertUnder(window) != nullptr; }));
    finger.release(centreOf(b));
    QCoreApplication::processEvents();

    ASSERT_TRUE(waitUntil(
        [&] {
            tapShownDialog();
            return !requestsFor(QStringLiteral("cb")).isEmpty();
        },
        30000))
        << "stalled after save " << saveRequests().size();
    QStringList pages;
    for (const QJsonObject& request : server.requests())
        pages.append(request["page"].toString());
    EXPECT_EQ(pages.filter(QStringLiteral("save")).size(), 3) << pages.join(' ').toStdString();
    EXPECT_EQ(pages.constLast(), QStringLiteral("cb")) << pages.join(' ').toStdString();
    EXPECT_TRUE(batchFileGone());
    EXPECT_TRUE(shows(QStringLiteral("Called back")));
    EXPECT_TRUE(waitUntil([&] { return shownAlertUnder(window) == nullptr; }));
}

// A Save refused with a message, whose Retry finds the server gone, is stored and shows the stored
// page its address names, as the same Save failing on its way does.
TEST_F(BatchSendingLoop, ARetryOfARefusedSaveWithTheServerGoneShowsTheNamedStoredPage) {
    const QString order = QStringLiteral("saved;file://order");
    write(QStringLiteral("index"), commitPage(QStringLiteral("Online"), {}, false, order));
    write(QStringLiteral("saved"), messagePage());
    QFile form(DataRoot::documentsFolder(QStringLiteral("Batchs")) + QStringLiteral("/order.zqk"));
    ASSERT_TRUE(form.open(QIODevice::WriteOnly));
    form.write(commitPage(QStringLiteral("Order"), {}, false, order));
    form.close();
    startTerminal();
    QWidget* window = shownWindow();
    ASSERT_TRUE(shows(QStringLiteral("Online")));
    commit(QStringLiteral("7"));

    AlertPanel* message = nullptr;
    ASSERT_TRUE(waitUntil([&] { return (message = shownAlertUnder(window)) != nullptr; }));
    server.stop();
    QPoint at;
    for (const QPushButton* button : message->findChildren<QPushButton*>())
        if (button->text() == Tools::getLocalizedString(QStringLiteral("cant_retry")))
            at = centreOf(button);
    ASSERT_FALSE(at.isNull()) << message->actionTitles().join(' ').toStdString();
    finger.tap(at);

    ASSERT_TRUE(waitUntil([] { return storedRecords().size() == 1; }));
    EXPECT_TRUE(storedRecords().constLast().contains("qty=7&"));
    EXPECT_TRUE(shows(QStringLiteral("Order")));
    EXPECT_EQ(requestsFor(QStringLiteral("saved")).size(), 1);
}

// A Save stored behind the records takes the road it takes offline: its two-part address stores the
// entry once and shows the stored form again, empty, so that a second tap stores nothing twice.
TEST_F(BatchSendingLoop, ATwoPartSaveWhileTheRecordsGoOutShowsTheStoredFormAgain) {
    write(QStringLiteral("save"), savedPage());
    write(QStringLiteral("saved"), savedPage());
    const QString order = QStringLiteral("saved;file://order");
    storeOfflinePage(commitPage(QStringLiteral("Offline"), {}, false, order));
    QFile form(DataRoot::documentsFolder(QStringLiteral("Batchs")) + QStringLiteral("/order.zqk"));
    ASSERT_TRUE(form.open(QIODevice::WriteOnly));
    form.write(commitPage(QStringLiteral("Order"), {}, false, order));
    form.close();
    storeThreeWhileTheServerIsGone({QStringLiteral("--delay"), QStringLiteral("1500")});
    ASSERT_TRUE(shows(QStringLiteral("Order")));
    ASSERT_TRUE(waitUntil([&] { return saveRequests().size() == 1; }, 20000));
    QPointer<QWidget> typed = controller->controls().allInputs.constLast().data();
    commit(QStringLiteral("4"));

    ASSERT_TRUE(waitUntil([&] { return typed.isNull() || !typed->isVisible(); }))
        << "the form keeps the entry";
    ASSERT_TRUE(shows(QStringLiteral("Order")));
    auto* quantity = qobject_cast<Input*>(controller->controls().allInputs.constLast().data());
    ASSERT_TRUE(quantity);
    EXPECT_TRUE(quantity->text().isEmpty());
    const QList<QByteArray> stored = storedRecords();
    ASSERT_FALSE(stored.isEmpty());
    EXPECT_TRUE(stored.constLast().contains("qty=4&"));

    ASSERT_TRUE(
        waitUntil([&] { return requestsFor(QStringLiteral("saved")).size() == 3 && batchFileGone(); }, 20000))
        << requestsFor(QStringLiteral("saved")).size();
    const QStringList quantities = quantitiesOf(requestsFor(QStringLiteral("saved")));
    EXPECT_EQ(quantities, QStringList({"2", "3", "4"}));
    EXPECT_EQ(saveRequests().size(), 1);
}

TEST_F(BatchSendingLoop, AMessageAnswerKeepsTheRecordUntilItsRetry) {
    write(QStringLiteral("save.1"), savedPage());
    write(QStringLiteral("save.2"), messagePage());
    write(QStringLiteral("save.3"), savedPage());
    storeThreeWhileTheServerIsGone();
    ASSERT_TRUE(waitUntil([&] { return saveRequests().size() == 2; }, 20000));

    Message* alert = nullptr;
    ASSERT_TRUE(waitUntil([&] {
        for (Message* shown : controller->window()->findChildren<Message*>())
            if (shown->isVisible())
                alert = shown;
        return alert != nullptr;
    }));
    const QList<QByteArray> left = storedRecords();
    ASSERT_EQ(left.size(), 2);
    EXPECT_TRUE(left[0].contains("qty=2&"));
    EXPECT_EQ(saveRequests().size(), 2);

    const QString retry = alert->actionTitles().value(1);
    for (QPushButton* action : alert->findChildren<QPushButton*>())
        if (action->text() == retry)
            action->click();
    ASSERT_TRUE(waitUntil([&] { return saveRequests().size() == 4 && batchFileGone(); }, 20000))
        << saveRequests().size();
    const QList<QJsonObject> saves = saveRequests();
    EXPECT_EQ(saves[2]["qty"].toString(), QStringLiteral("2"));
    EXPECT_EQ(saves[2]["_bi"], saves[1]["_bi"]);
    EXPECT_EQ(saves[3]["qty"].toString(), QStringLiteral("3"));
    EXPECT_TRUE(saves[3]["_bi"].toString().endsWith(QLatin1String("LB")));
    ASSERT_TRUE(waitUntil([] { return !Globe::getInstall()->isSendBatch; }));
    expectBatchFlagsClear();
}

// The answer the server gives the first stored record, the first request on the link, and the
// dialogs that follow the records: they count the records of the drain from its first.
struct FirstRecordAnswer {
    const char* name;
    // The button tapped on the refusal's message, by its place; none when the first is answered.
    std::optional<int> refusal;
    QList<int> counted;
};

void PrintTo(const FirstRecordAnswer& answer, std::ostream* out) {
    *out << answer.name;
}

class DrainAfterAnOfflineStart : public BatchSendingLoop,
                                 public ::testing::WithParamInterface<FirstRecordAnswer> {
protected:
    // Three entries stored in an earlier session. The terminal starts while the server is gone,
    // its batch sending screen's "Batch" leaves them for the stored form, and the server comes back
    // on its port: the network check sends the first before any other request.
    void storeThreeAndStartWhileTheServerIsGone() {
        BatchFileFixture batch;
        for (int qty = 1; qty <= 3; ++qty)
            batch.records.append("save?qty=" + QByteArray::number(qty) + "&_bi=2026121608" +
                                 QByteArray::number(qty) + "000");
        batch.count = quint16(batch.records.size());
        ASSERT_TRUE(
            batch.write(DataRoot::documentsFolder(QStringLiteral("Batchs")) + QStringLiteral("/batch.rst")));
        serverGoneAtStart = true;
        startTerminal();
        QWidget* window = shownWindow();
        QWidget* leave = nullptr;
        ASSERT_TRUE(waitUntil([&] {
            auto* screen = qobject_cast<BatchSendDataViewController*>(delegate.navi()->currentWidget());
            leave =
                screen ? GroupedTable::viewWithTag(screen, BatchSendDataViewController::batchTag) : nullptr;
            return leave && leave->isVisible();
        }));
        finger.tap(leave->mapTo(window, leave->rect().center()));
        ASSERT_TRUE(shows(QStringLiteral("Offline")));
        ASSERT_TRUE(server.restart());
    }

    // A finger taps the alert's button of that title, and the alert goes.
    void tapAction(QPointer<AlertPanel> alert, const QString& title) {
        QWidget* window = controller->window();
        // The tap may take the dialog and its buttons away: it comes once the button is found.
        QPoint at;
        for (const QPushButton* button : alert->findChildren<QPushButton*>())
            if (button->text() == title)
                at = button->mapTo(window, button->rect().center());
        ASSERT_FALSE(at.isNull()) << title.toStdString();
        finger.tap(at);
        ASSERT_TRUE(waitUntil([&] { return alert.isNull() || !alert->isVisible(); })) << title.toStdString();
    }

    // Reads each dialog as it shows and taps its only button, up to the OK after the last record.
    QStringList dialogsUntilOK() {
        QStringList counted;
        for (QString action; action != QLatin1String("OK");) {
            AlertPanel* dialog = nullptr;
            if (!waitUntil([&] { return (dialog = shownAlertUnder(controller->window())) != nullptr; },
                           20000))
                return counted << QStringLiteral("no dialog after save ") +
                                      QString::number(saveRequests().size());
            counted.append(dialog->message());
            action = dialog->actionTitles().value(0);
            tapAction(dialog, action);
        }
        return counted;
    }
};

TEST_P(DrainAfterAnOfflineStart, TheDialogsCountTheRecordsFromTheFirst) {
    const std::optional<int> refusal = GetParam().refusal;
    write(QStringLiteral("save.1"), refusal ? messagePage() : textPage(QStringLiteral("Saved")));
    write(QStringLiteral("save.2"), textPage(QStringLiteral("Saved")));
    ASSERT_NO_FATAL_FAILURE(storeThreeAndStartWhileTheServerIsGone());
    QStringList sent = {"1", "2", "3"};
    if (refusal) {
        Message* message = nullptr;
        ASSERT_TRUE(waitUntil(
            [&] {
                for (Message* shown : controller->window()->findChildren<Message*>())
                    if (shown->isVisible())
                        message = shown;
                return message != nullptr;
            },
            20000));
        ASSERT_NO_FATAL_FAILURE(tapAction(message, message->actionTitles().value(*refusal)));
        sent.prepend(QStringLiteral("1"));
    }

    const QString number = Tools::getLocalizedString(QStringLiteral("batch_submit_number"));
    QStringList expected;
    for (const int record : GetParam().counted)
        expected.append(number.arg(record).arg(3));
    EXPECT_EQ(dialogsUntilOK().join(QStringLiteral(" | ")).toStdString(),
              expected.join(QStringLiteral(" | ")).toStdString());
    EXPECT_TRUE(waitUntil([] { return batchFileGone(); }));
    const QStringList quantities = quantitiesOf(saveRequests());
    EXPECT_EQ(quantities.join(' ').toStdString(), sent.join(' ').toStdString());
}

const FirstRecordAnswer firstRecordAnswers[] = {
    // No dialog follows the answer to the link's first request, nor to its retry: the network check
    // sends the next record.
    {"Answered", std::nullopt, {2, 3}},
    {"RefusedThenRetried", 1, {2, 3}},
    // Closed, the refusal leaves the record to the network check, which sends it again.
    {"RefusedThenClosed", 0, {1, 2, 3}},
};

INSTANTIATE_TEST_SUITE_P(FirstRequest, DrainAfterAnOfflineStart, ::testing::ValuesIn(firstRecordAnswers),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
