#include "BarcodePictures.h"
#include "DisplayTerminal.h"

#include <QFile>
#include <QPainter>
#include <QRegularExpression>

namespace {

const QColor settingsButtonColour(0x20, 0x50, 0xC0);
const QColor alertButtonBlue(0x00, 0x7a, 0xff);

// The settings' QR reader before a camera that sees a configuration code beside one that is not:
// the good code is taken and the reader closes without refusing anything after it; leaving the
// settings, the settings-changed alert's button sends the start request with the code's group.
class QRSetting : public DisplayTerminal {
protected:
    QStringList terminalOptions() const override {
        return TerminalProgram::phoneOptions() +
               QStringList{QStringLiteral("--camera-pictures"), pictures.path()};
    }

    // The two codes side by side in one camera picture; the reader reads the one on the right first.
    bool writePicture(const QString& good, const QString& bad) {
        QImage picture(640, 480, QImage::Format_RGB32);
        picture.fill(Qt::white);
        QPainter painter(&picture);
        painter.drawImage(10, 90, BarcodePictures::qr(bad, QSize(300, 300)));
        painter.drawImage(330, 90, BarcodePictures::qr(good, QSize(300, 300)));
        painter.end();
        return picture.save(pictures.filePath(QStringLiteral("codes.png")));
    }

    // The stored value of the configuration key, as config.plist holds it.
    QString stored(const QString& key) const {
        QFile file(terminal.documents() + QStringLiteral("/config.plist"));
        if (!file.open(QIODevice::ReadOnly))
            return {};
        const QRegularExpression value(QStringLiteral("<key>%1</key>\\s*<string>([^<]*)</string>").arg(key));
        return value.match(QString::fromUtf8(file.readAll())).captured(1);
    }

    QTemporaryDir pictures;
    const QRect settingsButton = PagePicture::gridArea(2, 3, 10, 2);
    // The "QR Setting" row of the settings table.
    const QPoint qrRow{187, 356};
};

TEST_F(QRSetting, TheGoodCodeIsTakenAndNothingAfterItIsRefused) {
    write(QStringLiteral("index"),
          pageWithButton(colouredButton(97, QString(), 2, 3, 10, settingsButtonColour.name())));
    startServer();
    ASSERT_TRUE(writePicture(QStringLiteral("127.0.0.1,%1,7,UTF-8").arg(server.port()),
                             QStringLiteral("nohost,8000,1,UTF-8")));
    startTerminal(server.port());
    ASSERT_FALSE(waitForColour(settingsButtonColour, settingsButton).isNull())
        << terminal.log().toStdString();
    const qsizetype startRequests = server.requests().size();

    const auto settingsShow = [&] {
        return terminal.log().contains(QStringLiteral("pushed \"SettingMainController\""));
    };
    ASSERT_TRUE(clickUntil(settingsButton.center(), settingsShow)) << terminal.log().toStdString();
    // The row is tapped again until the table has slid in and the reader has read.
    ASSERT_TRUE(clickUntil(qrRow, [&] { return stored(QStringLiteral("htgroup")) == QLatin1String("7"); }))
        << terminal.log().toStdString();
    EXPECT_EQ(stored(QStringLiteral("TarvoServer_port")), QString::number(server.port()));

    // Back to the page, where the alert tells of the changed settings; its button restarts the link.
    const QRect alertArea{0, 200, 375, 300};
    const auto alertShows = [&] {
        return terminal.log().contains(QStringLiteral("popped \"SettingMainController\"")) &&
               PagePicture::pixelsOf(window->screenshot().copy(alertArea), alertButtonBlue) >= 20;
    };
    ASSERT_TRUE(clickUntil({30, 42}, alertShows)) << terminal.log().toStdString();
    const QImage alert = window->saveScreenshot(QStringLiteral("qr-setting-alert.png"));
    // The reader went with the settings screen; it refused nothing while it was open.
    EXPECT_FALSE(terminal.log().contains(QStringLiteral("refused configuration QR code")))
        << terminal.log().toStdString();
    const QPoint alertButton =
        PagePicture::areaOf(alert.copy(alertArea), alertButtonBlue).center() + alertArea.topLeft();
    ASSERT_TRUE(clickUntil(alertButton, [&] { return server.requests().size() > startRequests; }))
        << terminal.log().toStdString();
    const QJsonObject keys = server.requests().last()[QStringLiteral("keys")].toObject();
    EXPECT_EQ(keys[QStringLiteral("_gi")].toString(), QStringLiteral("7"));
}

} // namespace
