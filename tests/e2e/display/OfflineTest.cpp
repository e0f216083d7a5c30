#include "BatchFileFixture.h"
#include "DisplayTerminal.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QStyleHints>
#include <QThread>

namespace {

const QColor onlineColour(0x20, 0x50, 0xC0);
const QColor offlineColour(0x90, 0x40, 0x90);
const QColor saveColour(0x30, 0x80, 0x30);
const QColor formColour(0xC0, 0x70, 0x20);

const QColor onlineFormColour(0x20, 0x90, 0xA0);
const QColor plainSaveColour(0x60, 0x60, 0x20);

const QRect qtyInput = PagePicture::gridArea(2, 7, 10, 1);
const QRect saveButton = PagePicture::gridArea(2, 10, 10, 2);
const QRect plainSaveButton = PagePicture::gridArea(2, 13, 10, 2);

// The stored offline start page: a band of its colour, a quantity and a button that commits it.
QByteArray offlineMenu() {
    return PageStreamBuilder()
        .header(pageHeader())
        .add(gridInput(QStringLiteral("qty"), 1, 2, 7, 10))
        .add(colouredButton(2, QStringLiteral("P01"), 2, 10, 10, saveColour.name()))
        .add(colouredButton(1, QStringLiteral("index"), 1, 1, 20, offlineColour.name()))
        .data();
}

// A stored menu whose band opens the stored order form.
QByteArray orderMenu() {
    return pageWithButton(colouredButton(1, QStringLiteral("file://order"), 1, 1, 20, offlineColour.name()));
}

// The stored order form: its "Save" stores the quantity's commit for "saved" and shows the form again,
// or, of kind 6 with one address, leaves the form on screen; its band goes back to the server's start
// page.
QByteArray orderForm(int saveKind = 2, const QString& saveAddress = QStringLiteral("saved;file://order")) {
    return PageStreamBuilder()
        .header(pageHeader())
        .add(gridInput(QStringLiteral("qty"), 1, 2, 7, 10))
        .add(colouredButton(saveKind, saveAddress, 2, 10, 10, saveColour.name()))
        .add(colouredButton(1, QStringLiteral("index"), 1, 1, 20, formColour.name()))
        .data();
}

// The server's order form: one "Save" names the stored order form to show offline, the other names
// none; its band asks for the start page.
QByteArray onlineOrderForm() {
    return PageStreamBuilder()
        .header(pageHeader())
        .add(gridInput(QStringLiteral("qty"), 1, 2, 7, 10))
        .add(colouredButton(2, QStringLiteral("saved;file://order"), 2, 10, 10, saveColour.name()))
        .add(colouredButton(2, QStringLiteral("saved"), 2, 13, 10, plainSaveColour.name()))
        .add(colouredButton(1, QStringLiteral("index"), 1, 1, 20, onlineFormColour.name()))
        .data();
}

// With automatic batch mode on and a stored start page, losing the server shows the stored page, and
// a commit made on it is kept in the batch file.
class Offline : public DisplayTerminal {
protected:
    void SetUp() override {
        DisplayTerminal::SetUp();
        seedDocuments();
        write(QStringLiteral("index"), colourPage(onlineColour.name()));
        write(QStringLiteral("stock"), colourPage(onlineColour.name()));
        launch();
        ASSERT_FALSE(waitForColour(onlineColour, colourBand).isNull()) << terminal.log().toStdString();
    }

    void seedDocuments() {
        QFile seed(QStringLiteral(TARVO_SEED_CONFIG));
        ASSERT_TRUE(seed.open(QIODevice::ReadOnly));
        QByteArray config = seed.readAll();
        config.replace("<key>autoBatch</key><string>0</string>", "<key>autoBatch</key><string>1</string>");
        const QDir documents(terminal.documents());
        ASSERT_TRUE(documents.mkpath(QStringLiteral("Batchs")));
        writeFile(documents.filePath(QStringLiteral("config.plist")), config);
        writeFile(documents.filePath(QStringLiteral("Batchs/batchmenu.zqk")), offlineMenu());
    }

    static void writeFile(const QString& path, const QByteArray& bytes) {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    }

    QString batchPath() const {
        return QDir(terminal.documents()).filePath(QStringLiteral("Batchs/batch.rst"));
    }

    QByteArray batchFile() const {
        QFile file(batchPath());
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

    QList<QByteArray> records() const { return BatchFileFixture::parse(batchFile()).records; }

    // After a tap that showed a stored page: a tap on that page within the double-click interval
    // would be the tap's second.
    static void waitOutDoubleTap() {
        QThread::msleep(QGuiApplication::styleHints()->mouseDoubleClickInterval());
    }

    // The band of the stored menu opens the stored order form.
    void openOrderForm() {
        window->click(colourBand.center());
        ASSERT_FALSE(waitForColour(formColour, colourBand).isNull()) << terminal.log().toStdString();
        waitOutDoubleTap();
    }

    // Whether a notice shows where the offline save's notices show.
    bool noticeShows() {
        const QRect notice(0, 450, 375, 200);
        return PagePicture::pixelsOf(window->screenshot().copy(notice), Qt::black) <
               notice.width() * notice.height();
    }

    // A quantity typed on the shown order form and saved; the form shows again.
    void save(const QString& quantity) {
        window->click(qtyInput.center());
        window->type(quantity);
        window->click(saveButton.center());
        waitOutDoubleTap();
    }
};

TEST_F(Offline, LostServerShowsTheStoredPageAndItsCommitIsStored) {
    server.stop();
    window->click(colourBand.center());
    ASSERT_FALSE(waitForColour(offlineColour, colourBand).isNull()) << terminal.log().toStdString();
    window->saveScreenshot(QStringLiteral("display-offline-page.png"));

    window->click(qtyInput.center());
    window->type(QStringLiteral("5"));
    window->click(saveButton.center());
    const QDeadlineTimer deadline(10000);
    while (!batchFile().contains("P01?") && !deadline.hasExpired())
        QThread::msleep(50);
    const QByteArray stored = batchFile();
    EXPECT_TRUE(stored.contains("P01?")) << terminal.log().toStdString();
    EXPECT_TRUE(stored.contains("&qty=5&_bi=")) << stored.toStdString();
    // The "Save Succeed" notice comes 1.5 s later and stays for 2 s.
    QThread::msleep(2500);
    window->saveScreenshot(QStringLiteral("display-offline-stored.png"));
}

// A gloved double tap on the form's Save stores one record: the second tap lands on the form the
// first showed again.
TEST_F(Offline, ADoubleTapOnSaveStoresOneRecord) {
    writeFile(QDir(terminal.documents()).filePath(QStringLiteral("Batchs/batchmenu.zqk")), orderMenu());
    writeFile(QDir(terminal.documents()).filePath(QStringLiteral("Batchs/order.zqk")), orderForm());
    server.stop();
    window->click(colourBand.center());
    ASSERT_FALSE(waitForColour(offlineColour, colourBand).isNull()) << terminal.log().toStdString();
    openOrderForm();

    window->click(qtyInput.center());
    window->type(QStringLiteral("301"));
    window->doubleClick(saveButton.center(), 60);
    ASSERT_TRUE(waitUntil([&] { return !records().isEmpty(); })) << terminal.log().toStdString();
    ASSERT_FALSE(stillScreenshot().isNull());
    window->saveScreenshot(QStringLiteral("display-offline-double-tap.png"));
    EXPECT_EQ(records().size(), 1) << batchFile().toStdString();
}

// The form that stays after its Save takes the next entry at once, while the store's notice shows:
// each entry, a second apart, is stored once.
TEST_F(Offline, TheFormThatStaysTakesTheNextEntryAtOnce) {
    writeFile(QDir(terminal.documents()).filePath(QStringLiteral("Batchs/batchmenu.zqk")), orderMenu());
    writeFile(QDir(terminal.documents()).filePath(QStringLiteral("Batchs/order.zqk")),
              orderForm(6, QStringLiteral("saved")));
    server.stop();
    window->click(colourBand.center());
    ASSERT_FALSE(waitForColour(offlineColour, colourBand).isNull()) << terminal.log().toStdString();
    openOrderForm();

    const QList<QByteArray> quantities{"71", "72", "73", "74"};
    bool noticeSeen = false;
    for (const QByteArray& quantity : quantities) {
        window->click(qtyInput.center());
        for (int i = 0; i < 2; ++i)
            window->key(QStringLiteral("BackSpace"));
        window->type(QString::fromLatin1(quantity));
        window->click(saveButton.center());
        QThread::msleep(1000);
        noticeSeen = noticeSeen || noticeShows();
    }
    ASSERT_TRUE(waitUntil([&] { return records().size() >= quantities.size(); }))
        << terminal.log().toStdString();
    window->saveScreenshot(QStringLiteral("display-offline-next-entry.png"));
    EXPECT_TRUE(noticeSeen);
    const QList<QByteArray> stored = records();
    ASSERT_EQ(stored.size(), quantities.size()) << batchFile().toStdString();
    for (qsizetype i = 0; i < stored.size(); ++i)
        EXPECT_TRUE(stored[i].contains("&qty=" + quantities[i] + "&_bi=")) << stored[i].toStdString();
}

// A save on the server's form that fails as the server goes is kept in the batch file while the
// terminal goes offline by itself: the stored page its button names shows. A save made while that
// record waits is stored behind it at once, never sent ahead of it, and the form stays.
TEST_F(Offline, ASaveThatFailsAsTheServerGoesIsStored) {
    writeFile(QDir(terminal.documents()).filePath(QStringLiteral("Batchs/order.zqk")), orderForm());
    write(QStringLiteral("index"), onlineOrderForm());
    const struct {
        QPoint save;
        QString quantity;
        QColor shows;
    } cases[] = {{saveButton.center(), QStringLiteral("401"), formColour},
                 {plainSaveButton.center(), QStringLiteral("402"), onlineFormColour}};
    for (const auto& c : cases) {
        // The band: the server's start page, once any notice over it has gone.
        ASSERT_TRUE(clickUntil(colourBand.center(), [&] {
            return PagePicture::pixelsOf(window->screenshot().copy(colourBand), onlineFormColour) >= 50;
        })) << terminal.log().toStdString();
        server.stop();
        window->click(qtyInput.center());
        window->type(c.quantity);
        window->click(c.save);
        ASSERT_FALSE(waitForColour(c.shows, colourBand).isNull()) << terminal.log().toStdString();
        ASSERT_TRUE(waitUntil([&] { return records().size() == 1 + (&c - cases); }))
            << c.quantity.toStdString() << terminal.log().toStdString();
        const QByteArray stored = records().last();
        EXPECT_TRUE(stored.startsWith("saved?")) << stored.toStdString();
        EXPECT_TRUE(stored.contains("&qty=" + c.quantity.toLatin1() + "&_bi=")) << stored.toStdString();
        ASSERT_TRUE(waitUntil([&] { return noticeShows(); })) << terminal.log().toStdString();
        window->saveScreenshot(QStringLiteral("display-failed-save-stored-%1.png").arg(c.quantity));
        ASSERT_TRUE(server.restart());
    }
    EXPECT_TRUE(requestsFor(QStringLiteral("saved")).isEmpty());
}

// The second save of the order form is refused (a folder in the batch file's place: no user, not
// even root, can write the file) or stored.
class OfflineSaves : public Offline, public ::testing::WithParamInterface<bool> {
protected:
    // Waits for the "Save Fail" notice to show and go, so that the notice's place is all page again.
    bool refusedSaveTold() {
        return waitUntil([&] { return noticeShows(); }) && waitUntil([&] { return !noticeShows(); });
    }

    void refuseSave(const QString& quantity) {
        const QString kept = batchPath() + QStringLiteral(".kept");
        ASSERT_TRUE(QFile::rename(batchPath(), kept));
        ASSERT_TRUE(QDir().mkdir(batchPath()));
        save(quantity);
        ASSERT_TRUE(waitUntil([&] {
            return terminal.log().contains(QStringLiteral("could not be written"));
        })) << terminal.log().toStdString();
        ASSERT_TRUE(QDir().rmdir(batchPath()));
        ASSERT_TRUE(QFile::rename(kept, batchPath()));
        ASSERT_TRUE(refusedSaveTold()) << terminal.log().toStdString();
    }
};

// Each record comes from its own "Save": going back and opening the stored form again stores none.
TEST_P(OfflineSaves, OnlyASaveStoresARecord) {
    const bool refused = GetParam();
    writeFile(QDir(terminal.documents()).filePath(QStringLiteral("Batchs/batchmenu.zqk")), orderMenu());
    writeFile(QDir(terminal.documents()).filePath(QStringLiteral("Batchs/order.zqk")), orderForm());
    server.stop();
    window->click(colourBand.center());
    ASSERT_FALSE(waitForColour(offlineColour, colourBand).isNull()) << terminal.log().toStdString();
    openOrderForm();
    save(QStringLiteral("5"));
    ASSERT_TRUE(waitUntil([&] { return records().size() == 1; })) << terminal.log().toStdString();
    if (refused) {
        refuseSave(QStringLiteral("6"));
    } else {
        save(QStringLiteral("6"));
        ASSERT_TRUE(waitUntil([&] { return records().size() == 2; })) << terminal.log().toStdString();
    }

    for (int round = 0; round < 2; ++round) {
        window->click(colourBand.center());
        ASSERT_FALSE(waitForColour(offlineColour, colourBand).isNull()) << terminal.log().toStdString();
        openOrderForm();
    }
    window->saveScreenshot(QStringLiteral("display-offline-form-again.png"));
    const QList<QByteArray> stored = records();
    const QList<QByteArray> quantities = refused ? QList<QByteArray>{"5"} : QList<QByteArray>{"5", "6"};
    ASSERT_EQ(stored.size(), quantities.size()) << batchFile().toStdString();
    for (qsizetype i = 0; i < stored.size(); ++i) {
        EXPECT_TRUE(stored[i].startsWith("saved?")) << stored[i].toStdString();
        EXPECT_TRUE(stored[i].contains("&qty=" + quantities[i] + "&_bi=")) << stored[i].toStdString();
    }
}

INSTANTIATE_TEST_SUITE_P(SecondSave, OfflineSaves, ::testing::Bool(),
                         [](const ::testing::TestParamInfo<bool>& info) {
                             return std::string(info.param ? "Refused" : "Stored");
                         });

} // namespace
