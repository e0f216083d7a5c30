#include "DisplayTerminal.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>
#include <QThread>

namespace {

const QColor settingsButtonColour(0x20, 0x50, 0xC0);
const QColor navigationBarColour(0xf7, 0xf7, 0xf7);
const QColor keyboardColour(0x26, 0x32, 0x38);
const QColor alertButtonBlue(0x00, 0x7a, 0xff);
// The border of the identifier screen's buttons.
const QColor buttonBorder(0xdd, 0xdd, 0xdd);
const QSize portrait(375, 667);
const QSize landscape(667, 375);

// The places of the settings tables in portrait: the rows start below the bar and a 50-point header,
// 44 points each; fields lie right of their labels, switches at the right edge.
constexpr int firstRow = 64 + 50;
constexpr int rowHeight = 44;
constexpr int fieldX = 280;

QPoint rowPoint(int x, int section0Rows, int headersAfter, int rowsAfter) {
    return {x,
            firstRow + section0Rows * rowHeight + headersAfter * 50 + rowsAfter * rowHeight + rowHeight / 2};
}

// The settings screens turned between portrait and landscape with something typed or open on them,
// on a phone-sized window with the on-screen keyboard: what was typed stays and goes on taking keys,
// the field being edited stays above the keyboard, the buttons stay in reach, and config.plist and
// the keychain item get what was typed.
class SettingsTurn : public DisplayTerminal {
protected:
    QStringList terminalOptions() const override {
        return {QStringLiteral("--window-size"), QStringLiteral("375x667")};
    }

    QString stored(const QString& key) const {
        QFile file(terminal.documents() + QStringLiteral("/config.plist"));
        if (!file.open(QIODevice::ReadOnly))
            return {};
        const QRegularExpression value(QStringLiteral("<key>%1</key>\\s*<string>([^<]*)</string>").arg(key));
        return value.match(QString::fromUtf8(file.readAll())).captured(1);
    }

    // The UI the keychain item holds.
    QString keychainUI() const {
        const QDir folder(QFileInfo(terminal.documents()).absolutePath() + QStringLiteral("/Keychain"));
        for (const QString& name : folder.entryList(QDir::Files)) {
            QFile file(folder.filePath(name));
            if (file.open(QIODevice::ReadOnly))
                return QJsonDocument::fromJson(file.readAll()).object()[QStringLiteral("value")].toString();
        }
        return {};
    }

    // The width of the dark writing within an area of a picture.
    static int writingWidth(const QImage& picture, const QRect& area) {
        QRect writing;
        for (int y = area.top(); y <= area.bottom(); ++y)
            for (int x = area.left(); x <= area.right(); ++x)
                if (qGray(picture.pixel(x, y)) < 100)
                    writing |= QRect(x, y, 1, 1);
        return writing.width();
    }

    qsizetype logged(const QString& line) const { return terminal.log().count(line); }

    // Taps until the screen is pushed (or popped) once more than before.
    bool tapUntilLogged(const QPoint& at, const QString& line) {
        const qsizetype before = logged(line);
        return clickUntil(at, [&] { return logged(line) > before; });
    }

    // Turns the window and waits until the settings are laid out across its new width.
    bool turn(const QSize& size) {
        window->resize(size);
        return waitUntil([&] {
            const QImage shot = window->screenshot();
            // The bar spans the width, dimmed under an alert or not.
            return shot.size() == size && shot.pixel(size.width() - 3, 5) == shot.pixel(3, 5);
        });
    }

    // The top of the keyboard in the window; the window's height while it is down.
    static int keyboardTop(const QImage& shot) {
        int top = shot.height();
        while (top > 0 && QColor(shot.pixel(shot.width() - 2, top - 1)) == keyboardColour)
            --top;
        return top;
    }

    bool keyboardShows() {
        const QImage shot = window->screenshot();
        return keyboardTop(shot) < shot.height();
    }

    // Types and answers where the typing changed the window: the field it went to, where it shows.
    QRect typedShows(const QString& text) {
        const QImage before = window->screenshot();
        window->type(text);
        QRect changed;
        waitUntil([&] {
            const QImage after = window->screenshot();
            if (after.size() != before.size())
                return false;
            QRect area;
            int pixels = 0;
            for (int y = 0; y < after.height(); ++y)
                for (int x = 0; x < after.width(); ++x)
                    if (after.pixel(x, y) != before.pixel(x, y)) {
                        area |= QRect(x, y, 1, 1);
                        ++pixels;
                    }
            changed = area;
            // More than a blinking cursor.
            return pixels > 40;
        });
        return changed;
    }

    // Clicks a field, selects what it holds and types over it.
    void typeOver(const QPoint& field, const QString& text) {
        window->click(field);
        ASSERT_TRUE(waitUntil([&] { return keyboardShows(); })) << terminal.log().toStdString();
        window->key(QStringLiteral("ctrl+a"));
        window->type(text);
    }

    void endEditing() {
        window->key(QStringLiteral("Return"));
        ASSERT_TRUE(waitUntil([&] { return !keyboardShows(); }));
    }

    // The blue of the alert's button within the window below the bar, or an empty area.
    QRect alertButton() {
        const QImage shot = window->screenshot();
        const QRect below(0, 64, shot.width(), shot.height() - 64);
        return PagePicture::areaOf(shot.copy(below), alertButtonBlue).translated(below.topLeft());
    }

    const QRect settingsButton = PagePicture::gridArea(2, 3, 10, 2);
    const QString pushed = QStringLiteral("pushed \"%1\"");
    const QString popped = QStringLiteral("popped \"%1\"");
};

TEST_F(SettingsTurn, EveryScreenKeepsWhatIsTypedAndItsButtonsInReach) {
    write(QStringLiteral("index"),
          pageWithButton(colouredButton(97, QString(), 2, 3, 10, settingsButtonColour.name())));
    launch();
    ASSERT_FALSE(waitForColour(settingsButtonColour, settingsButton).isNull())
        << terminal.log().toStdString();
    ASSERT_TRUE(tapUntilLogged(settingsButton.center(), pushed.arg("SettingMainController")));
    ASSERT_FALSE(waitForColour(navigationBarColour, {0, 0, 375, 64}, 2000).isNull());

    // Main settings: the batch folder typed before a turn and after it, seen back in portrait.
    const QPoint batchPath = rowPoint(fieldX, 6, 0, 0) + QPoint(0, 20 + 17);
    const QRect batchField(110, batchPath.y() - 15, 260, 30);
    const int shownBefore = writingWidth(stillScreenshot(), batchField);
    window->click(batchPath);
    ASSERT_TRUE(waitUntil([&] { return keyboardShows(); }));
    window->type(QStringLiteral("X "));
    ASSERT_TRUE(turn(landscape));
    window->type(QStringLiteral("Y"));
    ASSERT_TRUE(turn(portrait));
    window->click({187, 90});
    ASSERT_TRUE(waitUntil([&] { return !keyboardShows(); }));
    const QImage batchShown = window->saveScreenshot(QStringLiteral("settings-turn-batch-path.png"));
    // "X Y" is written in the field after what it showed.
    EXPECT_GE(writingWidth(batchShown, batchField), shownBefore + 15);

    // Communication: two fields ended with Return and one being typed survive the turns; the edited
    // field stays above the keyboard in landscape; the port's alert keeps the refused port behind it.
    ASSERT_TRUE(tapUntilLogged(rowPoint(187, 0, 0, 0), pushed.arg("SettingCommViewController")));
    ASSERT_FALSE(waitForColour(navigationBarColour, {0, 0, 375, 64}, 2000).isNull());
    typeOver(rowPoint(fieldX, 3, 1, 0), QStringLiteral("45"));
    endEditing();
    typeOver(rowPoint(fieldX, 3, 1, 1), QStringLiteral("12"));
    endEditing();
    typeOver(rowPoint(fieldX, 2, 0, 0), QStringLiteral("7"));
    ASSERT_TRUE(turn(landscape));
    ASSERT_TRUE(waitUntil([&] { return keyboardShows(); }));
    const QRect groupTyped = typedShows(QStringLiteral("8"));
    const QImage groupShown = window->saveScreenshot(QStringLiteral("settings-turn-comm-landscape.png"));
    ASSERT_FALSE(groupTyped.isEmpty()) << terminal.log().toStdString();
    EXPECT_LE(groupTyped.bottom(), keyboardTop(groupShown));
    endEditing();
    ASSERT_TRUE(turn(portrait));

    const QPoint port = rowPoint(fieldX, 1, 0, 0);
    typeOver(port, QStringLiteral("0"));
    window->key(QStringLiteral("Return"));
    ASSERT_TRUE(waitUntil([&] { return !alertButton().isEmpty(); })) << terminal.log().toStdString();
    ASSERT_TRUE(turn(landscape));
    window->saveScreenshot(QStringLiteral("settings-turn-comm-alert.png"));
    ASSERT_TRUE(clickUntil(alertButton().center(), [&] { return alertButton().isEmpty(); }));
    // What is typed after the alert goes to no other field.
    window->type(QStringLiteral("9"));
    // The refused port is still there: back is refused again.
    window->click({30, 42});
    ASSERT_TRUE(waitUntil([&] { return !alertButton().isEmpty(); })) << terminal.log().toStdString();
    ASSERT_TRUE(clickUntil(alertButton().center(), [&] { return alertButton().isEmpty(); }));
    ASSERT_TRUE(turn(portrait));
    typeOver(port, QString::number(server.port()));
    endEditing();
    ASSERT_TRUE(tapUntilLogged({30, 42}, popped.arg("SettingCommViewController")));
    EXPECT_EQ(stored(QStringLiteral("htgroup")), QStringLiteral("78"));
    EXPECT_EQ(stored(QStringLiteral("upload_timeout_default")), QStringLiteral("45"));
    EXPECT_EQ(stored(QStringLiteral("setting_fileupload_timeout")), QStringLiteral("12"));
    EXPECT_EQ(stored(QStringLiteral("TarvoServer_ip")), QStringLiteral("127.0.0.1"));
    EXPECT_EQ(stored(QStringLiteral("TarvoServer_port")), QString::number(server.port()));

    // GPS: sending switched on, its URL and interval typed; the interval goes on after the turn.
    ASSERT_TRUE(tapUntilLogged(rowPoint(187, 2, 0, 0), pushed.arg("GPSSettingViewController")));
    ASSERT_FALSE(waitForColour(navigationBarColour, {0, 0, 375, 64}, 2000).isNull());
    window->click(rowPoint(375 - 40, 0, 0, 0));
    typeOver(rowPoint(fieldX, 2, 0, 0), QStringLiteral("gps.do"));
    endEditing();
    typeOver(rowPoint(fieldX, 1, 0, 0), QStringLiteral("15"));
    ASSERT_TRUE(turn(landscape));
    ASSERT_TRUE(waitUntil([&] { return keyboardShows(); }));
    const QRect intervalTyped = typedShows(QStringLiteral("0"));
    const QImage intervalShown = window->saveScreenshot(QStringLiteral("settings-turn-gps-landscape.png"));
    ASSERT_FALSE(intervalTyped.isEmpty()) << terminal.log().toStdString();
    EXPECT_LE(intervalTyped.bottom(), keyboardTop(intervalShown));
    ASSERT_TRUE(tapUntilLogged({30, 42}, popped.arg("GPSSettingViewController")));
    EXPECT_EQ(stored(QStringLiteral("GPS_SendServiceStatus")), QStringLiteral("1"));
    EXPECT_EQ(stored(QStringLiteral("GPS_RequestUrl")), QStringLiteral("gps.do"));
    EXPECT_TRUE(stored(QStringLiteral("GPS_SendTime")).startsWith(QStringLiteral("150:")))
        << stored(QStringLiteral("GPS_SendTime")).toStdString();

    // Identifiers: the UI typed in portrait takes keys after the turn; in landscape both buttons span
    // the window, the screen scrolls down to them, and the save button stores the UI.
    ASSERT_TRUE(turn(portrait));
    const QString uiBefore = keychainUI();
    ASSERT_TRUE(tapUntilLogged(rowPoint(187, 3, 0, 0), pushed.arg("SettingUISIViewController")));
    ASSERT_FALSE(waitForColour(navigationBarColour, {0, 0, 375, 64}, 2000).isNull());
    // Below the SI row, the section's 20-point footer and the next header.
    const int uiRowY = firstRow + rowHeight + 20 + 50 + rowHeight / 2;
    // The switch shows the buttons.
    ASSERT_TRUE(clickUntil({375 - 40, uiRowY}, [&] {
        return PagePicture::pixelsOf(window->screenshot().copy(10, 64, 1, 600), buttonBorder) > 20;
    }));
    ASSERT_TRUE(clickUntil(
        {200, uiRowY}, [&] { return keyboardShows(); }, 5000))
        << terminal.log().toStdString();
    window->key(QStringLiteral("End"));
    window->type(QStringLiteral("77"));
    ASSERT_TRUE(turn(landscape));
    window->type(QStringLiteral("8"));
    window->click({333, 90});
    ASSERT_TRUE(waitUntil([&] { return !keyboardShows(); }));
    window->wheelDown({333, 360}, 10);
    // The buttons by their left borders, from the top: scan, then save.
    QList<QRect> buttons;
    waitUntil([&] {
        const QImage shot = window->screenshot();
        buttons.clear();
        for (int y = 64; y < shot.height(); ++y) {
            if (QColor(shot.pixel(10, y)) != buttonBorder)
                continue;
            if (!buttons.isEmpty() && buttons.last().bottom() == y - 1)
                buttons.last().setBottom(y);
            else
                buttons.append(QRect(10, y, 1, 1));
        }
        return buttons.size() == 2 && buttons.last().bottom() < shot.height();
    });
    const QImage reach = window->saveScreenshot(QStringLiteral("settings-turn-identifiers-landscape.png"));
    ASSERT_EQ(buttons.size(), 2) << terminal.log().toStdString();
    for (const QRect& button : buttons)
        EXPECT_EQ(QColor(reach.pixel(landscape.width() - 11, button.center().y())), buttonBorder);
    window->click(QPoint(landscape.width() / 2, buttons.last().center().y()));
    EXPECT_TRUE(waitUntil([&] { return keychainUI() == uiBefore + QStringLiteral("778"); }))
        << keychainUI().toStdString();
    EXPECT_TRUE(staysUp(300));
}

// The server's port changed with the keyboard up, the communication screen left in landscape and
// the main settings screen in portrait: the page behind the alert that tells of the change fills the
// window down to a band at its foot, not only the landscape window's height.
TEST_F(SettingsTurn, ThePageBehindTheChangedSettingsAlertFillsTheWindowTurnedBack) {
    const QRect footBand = PagePicture::gridArea(2, 36, 17, 2);
    write(QStringLiteral("index"),
          pageWithButtons(
              {colouredButton(97, QString(), 2, 3, 10, settingsButtonColour.name()),
               colouredButton(1, QStringLiteral("index"), 2, 36, 17, settingsButtonColour.name())}));
    launch();
    ASSERT_FALSE(waitForColour(settingsButtonColour, footBand).isNull()) << terminal.log().toStdString();
    ASSERT_TRUE(tapUntilLogged(settingsButton.center(), pushed.arg("SettingMainController")));
    ASSERT_TRUE(tapUntilLogged(rowPoint(187, 0, 0, 0), pushed.arg("SettingCommViewController")));
    typeOver(rowPoint(fieldX, 1, 0, 0), QString::number(server.port() + 1));
    ASSERT_TRUE(turn(landscape));
    ASSERT_TRUE(keyboardShows());
    ASSERT_TRUE(tapUntilLogged({30, 42}, popped.arg("SettingCommViewController")));
    ASSERT_TRUE(turn(portrait));
    ASSERT_TRUE(tapUntilLogged({30, 42}, popped.arg("SettingMainController")));
    ASSERT_TRUE(waitUntil([&] { return !alertButton().isEmpty(); })) << terminal.log().toStdString();

    // The button's blue, dimmed under the alert; the window below a cut page is grey.
    const QImage shot = window->saveScreenshot(QStringLiteral("settings-changed-alert-turned-back.png"));
    int blue = 0;
    for (int y = footBand.top(); y <= footBand.bottom(); ++y)
        for (int x = footBand.left(); x <= footBand.right(); ++x)
            blue += qBlue(shot.pixel(x, y)) > qRed(shot.pixel(x, y)) + 40 ? 1 : 0;
    EXPECT_GT(blue, footBand.width() * footBand.height() / 2) << "the page ends above its foot";
}

} // namespace
