#include "DisplayTerminal.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cstdlib>

namespace {

const QColor settingsButtonColour(0x20, 0x50, 0xC0);
// The red of the panel's disconnect button and of a destructive action's title.
const QColor destructiveRed(0xff, 0x3b, 0x30);
const QColor actionBlue(0x00, 0x7a, 0xff);
const QColor alertBoxColour(0xf2, 0xf2, 0xf2);

// The rows of the picture that are light grey across most of an alert's width, where the
// alert's box stands over the dimmed window (a light text elsewhere has no such rows).
QRect alertBoxIn(const QImage& shot) {
    QRect box;
    for (int y = 0; y < shot.height(); ++y) {
        const QImage row = shot.copy(0, y, shot.width(), 1);
        if (PagePicture::pixelsOf(row, alertBoxColour) >= 200)
            box |= PagePicture::areaOf(row, alertBoxColour).translated(0, y);
    }
    return box;
}

// The reader information screen of a linked Bluetooth LE scanner in range, reached with the pointer:
// its panel's disconnect button asks for confirmation in an alert of two buttons alone.
class ReaderInformation : public DisplayTerminal {
protected:
    QStringList terminalOptions() const override {
        return TerminalProgram::phoneOptions() + QStringList{QStringLiteral("--reader-console")};
    }

    void linkScanner() {
        ASSERT_TRUE(QDir().mkpath(QFileInfo(terminal.userDefaults()).path()));
        QFile defaults(terminal.userDefaults());
        ASSERT_TRUE(defaults.open(QIODevice::WriteOnly));
        defaults.write("[General]\nBluetoothSwitch=true\nBluetoothName=Ring scanner\n"
                       "BluetoothSerialNumber=C0:FF:EE:00:00:01\n");
    }

    QByteArray userDefaults() const {
        QFile file(terminal.userDefaults());
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

    bool logged(const char* line) const { return terminal.log().contains(QLatin1String(line)); }

    const QRect settingsButton = PagePicture::gridArea(2, 3, 10, 2);
    const QPoint bluetoothReaderRow{187, 311};
    // The panel under the table: the lower half of the window but its last sixth.
    const QRect panel{0, 333, 375, 222};
};

TEST_F(ReaderInformation, TheDisconnectConfirmationShowsItsActionsInTheirStyles) {
    write(QStringLiteral("index"),
          pageWithButton(colouredButton(97, QString(), 2, 3, 10, settingsButtonColour.name())));
    linkScanner();
    launch();
    ASSERT_TRUE(terminal.write("ble add C0:FF:EE:00:00:01 Ring scanner\n"));
    ASSERT_FALSE(waitForColour(settingsButtonColour, settingsButton).isNull())
        << terminal.log().toStdString();
    // The scanner is connected once the terminal has stored the link with its type.
    ASSERT_TRUE(waitUntil([&] { return userDefaults().contains("BluetoothType="); }, 15000))
        << terminal.log().toStdString();
    ASSERT_TRUE(clickUntil(settingsButton.center(), [&] {
        return logged("pushed \"SettingMainController\"");
    })) << terminal.log().toStdString();
    // The row is tapped until the table has slid in and its screen is pushed.
    ASSERT_TRUE(clickUntil(bluetoothReaderRow, [&] {
        return logged("pushed \"BluetoothInfoViewController\"");
    })) << terminal.log().toStdString();
    const QImage information = waitForColour(destructiveRed, panel, 200);
    ASSERT_FALSE(information.isNull())
        << "no panel of the connected scanner; " << terminal.log().toStdString();
    const QPoint disconnect =
        PagePicture::areaOf(information.copy(panel), destructiveRed).center() + panel.topLeft();

    // The alert dims the window; its box is the one light grey left.
    QImage shot;
    QRect box;
    ASSERT_TRUE(clickUntil(disconnect, [&] {
        shot = window->screenshot();
        box = alertBoxIn(shot);
        return std::abs(box.width() - 270) <= 4;
    })) << terminal.log().toStdString();
    shot.save(artifact(QStringLiteral("reader-information-confirmation.png")));
    ASSERT_GT(box.height(), 40);
    const QRect upperHalf(box.left(), box.top(), box.width(), box.height() / 2);
    const QRect lowerHalf(box.left(), box.center().y(), box.width(), box.height() - box.height() / 2);
    EXPECT_GT(PagePicture::pixelsOf(shot.copy(upperHalf), destructiveRed), 20) << "\"Disconnect\" in red";
    EXPECT_EQ(PagePicture::pixelsOf(shot.copy(upperHalf), actionBlue), 0);
    EXPECT_GT(PagePicture::pixelsOf(shot.copy(lowerHalf), actionBlue), 20) << "the cancel in blue";
    EXPECT_EQ(PagePicture::pixelsOf(shot.copy(lowerHalf), destructiveRed), 0);
    // The first thing drawn in the box, below its rounded top, is the first button's title.
    int firstInk = box.top() + 2;
    const QRect middle(box.left() + 20, 0, box.width() - 40, 1);
    while (firstInk < box.bottom() &&
           PagePicture::pixelsOf(shot.copy(middle.translated(0, firstInk)), alertBoxColour) == middle.width())
        ++firstInk;
    EXPECT_LT(firstInk - box.top(), 20) << "no empty title area above the buttons";
}

} // namespace
