/*
 * Exercises the terminal with what it keeps on the device: stored pages that replace a lost
 * server, the list of those pages, the screen that sends stored records, and saves that find no
 * room on the disk. Pages are .zqk files and the records are in batch.rst, all in the Batchs
 * folder, which the tests fill before the start or read afterwards. The tests drive the terminal
 * by taps and compare the screen, the server's log and that folder. OfflinePages offers the
 * helpers for pages, and the fixtures for the sending screen and the full disk build on it.
 */
#include "BatchFileFixture.h"
#include "FileSizeLimit.h"
#include "PageStreamBuilder.h"
#include "ServedTerminal.h"
#include "ShownAlert.h"
#include "WindowPointer.h"

#include "controls/AlertPanel.h"
#include "controls/BaseNavigationController.h"
#include "controls/Button.h"
#include "controls/CacheTableView.h"
#include "controls/GroupedTable.h"
#include "controls/Text.h"
#include "core/DataRoot.h"
#include "core/Globe.h"
#include "core/RWFile.h"
#include "core/Tools.h"
#include "pagerunner/BatchSendDataViewController.h"

#include <QAbstractScrollArea>
#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QLabel>
#include <QPushButton>
#include <QStyleHints>
#include <QTest>

#include <gtest/gtest.h>

namespace {

using Screen = BatchSendDataViewController;

// The title is the page's only text, and shows() recognises a page by it, so titles must differ
// between the pages of a test. The cache name is what the list of stored pages displays; pages
// that are only served here leave it empty.
QByteArray namedPage(const QString& cache, const QString& title, const QList<ButtonEntity>& buttons = {}) {
    XMLEntity header;
    header.bitmap = 1;
    header.cache = cache;
    TextEntity text;
    text.value = title;
    text.point_x = 1;
    text.point_y = 1;
    text.size = 1;
    PageStreamBuilder builder;
    builder.header(header).add(text);
    for (const ButtonEntity& button : buttons)
        builder.add(button);
    return builder.data();
}

QByteArray messagePage() {
    XMLEntity header;
    header.bitmap = 1;
    return PageStreamBuilder().header(header).message("Stock locked").data();
}

// The server's fixed "Web server error" text in its Japanese code page: the message code 0007.
QByteArray webServerErrorPage() {
    XMLEntity header;
    header.bitmap = 1;
    return PageStreamBuilder().header(header).message(QByteArray::fromHex("576562BBB0CADEB0B4D7B0")).data();
}

QString batchs() {
    return DataRoot::documentsFolder(QStringLiteral("Batchs"));
}

// A file that is absent or cannot be opened reads as empty, so a comparison with a page fails in
// the ordinary way.
QByteArray stored(const QString& name) {
    QFile file(batchs() + QLatin1Char('/') + name);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

class OfflinePages : public ServedTerminal {
protected:
    bool shows(const QString& text) {
        return waitUntil([&] {
            const PageControls& page = controller->controls();
            return !page.allTexts.isEmpty() && page.allTexts.first() && page.allTexts.first()->text() == text;
        });
    }

    void press(const QString& title) {
        ASSERT_TRUE(waitUntil([&] { return button(title) != nullptr; })) << title.toStdString();
        button(title)->click();
    }

    // Returns the first button with this title. List entries may be null or lack an entity, so
    // both are checked.
    Button* button(const QString& title) const {
        for (const auto& shown : controller->controls().allButtons)
            if (shown && shown->buttonEntity && shown->buttonEntity->value == title)
                return shown.data();
        return nullptr;
    }

    // Compares with the localized text of the key, so the tests hold in whatever language the
    // terminal runs. Alerts that exist but are hidden do not count.
    AlertPanel* alertSaying(const QString& key) const {
        for (AlertPanel* alert : controller->window()->findChildren<AlertPanel*>())
            if (alert->isVisible() && alert->message() == Tools::getLocalizedString(key))
                return alert;
        return nullptr;
    }

    void snapshot(const QString& name) {
        QCoreApplication::processEvents();
        const QString folder = QCoreApplication::applicationDirPath() + QStringLiteral("/../artifacts");
        QDir().mkpath(folder);
        controller->window()->grab().save(folder + QLatin1Char('/') + name);
    }
};

TEST_F(OfflinePages, CachedPagesServeTheTerminalOnceTheServerIsGone) {
    // The list is parted by semicolons and its empty third entry is passed over, so three pages
    // are stored. A file takes its name from the last part of the path: menu/batchmenu.asp becomes
    // batchmenu.zqk.
    const ButtonEntity cache =
        pageButton(QStringLiteral("Cache"), 18, QStringLiteral("menu/batchmenu.asp;shop.asp;;order.asp"), 4);
    const ButtonEntity next = pageButton(QStringLiteral("Next"), 1, QStringLiteral("next"), 6);
    // The value of the Shop button has two parts: the record is stored for P01, then the stored
    // page shop opens.
    const QByteArray menu =
        namedPage(QStringLiteral("MENU"), QStringLiteral("Offline menu"),
                  {pageButton(QStringLiteral("Shop"), 2, QStringLiteral("P01;file://shop"), 4)});
    const QByteArray shop = namedPage(QStringLiteral("SHOP"), QStringLiteral("Shop"),
                                      {pageButton(QStringLiteral("Menu"), 95, QString(), 4)});
    const QByteArray order = namedPage(QStringLiteral("ORDER"), QStringLiteral("Order"));
    write(QStringLiteral("index"), namedPage(QString(), QStringLiteral("Online"), {cache, next}));
    write(QStringLiteral("batchmenu.asp"), menu);
    write(QStringLiteral("shop.asp"), shop);
    write(QStringLiteral("order.asp"), order);
    startTerminal({QStringLiteral("--compress")});
    // Set in the properties and in the running state, because the terminal has already started.
    RWFile::getInstance()->writePropertiesToFile(QStringLiteral("autoBatch"), QStringLiteral("1"));
    Globe::getInstall()->autoBath = QStringLiteral("1");
    ASSERT_TRUE(shows(QStringLiteral("Online")));

    press(QStringLiteral("Cache"));
    ASSERT_TRUE(waitUntil([&] { return alertSaying(QStringLiteral("cache_page_success")) != nullptr; }));
    snapshot(QStringLiteral("e2e-cache-run-done.png"));
    // The stored files hold exactly the bytes of the pages as they were written for the server.
    EXPECT_EQ(stored(QStringLiteral("batchmenu.zqk")), menu);
    EXPECT_EQ(stored(QStringLiteral("shop.zqk")), shop);
    EXPECT_EQ(stored(QStringLiteral("order.zqk")), order);
    alertSaying(QStringLiteral("cache_page_success"))->findChild<QPushButton*>()->click();

    // From here on nothing answers: Next cannot get its page, and the stored menu appears in its
    // place.
    server.stop();
    press(QStringLiteral("Next"));
    ASSERT_TRUE(shows(QStringLiteral("Offline menu")));
    press(QStringLiteral("Shop"));
    ASSERT_TRUE(shows(QStringLiteral("Shop")));
    // A tap on the stored page that the last tap showed, within the double-click interval, would be
    // that tap's second.
    QTest::qWait(QGuiApplication::styleHints()->mouseDoubleClickInterval());
    // Pressing Shop while offline left exactly one record, addressed to P01.
    const QList<QByteArray> records = BatchFileFixture::read(batchs() + QStringLiteral("/batch.rst")).records;
    ASSERT_EQ(records.size(), 1);
    EXPECT_TRUE(records[0].startsWith("P01?")) << records[0].toStdString();
    press(QStringLiteral("Menu"));
    EXPECT_TRUE(shows(QStringLiteral("Offline menu")));
}

TEST_F(OfflinePages, WithoutAMenuTheListOfStoredPagesOpensThem) {
    write(QStringLiteral("index"), namedPage(QString(), QStringLiteral("Online"),
                                             {pageButton(QStringLiteral("Stored"), 95, QString(), 4)}));
    // Only the shop page is stored and there is no batchmenu.zqk, so the kind-95 button opens the
    // list instead of a menu.
    QDir().mkpath(batchs());
    QFile shop(batchs() + QStringLiteral("/shop.zqk"));
    ASSERT_TRUE(shop.open(QIODevice::WriteOnly));
    shop.write(namedPage(QStringLiteral("SHOP"), QStringLiteral("Shop")));
    shop.close();
    startTerminal();
    ASSERT_TRUE(shows(QStringLiteral("Online")));
    press(QStringLiteral("Stored"));
    CacheTableView* list = nullptr;
    ASSERT_TRUE(waitUntil([&] { return (list = controller->findChild<CacheTableView*>()) != nullptr; }));
    snapshot(QStringLiteral("e2e-stored-pages-list.png"));
    auto* row = qobject_cast<QLabel*>(GroupedTable::viewWithTag(list, CacheTableView::cacheLabelTag));
    ASSERT_TRUE(row);
    // The row shows the cache name from the page's header, not the file name shop.zqk.
    EXPECT_EQ(row->text(), QStringLiteral("SHOP"));
    list->selectRow(0, 0);
    EXPECT_TRUE(shows(QStringLiteral("Shop")));
    // The current page is remembered by its file name with the extension.
    EXPECT_EQ(Globe::getInstall()->currentBatchPageName.get(), QStringLiteral("file://shop.zqk"));
}

// Opened in landscape, the list of stored pages covers the page, and still does after turns.
TEST_F(OfflinePages, TheListOfStoredPagesCoversThePageAcrossTurns) {
    write(QStringLiteral("index"), namedPage(QString(), QStringLiteral("Online"),
                                             {pageButton(QStringLiteral("Stored"), 95, QString(), 4)}));
    QDir().mkpath(batchs());
    QFile shop(batchs() + QStringLiteral("/shop.zqk"));
    ASSERT_TRUE(shop.open(QIODevice::WriteOnly));
    shop.write(namedPage(QStringLiteral("SHOP"), QStringLiteral("Shop")));
    shop.close();
    startTerminal();
    controller->window()->resize(667, 375);
    ASSERT_TRUE(shows(QStringLiteral("Online")));
    press(QStringLiteral("Stored"));
    CacheTableView* list = nullptr;
    ASSERT_TRUE(waitUntil([&] { return (list = controller->findChild<CacheTableView*>()) != nullptr; }));
    auto* page = qobject_cast<QAbstractScrollArea*>(Globe::getInstall()->contentView.get().data());
    ASSERT_TRUE(page);
    // Measured against the viewport, the part of the scroll area that shows content, with the list
    // starting at its origin.
    const auto coversPage = [&] { return list->geometry() == QRect(QPoint(), page->viewport()->size()); };
    for (const QSize& size : {QSize(667, 375), QSize(375, 667), QSize(667, 375)}) {
        controller->window()->resize(size);
        // The page's width is part of the condition because the list also covers the page at its
        // old size; without it the check could pass before the resize has taken effect.
        EXPECT_TRUE(waitUntil([&] { return page->width() == size.width() && coversPage(); }))
            << size.width() << "x" << size.height() << ": " << list->height() << " high in "
            << page->viewport()->height();
    }
    snapshot(QStringLiteral("e2e-stored-pages-list-turned.png"));
    list->selectRow(0, 0);
    EXPECT_TRUE(shows(QStringLiteral("Shop")));
}

// The terminal starts with three stored records; the server answers each "save" with a numbered page.
class BatchScreen : public OfflinePages {
protected:
    // Only prepares the files. Each test writes the answers it needs and then starts the terminal
    // itself, since the batch file has to be there at the start.
    void SetUp() override {
        write(QStringLiteral("index"), namedPage(QString(), QStringLiteral("Start")));
        BatchFileFixture batch;
        batch.records = {"save?qty=1&_bi=20261214070001", "save?qty=2&_bi=20261214070002",
                         "save?qty=3&_bi=20261214070003"};
        batch.count = 3;
        QDir().mkpath(batchs());
        QFile file(batchs() + QStringLiteral("/batch.rst"));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(batch.bytes());
    }

    // Null when another screen is in front, which the tests use to see whether the sending screen
    // has opened.
    Screen* screen() const { return qobject_cast<Screen*>(delegate.navi()->currentWidget()); }
    QWidget* view(int tag) const {
        Screen* shown = screen();
        return shown ? GroupedTable::viewWithTag(shown, tag) : nullptr;
    }
    // Reads a label or a button alike. It gives an empty string when the view or the whole screen
    // is gone, so an empty text can also mean that the screen has closed.
    QString textOf(int tag) const {
        if (auto* label = qobject_cast<QLabel*>(view(tag)))
            return label->text();
        auto* button = qobject_cast<QPushButton*>(view(tag));
        return button ? button->text() : QString();
    }
    bool shown(int tag) const {
        QWidget* shownView = view(tag);
        return shownView && shownView->isVisible();
    }
    // A button counts as offered only when it is both visible and enabled.
    bool offered(int tag) const { return shown(tag) && view(tag)->isEnabled(); }
    // Taps the screen's button once it takes touches.
    void tap(int tag) {
        ASSERT_TRUE(waitUntil([&] { return offered(tag); })) << tag;
        QTest::mouseClick(view(tag), Qt::LeftButton);
    }
    // Drags across the screen's button from its left part to its right part, through the window,
    // by the mouse or a finger.
    void dragAcross(int tag, bool byFinger) {
        ASSERT_TRUE(waitUntil([&] { return offered(tag); })) << tag;
        QWidget* button = view(tag);
        QWindow* window = button->window()->windowHandle();
        // On a button 300 pixels wide the drag goes from 100 over 150 to 200 at half height, so
        // all three points stay on the button.
        const int third = button->width() / 3;
        const QPoint from = button->mapTo(button->window(), QPoint(third, button->height() / 2));
        const QPoint steps[] = {from, from + QPoint(third / 2, 0), from + QPoint(third, 0)};
        static QPointingDevice* const touchScreen = QTest::createTouchDevice();
        if (byFinger) {
            QTest::touchEvent(window, touchScreen).press(0, steps[0]);
            QTest::touchEvent(window, touchScreen).move(0, steps[1]);
            QTest::touchEvent(window, touchScreen).move(0, steps[2]);
            QTest::touchEvent(window, touchScreen).release(0, steps[2]);
        } else {
            QTest::mousePress(window, Qt::LeftButton, {}, steps[0]);
            QTest::mouseMove(window, steps[1]);
            QTest::mouseMove(window, steps[2]);
            QTest::mouseRelease(window, Qt::LeftButton, {}, steps[2]);
        }
        // Leaves time for a send set off by mistake to reach the server before the caller counts
        // requests.
        waitAndSeeNothing(300);
    }
    // Holds the keys of the "save" requests in the order of their arrival. A retry is a request of
    // its own and counts again.
    QList<QJsonObject> saves() const {
        QList<QJsonObject> sent;
        for (const QJsonObject& request : server.requests())
            if (request["page"].toString() == QLatin1String("save"))
                sent.append(request["keys"].toObject());
        return sent;
    }
    // The progress text for a record out of three, the number that the fixture stores.
    static QString number(int record) {
        return Tools::getLocalizedString(QStringLiteral("batch_submit_number")).arg(record).arg(3);
    }
};

TEST_F(BatchScreen, StoredRecordsGoOneByOneOnRequestAndTheLastAnswerIsShown) {
    for (int i = 1; i <= 3; ++i)
        write(QStringLiteral("save.%1").arg(i), namedPage(QString(), QStringLiteral("Saved %1").arg(i)));
    startTerminal();
    ASSERT_TRUE(waitUntil([&] { return screen() != nullptr; }));
    EXPECT_EQ(textOf(Screen::totalCountTag),
              Tools::getLocalizedString(QStringLiteral("batch_exist_number")).arg(3));
    snapshot(QStringLiteral("e2e-batch-screen-waiting.png"));
    // With records waiting, the start asks the server for nothing, not even the start page.
    EXPECT_TRUE(server.requests().isEmpty());

    // A drag that starts and ends on Send or Send next sends nothing; a tap sends.
    dragAcross(Screen::startTag, false);
    EXPECT_TRUE(server.requests().isEmpty());
    EXPECT_TRUE(offered(Screen::startTag));
    tap(Screen::startTag);
    for (int record = 1; record <= 3; ++record) {
        // The count must match exactly: a record sent too early or twice would exceed it and fail
        // the wait.
        ASSERT_TRUE(waitUntil([&] { return saves().size() == record; })) << record;
        EXPECT_EQ(saves().last()["qty"].toString(), QString::number(record));
        EXPECT_TRUE(waitUntil([&] { return textOf(Screen::progressTag) == number(record); }));
        if (record < 3) {
            // Send next is dragged by finger after the first record and by mouse after the second.
            dragAcross(Screen::sendNextTag, record == 1);
            EXPECT_EQ(saves().size(), record);
            tap(Screen::sendNextTag);
        }
    }
    snapshot(QStringLiteral("e2e-batch-screen-sending.png"));
    // The identifier of the last record ends in "L" when sent, although the stored one does not.
    EXPECT_TRUE(saves().last()["_bi"].toString().endsWith(QLatin1String("L")));
    tap(Screen::endTag);
    // An empty text here means that the sending screen has gone.
    EXPECT_EQ(textOf(Screen::endTag), QString());
    EXPECT_TRUE(shows(QStringLiteral("Saved 3")));
    // Once the last record is answered and the screen is closed, neither the file nor the mark for
    // the last record may remain.
    EXPECT_FALSE(QFile::exists(batchs() + QStringLiteral("/batch.rst")));
    EXPECT_FALSE(Globe::getInstall()->isLastBatchData);
}

TEST_F(BatchScreen, ARecordAnsweredWithAMessageFailsUntilItsRetry) {
    write(QStringLiteral("save.1"), messagePage());
    // Answers are numbered by request, not by record. Three records with one retry make four
    // requests, so the second answer belongs to the retry of record 1 and the fourth to record 3.
    for (int i = 2; i <= 4; ++i)
        write(QStringLiteral("save.%1").arg(i), namedPage(QString(), QStringLiteral("Saved %1").arg(i)));
    startTerminal();
    ASSERT_TRUE(waitUntil([&] { return screen() != nullptr; }));
    tap(Screen::startTag);
    ASSERT_TRUE(waitUntil([&] {
        return textOf(Screen::progressTag) == Tools::getLocalizedString(QStringLiteral("batch_send_fail"));
    }));
    // The button that ends the run carries the retry text after a failure, so the same tag is
    // tapped for both purposes.
    EXPECT_EQ(textOf(Screen::endTag), Tools::getLocalizedString(QStringLiteral("cant_retry")));
    // The message code in bold at 20 points, a phone's size.
    const QFont status = qobject_cast<QLabel*>(view(Screen::statusTag))->font();
    EXPECT_TRUE(status.bold());
    EXPECT_EQ(status.pixelSize(), 20);
    snapshot(QStringLiteral("e2e-batch-screen-failed.png"));
    tap(Screen::endTag);
    ASSERT_TRUE(waitUntil([&] { return saves().size() == 2; }));
    EXPECT_EQ(saves()[1]["qty"].toString(), QStringLiteral("1"));
    // The retry keeps the identifier of the first attempt, which marks it as the same record.
    EXPECT_EQ(saves()[1]["_bi"], saves()[0]["_bi"]);
    tap(Screen::sendNextTag);
    ASSERT_TRUE(waitUntil([&] { return saves().size() == 3; }));
    EXPECT_EQ(saves()[2]["qty"].toString(), QStringLiteral("2"));
    tap(Screen::sendNextTag);
    ASSERT_TRUE(waitUntil([&] { return saves().size() == 4; }));
    tap(Screen::endTag);
    EXPECT_TRUE(shows(QStringLiteral("Saved 4")));
}

// The server refuses the second record with its "Web server error", at once or a second after each
// request: only the retry follows the refusal, whenever it comes, and the screen ends once the
// answers have emptied the batch file.
class RefusedRecord : public BatchScreen, public ::testing::WithParamInterface<int> {};

TEST_P(RefusedRecord, OnlyItsRetryFollowsAndTheEmptiedFileEndsTheScreen) {
    write(QStringLiteral("save.1"), namedPage(QString(), QStringLiteral("Saved 1")));
    write(QStringLiteral("save.2"), webServerErrorPage());
    // The retry of the second record takes answer 3 and the third record takes answer 4, so "Saved
    // 4" is the page left at the end.
    for (int i = 3; i <= 4; ++i)
        write(QStringLiteral("save.%1").arg(i), namedPage(QString(), QStringLiteral("Saved %1").arg(i)));
    startTerminal({QStringLiteral("--delay"), QString::number(GetParam())});
    ASSERT_TRUE(waitUntil([&] { return screen() != nullptr; }));
    tap(Screen::startTag);
    tap(Screen::sendNextTag);
    ASSERT_TRUE(waitUntil([&] { return textOf(Screen::statusTag) == QLatin1String("0007"); }));
    EXPECT_TRUE(offered(Screen::endTag));
    EXPECT_EQ(textOf(Screen::endTag), Tools::getLocalizedString(QStringLiteral("cant_retry")));
    // The pause after a record is handed over may end after its refusal came.
    EXPECT_FALSE(waitUntil([&] { return shown(Screen::sendNextTag); }, 1000));
    snapshot(QStringLiteral("e2e-batch-screen-refused-after-%1ms.png").arg(GetParam()));

    tap(Screen::endTag);
    // The progress shows record 2 again: the retry does not move the count forward.
    EXPECT_TRUE(waitUntil([&] { return textOf(Screen::progressTag) == number(2); }));
    tap(Screen::sendNextTag);
    // After the last answer the screen offers only "OK". The batch file is already gone at this
    // point, before the button is tapped.
    ASSERT_TRUE(
        waitUntil([&] { return offered(Screen::endTag) && textOf(Screen::endTag) == QLatin1String("OK"); }));
    EXPECT_FALSE(shown(Screen::sendNextTag));
    EXPECT_EQ(textOf(Screen::progressTag), number(3));
    EXPECT_FALSE(QFile::exists(batchs() + QStringLiteral("/batch.rst")));
    QStringList quantities;
    for (const QJsonObject& save : saves())
        quantities.append(save["qty"].toString());
    // Quantity 2 appears twice, once refused and once retried, and record 3 follows only after
    // that.
    EXPECT_EQ(quantities, QStringList({"1", "2", "2", "3"}));
    // Index 2 is the retry, which carries the code of the refusal that came before it.
    EXPECT_EQ(saves().value(2)["_ec"].toString(), QStringLiteral("0007"));
    tap(Screen::endTag);
    EXPECT_TRUE(shows(QStringLiteral("Saved 4")));
}

INSTANTIATE_TEST_SUITE_P(AtOnceAndAfterASecond, RefusedRecord, ::testing::Values(0, 1000));

// A batch file cut inside its first record holds nothing to send: the terminal starts on its page,
// as with no records, and says where the damaged file went in words that fit a phone's screen.
TEST_F(BatchScreen, AFileWithNoReadableRecordStartsAsWithoutRecords) {
    BatchFileFixture cut;
    // The identifier stops after 7 digits, where the records of the fixture have 14, while the
    // count still promises one record.
    cut.records = {"save?qty=1&_bi=2026121"};
    cut.count = 1;
    ASSERT_TRUE(cut.write(batchs() + QStringLiteral("/batch.rst")));
    startTerminal();
    ASSERT_TRUE(shows(QStringLiteral("Start")));
    EXPECT_EQ(screen(), nullptr);
    AlertPanel* notice = nullptr;
    ASSERT_TRUE(waitUntil([&] { return (notice = shownAlertUnder(controller->window())) != nullptr; }));
    // The damaged file is renamed rather than deleted: exactly one file with the new name exists,
    // and batch.rst is gone.
    const QStringList aside = QDir(batchs()).entryList({QStringLiteral("batch.rst.bad-*")}, QDir::Files);
    ASSERT_EQ(aside.size(), 1);
    // As it reads: the file's name may break its line at a zero-width space.
    const QString said = notice->message().remove(QChar(0x200B));
    EXPECT_TRUE(said.contains(aside.first())) << said.toStdString();
    EXPECT_FALSE(QFile::exists(batchs() + QStringLiteral("/batch.rst")));

    // Said in words a phone's notice wraps: the folder from Documents on, then the file's name, each
    // narrower than the notice's lines, and the notice wholly on the screen.
    const qsizetype folder = said.indexOf(QStringLiteral(" Documents/Batchs "));
    // The spaces in the searched text make sure that the folder stands as a word of its own, where
    // a line can break.
    EXPECT_GE(folder, 0) << said.toStdString();
    EXPECT_GT(said.indexOf(aside.first()), folder) << said.toStdString();
    const QWidget* window = controller->window();
    ASSERT_EQ(window->size(), QSize(375, 667));
    // Maps the widget's corner into the window, so that its whole rectangle can be compared with
    // the visible area.
    const auto onScreen = [&](const QWidget* shown) {
        return window->rect().contains(QRect(shown->mapTo(window, QPoint()), shown->size()));
    };
    for (const QLabel* text : notice->findChildren<QLabel*>()) {
        if (!text->isVisible())
            continue;
        // For a wrapping label the smallest width depends on its longest unbreakable piece, so
        // this fails if a word is wider than the label. The next check makes sure that the height
        // holds all the wrapped lines.
        EXPECT_LE(text->minimumSizeHint().width(), text->width()) << text->text().toStdString();
        EXPECT_GE(text->height(), text->heightForWidth(text->width())) << text->text().toStdString();
        EXPECT_TRUE(onScreen(text)) << text->text().toStdString();
    }
}

// The order form: a quantity, a Save that stores the entry and shows the stored form again, and a
// Save that stores it and leaves the form.
QByteArray orderForm() {
    XMLEntity header;
    header.bitmap = 1;
    InputEntity quantity;
    quantity.type = 1;
    quantity.format = 7;
    quantity.param = QStringLiteral("qty");
    quantity.point_x = 1;
    quantity.point_y = 2;
    quantity.size = 1;
    quantity.width = 10;
    // The part after the semicolon names the stored page to open next. FullDiskSaves stores this
    // very form as batchmenu, so "Save again" comes back to it.
    return PageStreamBuilder()
        .header(header)
        .add(quantity)
        .add(pageButton(QStringLiteral("Save again"), 2, QStringLiteral("saved;file://batchmenu"), 5))
        .add(pageButton(QStringLiteral("Save"), 2, QStringLiteral("saved"), 8))
        .data();
}

// A Save whose record does not fit on the disk: the stored order form shown offline, or the
// server's order form as the server goes.
struct FullDiskSave {
    // Names the case in the test's name and in failure messages.
    const char* name;
    // If true, the server is missing from the start and the stored form is shown; if false, the
    // served form is shown and the test stops the server afterwards.
    bool serverGoneAtStart;
    // The title of the button to press, by which the fixture finds it.
    const char* save;
};

// GoogleTest calls this to print the parameter; without it the struct would appear as raw bytes.
void PrintTo(const FullDiskSave& save, std::ostream* out) {
    *out << save.name;
}

class FullDiskSaves : public OfflinePages, public ::testing::WithParamInterface<FullDiskSave> {
protected:
    // The same form is stored and served, so a case starts from equal content whichever source it
    // comes from. The property and serverGoneAtStart must be set before startTerminal, because
    // they shape the start.
    void SetUp() override {
        QDir().mkpath(batchs());
        QFile menu(batchs() + QStringLiteral("/batchmenu.zqk"));
        ASSERT_TRUE(menu.open(QIODevice::WriteOnly));
        menu.write(orderForm());
        menu.close();
        write(QStringLiteral("index"), orderForm());
        RWFile* config = RWFile::getInstance();
        config->copyFile();
        config->writePropertiesToFile(QStringLiteral("autoBatch"), QStringLiteral("1"));
        serverGoneAtStart = GetParam().serverGoneAtStart;
        startTerminal();
        window = controller->window();
        window->resize(375, 667);
        window->show();
        // Pointer events are sent to the native window, so it has to be exposed before the first
        // tap.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window));
        ASSERT_TRUE(waitUntil([this] { return button(QLatin1String(GetParam().save)) != nullptr; }));
        ASSERT_TRUE(waitUntil([] { return !Globe::getInstall()->isCommit; }));
    }

    // Empty both when nothing is typed and when the form has no input, so a form that has been
    // left does not pass for one still filled in.
    QString quantity() const {
        QWidget* input = controller->allInputs().value(0);
        return input ? controller->inputText(input) : QString();
    }

    // Worked out anew for each tap, in window coordinates, since the form may have been laid out
    // again in between.
    QPoint saveAt() const {
        const Button* save = button(QLatin1String(GetParam().save));
        return save ? save->mapTo(window, save->rect().center()) : QPoint();
    }

    // Looks through all widgets of the application, so the message is found wherever it is shown.
    static bool saveFailShows() {
        const QList<QWidget*> widgets = QApplication::allWidgets();
        return std::any_of(widgets.cbegin(), widgets.cend(), [](const QWidget* widget) {
            const auto* label = qobject_cast<const QLabel*>(widget);
            return label && label->isVisible() && label->text() == QLatin1String("Save Fail");
        });
    }

    static QList<QByteArray> records() {
        return BatchFileFixture::read(batchs() + QStringLiteral("/batch.rst")).records;
    }

    // Set once the terminal has started; the fixture only borrows it from the controller.
    QWidget* window = nullptr;
};

// The record does not fit: "Save Fail" is told and the form stays as typed; once there is room, the
// same Save stores what was typed.
TEST_P(FullDiskSaves, TheFormStaysAsTypedUntilItsRecordIsStored) {
    // The form has arrived by now, so only the save itself meets the missing server.
    if (!GetParam().serverGoneAtStart)
        server.stop();
    WindowPointer finger(window->windowHandle(), WindowPointer::By::Mouse);
    QWidget* input = controller->allInputs().value(0);
    ASSERT_TRUE(input);
    // Tapping through the window gives the input its focus the way a user would, before the keys
    // are sent.
    finger.tap(input->mapTo(window, input->rect().center()));
    QTest::keyClicks(input, QStringLiteral("301"));
    ASSERT_EQ(quantity(), QLatin1String("301"));
    {
        // The limit is the present size of the batch file, or 0 if there is none, so no record can
        // be added. It ends with this block, which is what makes room for the second attempt.
        const FileSizeLimit full(QFileInfo(batchs() + QStringLiteral("/batch.rst")).size());
        finger.tapAfter(saveAt(), 600);
        ASSERT_TRUE(waitUntil(saveFailShows));
    }
    EXPECT_TRUE(records().isEmpty());
    // The failed save must neither clear the input nor leave the form.
    EXPECT_EQ(quantity(), QLatin1String("301"));

    // The failed attempt has to be over before Save is tapped again.
    ASSERT_TRUE(waitUntil([] { return !Globe::getInstall()->isCommit; }));
    finger.tapAfter(saveAt(), 600);
    ASSERT_TRUE(waitUntil([] { return !records().isEmpty(); }));
    EXPECT_TRUE(records().first().startsWith("saved?")) << records().first().toStdString();
    // The record holds what was typed before the failure, without typing it again.
    EXPECT_TRUE(records().first().contains("qty=301")) << records().first().toStdString();
}

// The names become parts of test names, so they must be unique and made of letters, digits or
// underscores.
const FullDiskSave fullDiskSaves[] = {
    {"TheStoredFormsSaveThatShowsItAgain", true, "Save again"},
    {"TheStoredFormsSaveThatLeavesIt", true, "Save"},
    {"TheServersFormsSaveAsTheServerGoes", false, "Save again"},
};

INSTANTIATE_TEST_SUITE_P(Saves, FullDiskSaves, ::testing::ValuesIn(fullDiskSaves),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
