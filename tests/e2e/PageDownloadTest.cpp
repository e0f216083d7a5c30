/*
 * End-to-end tests of how a page's files are fetched, stored and followed up. The helper functions
 * build page entities, the tests write page streams and files for the server, start the terminal
 * and poll its live controls until an expected state shows. The server's request log then gives
 * the order of events: "page" holds the name asked for, and "kind" is "1" for pages and "2" for
 * downloads. What the server must answer has to be written before the request for it goes out, so
 * most files are written before startTerminal and a few just before a click.
 */
#include "FileSizeLimit.h"
#include "PageStreamBuilder.h"
#include "ServedTerminal.h"
#include "ShownAlert.h"

#include "controls/AlertPanel.h"
#include "controls/Button.h"
#include "controls/HImage.h"
#include "controls/Text.h"
#include "core/DataRoot.h"
#include "core/Globe.h"
#include "core/Tools.h"
#include "pagelink/FileEntity.h"
#include "pagelink/ImageEntity.h"
#include "pagelink/SettingEntity.h"
#include "pagelink/SplashEntity.h"
#include "pagelink/TextEntity.h"

#include <QBuffer>
#include <QDir>
#include <QElapsedTimer>
#include <QImage>
#include <QPushButton>

#include <gtest/gtest.h>

namespace {

// Compared exactly with a pixel grabbed from the screen. That works because the picture is sent as
// PNG, which loses no colour.
const QColor pictureColour(0xC6, 0x28, 0x28);

// One name fills both fileName and fileSrc, so a test can look for the same string in the request
// log and, for a stored file, in the Download folder.
FileEntity download(const QString& name) {
    FileEntity e;
    e.type = 1;
    e.cache = 2;
    e.fileName = name;
    e.fileSrc = name;
    return e;
}

// The time counts tenths of a second: 10 gives the pause of about 1 s that the tests below measure
// or wait out.
SplashEntity splashTo(const QString& url, int tenths) {
    SplashEntity e;
    e.time = tenths;
    e.url = url;
    return e;
}

// The name is the link to the picture: a download with the same name on the same page fills this
// image.
ImageEntity waitingImage(const QString& name) {
    ImageEntity e;
    e.name = name;
    e.x1 = 2;
    e.y1 = 6;
    e.x2 = 8;
    e.y2 = 12;
    return e;
}

TextEntity titleText(const QString& value) {
    TextEntity e;
    e.value = value;
    e.point_x = 1;
    e.point_y = 1;
    e.size = 1;
    return e;
}

void header(PageStreamBuilder& builder) {
    XMLEntity e;
    e.bitmap = 1;
    builder.header(e);
}

// A single colour over the whole picture makes the later check of the centre pixel independent of
// how the picture is scaled to its image.
QByteArray png(const QColor& colour) {
    QImage image(400, 400, QImage::Format_RGB32);
    image.fill(colour);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

// Looks through the application's top-level windows first, then through the alerts parented to the
// application object. Hidden alerts are passed over, and null means that none is visible.
AlertPanel* shownAlert() {
    for (QWidget* widget : QApplication::topLevelWidgets())
        if (auto* alert = qobject_cast<AlertPanel*>(widget); alert && alert->isVisible())
            return alert;
    for (AlertPanel* alert : qApp->findChildren<AlertPanel*>())
        if (alert->isVisible())
            return alert;
    return nullptr;
}

// Gives one entry per request, in the order of the log, so the lists for two fields can be
// compared position by position. Going through QVariant turns a number such as 1 into "1", and a
// request without the field gives an empty string instead of being skipped.
QStringList fieldOf(const QList<QJsonObject>& requests, const char* field) {
    QStringList values;
    for (const QJsonObject& request : requests)
        values << request.value(QLatin1String(field)).toVariant().toString();
    return values;
}

// The lookups read the controller's present control lists on each call, so they can be polled
// while one page replaces another.
class PageDownloads : public ServedTerminal {
protected:
    // Prefers an alert inside the terminal's window and falls back on shownAlert for one that
    // lives elsewhere. It returns the first visible match only, so a second alert behind it goes
    // unnoticed.
    AlertPanel* visibleAlert() const {
        for (AlertPanel* alert : controller->window()->findChildren<AlertPanel*>())
            if (alert->isVisible())
                return alert;
        return shownAlert();
    }

    // The list holds QPointers, which turn null when their widget is destroyed, so the pointer is
    // tested before its entity and name are read.
    HImage* imageNamed(const QString& name) const {
        for (const QPointer<HImage>& image : controller->controls().allImages)
            if (image && image->imageEntity && image->imageEntity->name == name)
                return image;
        return nullptr;
    }

    // The whole text has to match. The titles of the test pages differ from each other, so one
    // title is enough to tell which page is in use.
    bool pageShows(const QString& value) const {
        for (const QPointer<Text>& text : controller->controls().allTexts)
            if (text && text->text() == value)
                return true;
        return false;
    }
};

// The page script starts, then the page's files come one at a time; the picture takes its
// image's place, the splash waits for the last file and sends the page's values, and the next
// page's file listener, set by its script, moves on.
TEST_F(PageDownloads, FilesComeOneAtATimeThenTheSplashAndTheScriptListenerMoveOn) {
    PageStreamBuilder index;
    header(index);
    InputEntity lot = scanPageInput(QStringLiteral("lot"), 3, 0, QString());
    // This default is the value that has to travel with the splash's request for "two"; it is
    // looked up under "keys" further down.
    lot.defaultValue = QStringLiteral("L7");
    index.add(lot)
        .add(waitingImage(QStringLiteral("pic.png")))
        .add(download(QStringLiteral("s.js")))
        .add(download(QStringLiteral("pic.png")))
        .add(splashTo(QStringLiteral("two"), 10));
    write(QStringLiteral("index"), index.data());
    PageStreamBuilder two;
    header(two);
    // "two" names s.js as its script although only "index" downloads it. The expected log has s.js
    // once, so the copy fetched for "index" is the one that runs here.
    two.add(titleText(QStringLiteral("Two")))
        .add(scriptFile(QStringLiteral("s.js")))
        .add(download(QStringLiteral("data.txt")));
    write(QStringLiteral("two"), two.data());
    write(QStringLiteral("three"), textPage(QStringLiteral("Three")));
    // The listener is handed over as a function name in a string, so gotData must stay a global
    // function under exactly that name. findFileByName needs data.txt to be among the files of
    // page "two".
    write(QStringLiteral("s.js"), "function onload() {"
                                  "  page.findFileByName('data.txt').setOnFinishedListener('gotData');"
                                  "}"
                                  "function gotData() { page.requestUrl('three', 2); }");
    write(QStringLiteral("pic.png"), png(pictureColour));
    write(QStringLiteral("data.txt"), "lot data");
    // The progress box is only noticed if a poll falls while it is up; the delay keeps downloads
    // out long enough for that.
    startTerminal({QStringLiteral("--delay"), QStringLiteral("300")});

    const QString downloading = Tools::getLocalizedString(QStringLiteral("file_download_title"));
    bool alertDuringDownload = false;
    QElapsedTimer clock;
    clock.start();
    // -1 means not seen yet. It keeps the first sighting from being overwritten, and the asserts
    // after the wait turn it into a failure.
    qint64 pictureShownAt = -1;
    qint64 twoAskedAt = -1;
    QColor shown;
    // The condition also serves as a recorder: before it tests for the last page, each poll notes
    // states that will be gone by the end, such as the progress box and the picture on "index".
    ASSERT_TRUE(waitUntil(
        [&] {
            const AlertPanel* alert = visibleAlert();
            // Once true it stays true, since the box disappears again when the downloads end.
            alertDuringDownload = alertDuringDownload || (alert && alert->title() == downloading);
            // An image can be visible before its picture has arrived, so visibility alone proves
            // nothing and the pixel decides. The size test keeps an empty grab from being sampled.
            if (HImage* image = imageNamed(QStringLiteral("pic.png"));
                image && pictureShownAt < 0 && image->isVisible() && !image->size().isEmpty()) {
                // Holds the latest sample even when the colour is wrong, so a failing comparison
                // below reports what was on the screen. Sampling stops after the first match.
                shown = image->grab().toImage().pixelColor(image->width() / 2, image->height() / 2);
                if (shown == pictureColour)
                    pictureShownAt = clock.elapsed();
            }
            if (twoAskedAt < 0 && fieldOf(server.requests(), "page").contains(QStringLiteral("two")))
                twoAskedAt = clock.elapsed();
            return pageShows(QStringLiteral("Three"));
        },
        20000));

    const QList<QJsonObject> requests = server.requests();
    EXPECT_EQ(fieldOf(requests, "page"),
              (QStringList{QStringLiteral("index"), QStringLiteral("s.js"), QStringLiteral("pic.png"),
                           QStringLiteral("two"), QStringLiteral("data.txt"), QStringLiteral("three")}));
    EXPECT_EQ(fieldOf(requests, "kind"), (QStringList{"1", "2", "2", "1", "2", "1"}));
    // An assert and not an expectation, because the next check indexes the list.
    ASSERT_EQ(requests.size(), 6);
    // Index 3 is the request for "two", after "index", "s.js" and "pic.png"; it is the one the
    // splash sends.
    EXPECT_EQ(requests[3].value(QLatin1String("keys")).toObject().value(QLatin1String("lot")).toString(),
              QStringLiteral("L7"));
    EXPECT_TRUE(alertDuringDownload);
    EXPECT_EQ(shown, pictureColour);
    ASSERT_GE(pictureShownAt, 0);
    ASSERT_GE(twoAskedAt, 0);
    // The nominal gap is 10 tenths, 1000 ms. Both moments are taken on a poll and may be noted
    // late: a late picture shortens the gap and a late request lengthens it, hence the bounds of
    // 700 and 2500 ms.
    EXPECT_GE(twoAskedAt - pictureShownAt, 700);
    EXPECT_LE(twoAskedAt - pictureShownAt, 2500);
    QFile stored(DataRoot::documentsFolder(QStringLiteral("Download")) + QStringLiteral("/data.txt"));
    ASSERT_TRUE(stored.open(QIODevice::ReadOnly));
    EXPECT_EQ(stored.readAll(), "lot data");
    EXPECT_EQ(visibleAlert(), nullptr);
}

// The page script's request, made in onload while the page's file is out, goes once the file is
// in, instead of being dropped as a second request in flight.
TEST_F(PageDownloads, AScriptsRequestMadeWhileADownloadIsOutGoesOnceTheFileIsIn) {
    PageStreamBuilder index;
    header(index);
    index.add(scriptFile(QStringLiteral("go.js"))).add(download(QStringLiteral("f1.txt")));
    write(QStringLiteral("index"), index.data());
    write(QStringLiteral("cl"), textPage(QStringLiteral("Cl")));
    write(QStringLiteral("f1.txt"), "one");
    // go.js is missing from the expected requests, so the script runs without being asked of the
    // server and its request can be made while f1.txt is still out.
    writeScript("go.js", "function onload() { page.requestUrl('cl', 1); }");
    startTerminal({QStringLiteral("--delay"), QStringLiteral("300")});

    // On a time-out the names asked for so far are printed, which shows where the chain stopped.
    ASSERT_TRUE(waitUntil([&] { return pageShows(QStringLiteral("Cl")); }))
        << fieldOf(server.requests(), "page").join(QLatin1Char(' ')).toStdString();
    const QList<QJsonObject> requests = server.requests();
    // The order is the point: "cl" comes after "f1.txt" although onload asked for it while the
    // file was out.
    EXPECT_EQ(fieldOf(requests, "page"),
              (QStringList{QStringLiteral("index"), QStringLiteral("f1.txt"), QStringLiteral("cl")}));
    EXPECT_EQ(fieldOf(requests, "kind"), (QStringList{"1", "2", "1"}));
    QFile stored(DataRoot::documentsFolder(QStringLiteral("Download")) + QStringLiteral("/f1.txt"));
    ASSERT_TRUE(stored.open(QIODevice::ReadOnly));
    EXPECT_EQ(stored.readAll(), "one");
}

// A file the full disk refuses is not taken for stored: the operator is told, and the page it came
// with stays in use.
TEST_F(PageDownloads, AFileTheDiskRefusesIsToldOf) {
    // The first page has no download, so the terminal is up and running before the limit on file
    // sizes is set.
    write(QStringLiteral("index"), textPage(QStringLiteral("One")));
    PageStreamBuilder two;
    header(two);
    two.add(titleText(QStringLiteral("Two"))).add(download(QStringLiteral("data.txt")));
    write(QStringLiteral("two"), two.data());
    // Has to be larger than the limit below lets through, otherwise the file would be stored and
    // no notice would show.
    write(QStringLiteral("data.txt"), QByteArray(4000, 'd'));
    startTerminal();
    ASSERT_TRUE(waitUntil([&] { return pageShows(QStringLiteral("One")); }));

    const QString notice = Tools::getLocalizedString(QStringLiteral("file_download_store_failed"));
    const auto told = [&] { return toastShows(notice); };
    {
        // The limit lives as long as this block. The wait belongs inside it, because the file
        // arrives and is refused only some time after jsRequestURL has been called.
        const FileSizeLimit fullDisk(1);
        controller->jsRequestURL(QStringLiteral("two"), 0);
        EXPECT_TRUE(waitUntil(told));
    }
    EXPECT_TRUE(pageShows(QStringLiteral("Two")));
    // Nothing may remain under the final name, or a refused file could later be taken for a stored
    // one.
    EXPECT_FALSE(
        QFile::exists(DataRoot::documentsFolder(QStringLiteral("Download")) + QStringLiteral("/data.txt")));
}

// A "file://" splash shows the cached page without asking the server; a missing one, counted
// from the end of the page's download with the page locked, shows the cache dialog and unlocks
// the page.
TEST_F(PageDownloads, FileSplashShowsTheCachedPageWithoutARequest) {
    const QString batchs = DataRoot::documentsFolder(QStringLiteral("Batchs"));
    QDir().mkpath(batchs);
    QFile cached(batchs + QStringLiteral("/cached.zqk"));
    ASSERT_TRUE(cached.open(QIODevice::WriteOnly));
    PageStreamBuilder stored;
    header(stored);
    cached.write(stored.add(titleText(QStringLiteral("Cached")))
                     .add(pageButton(QStringLiteral("Go"), 2, QStringLiteral("missing"), 6))
                     .data());
    // Closing flushes the page to disk, so the terminal reads it whole.
    cached.close();
    PageStreamBuilder index;
    header(index);
    index.add(splashTo(QStringLiteral("file://cached"), 0));
    write(QStringLiteral("index"), index.data());
    PageStreamBuilder missing;
    header(missing);
    // There is no gone.zqk, so this page's splash has to fail. The download comes first because
    // the splash counts from its end, and the button is there to show whether the page is
    // unlocked.
    missing.add(pageButton(QStringLiteral("Stay"), 1, QStringLiteral("index"), 6))
        .add(download(QStringLiteral("m.txt")))
        .add(splashTo(QStringLiteral("file://gone"), 0));
    write(QStringLiteral("missing"), missing.data());
    write(QStringLiteral("m.txt"), "m");
    startTerminal();

    ASSERT_TRUE(waitUntil([&] { return pageShows(QStringLiteral("Cached")); }));
    // Only "index" was asked for, so the cached page came from disk.
    EXPECT_EQ(fieldOf(server.requests(), "page"), QStringList{QStringLiteral("index")});

    // Guards first() against an empty list and makes sure that the button pressed is "Go".
    ASSERT_EQ(controller->controls().allButtons.size(), 1);
    controller->buttonClickAction(controller->controls().allButtons.first());
    const QString notFound = Tools::getLocalizedString(QStringLiteral("batch_page_not_find"));
    ASSERT_TRUE(waitUntil([&] {
        const AlertPanel* alert = visibleAlert();
        return alert && alert->message() == notFound;
    }));
    const QList<QPointer<Button>>& buttons = controller->controls().allButtons;
    ASSERT_EQ(buttons.size(), 1);
    // The value tells that the page "missing" is in use, and not the cached one with its own
    // single button.
    EXPECT_EQ(buttons.first()->buttonEntity->value, QStringLiteral("Stay"));
    EXPECT_TRUE(buttons.first()->isEnabled());
}

// A coded picture is left for the picture decoder and the chain goes on; a file the server does
// not deliver goes to the error dialog, whose Retry asks for it again as a download.
TEST_F(PageDownloads, AFailedDownloadIsRetriedAsADownloadAndTheChainGoesOn) {
    // The content is no real picture and the file must not turn up under Download, yet the files
    // after it have to be fetched.
    FileEntity coded = download(QStringLiteral("coded.jpg"));
    coded.encode = 0x20;
    PageStreamBuilder index;
    header(index);
    index.add(coded).add(download(QStringLiteral("miss.txt"))).add(download(QStringLiteral("after.txt")));
    write(QStringLiteral("index"), index.data());
    write(QStringLiteral("coded.jpg"), "not a picture");
    // As long as this empty .raw file is there, the server delivers no miss.txt. The test removes
    // it and writes the real file before pressing Retry.
    write(QStringLiteral("miss.txt.raw"), QByteArray());
    write(QStringLiteral("after.txt"), "after");
    startTerminal();

    const QString retry = Tools::getLocalizedString(QStringLiteral("cant_retry"));
    AlertPanel* dialog = nullptr;
    // A progress box is an alert too, so the error dialog is recognised by its Retry action.
    ASSERT_TRUE(waitUntil([&] {
        dialog = visibleAlert();
        return dialog && dialog->actionTitles().contains(retry);
    }));
    ASSERT_TRUE(QFile::remove(pages.filePath(QStringLiteral("miss.txt.raw"))));
    write(QStringLiteral("miss.txt"), "delivered");
    for (QPushButton* button : dialog->findChildren<QPushButton*>())
        if (button->text() == retry)
            button->click();
    // From here on the name hides the helper function download, which can no longer be called in
    // this test.
    const QString download = DataRoot::documentsFolder(QStringLiteral("Download")) + QLatin1Char('/');
    // after.txt is last in the chain, so its presence means that the retried file did not stop the
    // ones behind it.
    ASSERT_TRUE(waitUntil([&] { return QFile::exists(download + QStringLiteral("after.txt")); }));

    const QList<QJsonObject> requests = server.requests();
    // miss.txt appears twice in a row: the retry takes the failed file's place and after.txt waits
    // for it. The kinds below show "2" for both, so the retry is a download and not a page
    // request.
    EXPECT_EQ(fieldOf(requests, "page"),
              (QStringList{QStringLiteral("index"), QStringLiteral("coded.jpg"), QStringLiteral("miss.txt"),
                           QStringLiteral("miss.txt"), QStringLiteral("after.txt")}));
    EXPECT_EQ(fieldOf(requests, "kind"), (QStringList{"1", "2", "2", "2", "2"}));
    EXPECT_FALSE(QFile::exists(download + QStringLiteral("coded.jpg")));
    QFile delivered(download + QStringLiteral("miss.txt"));
    ASSERT_TRUE(delivered.open(QIODevice::ReadOnly));
    EXPECT_EQ(delivered.readAll(), "delivered");
}

// A page whose download the server answers with a message; the message's close action asks for
// nothing ("F2URLSetting" empty).
class DownloadMessages : public PageDownloads {
protected:
    // Answers a request for the file with a page stream holding a message instead of the file's
    // bytes. It also writes a setting, and the tests call it before startTerminal.
    void serveMessageFor(const QString& file) {
        XMLEntity plain;
        plain.bitmap = 1;
        write(file, PageStreamBuilder().header(plain).message("File missing").data());
        RWFile::getInstance()->copyFile();
        RWFile::getInstance()->writePropertiesToFile(QStringLiteral("F2URLSetting"), QString());
    }

    // The message text shows up as the alert's title. Comparing it keeps the progress box, which
    // may be visible first, from being taken for the message.
    AlertPanel* waitForMessage() {
        AlertPanel* message = nullptr;
        waitUntil([&] {
            message = visibleAlert();
            return message && message->title() == QStringLiteral("File missing");
        });
        return message;
    }

    // Takes the key of the action's text, not the text itself, so the tests do not depend on the
    // language in use.
    static void press(AlertPanel* alert, const char* actionKey) {
        pressAlertAction(alert, Tools::getLocalizedString(QLatin1String(actionKey)));
    }
};

// The download's progress box goes with a message that answers the download, and once the message
// is closed the page's buttons send again.
TEST_F(DownloadMessages, AMessageAnsweringADownloadRemovesItsProgressBoxAndThePageTakesClicksAgain) {
    PageStreamBuilder index;
    header(index);
    index.add(titleText(QStringLiteral("Index")))
        .add(pageButton(QStringLiteral("Next"), 1, QStringLiteral("next"), 6))
        .add(download(QStringLiteral("gone.txt")));
    write(QStringLiteral("index"), index.data());
    write(QStringLiteral("next"), textPage(QStringLiteral("Next page")));
    serveMessageFor(QStringLiteral("gone.txt"));
    startTerminal();

    AlertPanel* message = waitForMessage();
    ASSERT_TRUE(message);
    const QString downloading = Tools::getLocalizedString(QStringLiteral("file_download_title"));
    // Goes through the window's alerts one by one, because visibleAlert stops at the first and
    // could miss a progress box left behind the message.
    for (AlertPanel* alert : controller->window()->findChildren<AlertPanel*>())
        EXPECT_FALSE(alert->isVisible() && alert->title() == downloading);
    press(message, "close");
    ASSERT_TRUE(waitUntil([&] { return visibleAlert() == nullptr; }));
    EXPECT_TRUE(pageShows(QStringLiteral("Index")));
    // A download still marked as running here would mean that the message did not end it.
    EXPECT_FALSE(controller->hasFileDownload);

    ASSERT_EQ(controller->controls().allButtons.size(), 1);
    Button* next = controller->controls().allButtons.first();
    EXPECT_TRUE(next->isEnabled());
    // Goes through the button itself, so the page has to accept a real click again and not just a
    // call to the controller.
    next->click();
    ASSERT_TRUE(waitUntil([&] { return pageShows(QStringLiteral("Next page")); }));
    const QList<QJsonObject> requests = server.requests();
    EXPECT_EQ(fieldOf(requests, "page"),
              (QStringList{QStringLiteral("index"), QStringLiteral("gone.txt"), QStringLiteral("next")}));
    EXPECT_EQ(fieldOf(requests, "kind"), (QStringList{"1", "2", "1"}));
}

// One way of answering the message, with the requests it has to lead to.
struct MessageAction {
    const char* key;
    // Whether the server has the file by the time the action is pressed.
    bool fileDelivered;
    // The names expected in the log, in order, from the first page to the splash's target.
    QStringList asked;
};

class DownloadMessageActions : public DownloadMessages,
                               public ::testing::WithParamInterface<MessageAction> {};

// The page's splash waits for its downloads; after a message answered one, it still moves on: once
// the message is closed (the files after it are given up), or once a retry brought the file.
TEST_P(DownloadMessageActions, ThePageSplashMovesOnAfterTheMessage) {
    const MessageAction& action = GetParam();
    PageStreamBuilder index;
    header(index);
    index.add(titleText(QStringLiteral("Index")))
        .add(download(QStringLiteral("gone.txt")))
        .add(download(QStringLiteral("after.txt")))
        .add(splashTo(QStringLiteral("later"), 10));
    write(QStringLiteral("index"), index.data());
    write(QStringLiteral("after.txt"), "after");
    write(QStringLiteral("later"), textPage(QStringLiteral("Later")));
    serveMessageFor(QStringLiteral("gone.txt"));
    startTerminal();

    AlertPanel* message = waitForMessage();
    ASSERT_TRUE(message);
    // Longer than the splash's pause of 10 tenths, 1 s, so a splash that ran on behind the message
    // would show up in the log.
    waitAndSeeNothing(1200);
    EXPECT_FALSE(fieldOf(server.requests(), "page").contains(QStringLiteral("later")))
        << "no splash while the message shows";
    // Overwrites the message under the same name. It has to happen before the press, since a retry
    // asks for the file again.
    if (action.fileDelivered)
        write(QStringLiteral("gone.txt"), "found");
    press(message, action.key);
    ASSERT_TRUE(waitUntil([&] { return pageShows(QStringLiteral("Later")); }));

    const QList<QJsonObject> requests = server.requests();
    EXPECT_EQ(fieldOf(requests, "page"), action.asked);
    const QString download = DataRoot::documentsFolder(QStringLiteral("Download")) + QLatin1Char('/');
    // After a retry the file is stored; after closing, the message that came in its place must not
    // have been stored under its name.
    EXPECT_EQ(QFile::exists(download + QStringLiteral("gone.txt")), action.fileDelivered);
}

// Closing gives up after.txt as well, so "later" follows gone.txt directly. Retrying asks for
// gone.txt a second time, then for after.txt, and only then does the splash move on.
INSTANTIATE_TEST_SUITE_P(
    ClosedOrRetried, DownloadMessageActions,
    ::testing::Values(MessageAction{"close", false, {"index", "gone.txt", "later"}},
                      MessageAction{
                          "cant_retry", true, {"index", "gone.txt", "gone.txt", "after.txt", "later"}}),
    [](const ::testing::TestParamInfo<MessageAction>& info) {
        return std::string(info.param.fileDelivered ? "Retried" : "Closed");
    });

// A server that answers a page's download with that page again: the page asks for its file after a
// pause that doubles each time, never several times a second.
TEST_F(PageDownloads, APageAnsweringItsOwnDownloadAsksAgainAfterADoublingPause) {
    PageStreamBuilder index;
    header(index);
    index.add(titleText(QStringLiteral("Looping"))).add(download(QStringLiteral("self.txt")));
    write(QStringLiteral("index"), index.data());
    // The same bytes as "index", so the answer to the download is the page that asked for it, and
    // loading that page starts the download anew.
    write(QStringLiteral("self.txt"), index.data());
    startTerminal();

    QElapsedTimer clock;
    clock.start();
    QList<qint64> askedAt;
    // Adds the present time for each request that is new since the last poll. Two requests found
    // in one poll get the same time, so a quick repeat shows as a gap near 0 and fails the check
    // below.
    const auto note = [&] {
        const qsizetype asked = fieldOf(server.requests(), "page").count(QStringLiteral("self.txt"));
        while (askedAt.size() < asked)
            askedAt.append(clock.elapsed());
    };
    // Asked at once, then after 1 s and 2 s more.
    ASSERT_TRUE(waitUntil([&] {
        note();
        return askedAt.size() >= 3;
    }));
    // The least gap doubles with i: 900 ms for i = 1 and 1800 ms for i = 2, a tenth below the
    // pauses of 1 s and 2 s to allow for late polls.
    for (qsizetype i = 1; i < askedAt.size(); ++i)
        EXPECT_GE(askedAt[i] - askedAt[i - 1], 900 * (1 << (i - 1))) << i;
    // The next pause is 4 s.
    waitAndSeeNothing(3000);
    note();
    // Still three after 3 s of waiting, so the third pause is longer than the second.
    EXPECT_EQ(askedAt.size(), 3);
    EXPECT_TRUE(pageShows(QStringLiteral("Looping")));
}

// The read time-out bounds each wait for data, not the whole answer: a file coming at 1 KiB/s
// arrives whole though it takes three times the time-out.
TEST_F(PageDownloads, ADownloadSlowerThanTheTimeOutButSteadyArrivesWhole) {
    // 7 bytes 440 times make 3080 bytes. In chunks of 128 bytes every 125 ms, 1024 bytes a second,
    // that takes about 3 s against a time-out of 1 s, while the gap between two chunks stays far
    // below it.
    const QByteArray file = QByteArray("steady ").repeated(440);
    PageStreamBuilder index;
    header(index);
    index.add(titleText(QStringLiteral("Slow"))).add(download(QStringLiteral("steady.txt")));
    write(QStringLiteral("index"), index.data());
    write(QStringLiteral("steady.txt"), file);
    RWFile::getInstance()->copyFile();
    // Written before startTerminal so that the short time-out is in place for the download.
    RWFile::getInstance()->writePropertiesToFile(QStringLiteral("upload_timeout_default"),
                                                 QStringLiteral("1"));
    startTerminal(
        {QStringLiteral("--chunk"), QStringLiteral("128"), QStringLiteral("--pause"), QStringLiteral("125")});

    const QString stored =
        DataRoot::documentsFolder(QStringLiteral("Download")) + QStringLiteral("/steady.txt");
    // The file's presence alone does not mean that the exchange is over, so the wait also needs
    // isCommit to be down before the content is read.
    ASSERT_TRUE(waitUntil([&] { return QFile::exists(stored) && !Globe::getInstall()->isCommit; }, 15000));
    QFile kept(stored);
    ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
    // Comparing the whole content catches a file cut off at the time-out, which would also exist
    // under this name.
    EXPECT_EQ(kept.readAll(), file);
    EXPECT_EQ(visibleAlert(), nullptr);
}

} // namespace
