#include "DisplayTerminal.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QThread>

namespace {

const QColor onlineColour(0x20, 0x50, 0xC0);
const QColor offlineColour(0x90, 0x40, 0x90);
const QColor saveColour(0x30, 0x80, 0x30);

const QRect qtyInput = PagePicture::gridArea(2, 7, 10, 1);
const QRect saveButton = PagePicture::gridArea(2, 10, 10, 2);

// The stored offline start page: a band of its colour, a quantity and a button that commits it.
QByteArray offlineMenu() {
    return PageStreamBuilder()
        .header(pageHeader())
        .add(gridInput(QStringLiteral("qty"), 1, 2, 7, 10))
        .add(colouredButton(2, QStringLiteral("P01"), 2, 10, 10, saveColour.name()))
        .add(colouredButton(1, QStringLiteral("index"), 1, 1, 20, offlineColour.name()))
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

    QByteArray batchFile() const {
        QFile file(QDir(terminal.documents()).filePath(QStringLiteral("Batchs/batch.rst")));
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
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

} // namespace
