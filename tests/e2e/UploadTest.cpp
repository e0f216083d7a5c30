/*
 * Checks which files a page's commit uploads, under which names and with which bytes, and that
 * refusals, cancels, plain jumps and downloads leave the page's files alone. Pictures come from a
 * simulated picker whose answers are queued before the control is pressed; the server logs each
 * request and upload record and keeps the uploaded files in a folder the tests read. The tests
 * start from the page SetUp serves, and some go on to a page of their own. Globe's isCommit flag
 * is shared by all exchanges, so a test waits for it to clear before starting the next one.
 */
#include "FileFixtures.h"
#include "FileSizeLimit.h"
#include "H264Pictures.h"
#include "PageStreamBuilder.h"
#include "ServedTerminal.h"
#include "ShownAlert.h"

#include "controls/Button.h"
#include "controls/CheckBox.h"
#include "controls/Input7Type.h"
#include "controls/Input8Type.h"
#include "controls/Text.h"
#include "controls/UIScanImageTapGestureRecognizer.h"
#include "core/DataRoot.h"
#include "core/Globe.h"
#include "core/Tools.h"
#include "devices/GPSModel.h"
#include "pagelink/File.h"
#include "pagelink/TCPSocketClient.h"
#include "platform/ImagePicker.h"
#include "script/JSExecute.h"

#include <QCryptographicHash>
#include <QDir>
#include <QTest>

#include <gtest/gtest.h>

namespace {

FileEntity uploadSlot(const QString& key, const QString& name, int encode) {
    FileEntity slot;
    slot.type = 2;
    // A key with a leading dollar sign takes the file from the input of that param, so $doc
    // belongs to the input doc. A plain key such as manual.pdf names a local file.
    slot.fileSrc = key;
    slot.fileName = name;
    slot.encode = encode;
    return slot;
}

InputEntity pageInput(int type, const QString& param, int row) {
    InputEntity input;
    input.type = type;
    input.param = param;
    input.format = 1;
    input.point_x = 2;
    input.point_y = row;
    input.size = 1;
    input.width = 12;
    return input;
}

// A file input, a local file and a camera input to upload, and Send; the page script when named.
QByteArray uploadPage(const QString& script = QString()) {
    XMLEntity header;
    header.bitmap = 1;
    ButtonEntity send;
    send.type = 2;
    send.value = QStringLiteral("Send");
    send.url = QStringLiteral("next");
    send.point_x = 2;
    send.point_y = 8;
    send.size = 1;
    send.width = 10;
    PageStreamBuilder page;
    page.header(header);
    // The state text is added only with a script, whose onload changes it from loading to ready;
    // that change is how a test sees that the script runs.
    if (!script.isEmpty()) {
        TextEntity state;
        state.name = QStringLiteral("state");
        state.value = QStringLiteral("loading");
        state.point_x = 2;
        state.point_y = 10;
        state.size = 1;
        page.add(scriptFile(script)).add(state);
    }
    // The upload records are expected in the order the slots are added here: doc.jpg, manual.pdf,
    // photo.jpg.
    return page.add(pageInput(8, QStringLiteral("doc"), 2))
        .add(uploadSlot(QStringLiteral("$doc"), QStringLiteral("doc.jpg"), 0x00))
        .add(uploadSlot(QStringLiteral("manual.pdf"), QStringLiteral("manual.pdf"), 0x00))
        .add(pageInput(7, QStringLiteral("photo"), 4))
        .add(uploadSlot(QStringLiteral("$photo"), QStringLiteral("photo.jpg"), 0x01))
        .add(send)
        .data();
}

// A page whose Picture button opens a sub-page pop-up with a file input for the slot pic.jpg and
// Close; Send commits the page.
QByteArray popupPicturePage() {
    XMLEntity header;
    header.bitmap = 1;
    SubXmlEntity sub;
    sub.name = QStringLiteral("PIC");
    sub.dialog = 2;
    sub.bitmap = 1;
    sub.width = 16;
    sub.height = 8;
    return PageStreamBuilder()
        .header(header)
        .add(uploadSlot(QStringLiteral("$pic"), QStringLiteral("pic.jpg"), 0x00))
        .add(pageButton(QStringLiteral("Picture"), 1, QStringLiteral("PIC"), 2))
        .add(pageButton(QStringLiteral("Send"), 2, QStringLiteral("next"), 6))
        .add(sub)
        .add(pageInput(8, QStringLiteral("pic"), 2))
        .add(pageButton(QStringLiteral("Close"), 31, QString(), 5))
        .data();
}

// What a page script fetches while the page holds its files: a list, through the page's downloads.
const char kFetchScript[] = R"(
function onload() { page.findTextByName('state').text = 'ready'; }
function fetchList() { new JSUtils(page).download(['list.csv'], '', 'fetched'); }
function fetched() {}
)";

QImage filled(const QColor& colour) {
    // A new QImage holds uninitialised pixels until it is filled.
    QImage picture(64, 48, QImage::Format_RGB32);
    picture.fill(colour);
    return picture;
}

class Uploads : public ServedTerminal {
protected:
    void SetUp() override {
        // The picker is set before the terminal starts, so the page's controls find the simulated
        // one.
        ImagePicker::setShared(&picker);
        // 9 bytes of header, 3000 filler bytes and 7 bytes of trailer give a file of 3016 bytes.
        manual = QByteArray("%PDF-1.4\n") + QByteArray(3000, '\x7f') + QByteArray("\n%%EOF\n");
        QDir().mkpath(DataRoot::documentsFolder(QStringLiteral("Download")));
        writeFileBytes(documentsFile(QStringLiteral("Download/manual.pdf")), manual);
        write(QStringLiteral("index"), uploadPage());
        write(QStringLiteral("next"), textPage(QStringLiteral("Received")));
        startTerminal({QStringLiteral("--uploads"), uploads.path()});
        // The page has come when its one button exists, but its exchange may still be running,
        // hence the second wait.
        ASSERT_TRUE(waitUntil([this] { return controller->controls().allButtons.size() == 1; }));
        ASSERT_TRUE(waitUntil([] { return !Globe::getInstall()->isCommit; }));
    }
    // The picker is a member of the fixture, so the shared pointer must be cleared before it is
    // destroyed.
    void TearDown() override { ImagePicker::setShared(nullptr); }

    QList<QJsonObject> uploadEntries() const {
        QList<QJsonObject> entries;
        // A log entry with the key upload is a file record, while one with the key page is a
        // request; requestedPages picks out the others in the same way.
        for (const QJsonObject& entry : server.requests())
            if (entry.contains("upload"))
                entries.append(entry);
        return entries;
    }

    // Chooses a picture from the library for the page's file input.
    void pickForFileInput(const QImage& picture) {
        // The answer is queued before the tap, because the picker gives it when it is presented.
        picker.answerPicture(picture);
        Input8Type* file = controller->controls().allInput8Type.value(0).data();
        ASSERT_TRUE(file);
        // On a second choice hasData is already true, so only a changed text shows that the new
        // picture has arrived.
        const QString before = file->text();
        // A pop-up's input lies in the window, beside the page.
        for (auto* tap : controller->window()->findChildren<UIScanImageTapGestureRecognizer*>())
            if (tap->relativeInput() == file)
                emit tap->tapped(tap);
        ASSERT_TRUE(waitUntil([&] { return file->hasData() && file->text() != before; }));
    }

    // Takes a photo with the page's camera input.
    void takePhoto(const QImage& picture) {
        picker.answerPicture(picture);
        Input7Type* camera = controller->controls().allInput7Type.value(0).data();
        ASSERT_TRUE(camera);
        camera->click();
        // Meant for an input that holds no photo yet: with a name already set, this wait would end
        // before the new photo is stored.
        ASSERT_TRUE(waitUntil([&] { return !camera->inputEntity->input7IamgeName.isEmpty(); }));
    }

    // Opens the page the address names and waits for it to take the place of the one shown, with
    // nothing in flight.
    void open(const QString& address) {
        // A QPointer turns null when its widget is destroyed, so the old page is gone once all of
        // these are null.
        QList<QPointer<QWidget>> shown;
        for (QPushButton* button : controller->controls().allButtons)
            shown.append(button);
        for (const QPointer<Text>& text : controller->controls().allTexts)
            shown.append(text.data());
        // Entries that are null from the start say nothing about the page change and would count
        // as already gone.
        shown.removeAll(nullptr);
        ASSERT_FALSE(shown.isEmpty());
        controller->jsRequestURL(address, 0);
        ASSERT_TRUE(waitUntil([&] {
            // Besides the old widgets being gone, at least one new button must exist, or the wait
            // could end between the two pages.
            return shown.count(nullptr) == shown.size() && !Globe::getInstall()->isCommit &&
                   !controller->controls().allButtons.isEmpty();
        }));
    }

    QPushButton* button(const QString& title) const {
        for (QPushButton* shown : controller->controls().allButtons)
            if (shown && shown->text() == title)
                return shown;
        return nullptr;
    }

    // The log entries of the commit to "next": the request, then its records.
    QList<QJsonObject> commitEntries() const {
        const QList<QJsonObject> log = server.requests();
        // Starts at the first request for next and runs to the end of the log, so anything logged
        // after the commit is included as well.
        for (qsizetype i = 0; i < log.size(); ++i)
            if (log[i]["page"].toString() == QLatin1String("next"))
                return log.mid(i);
        return {};
    }

    QStringList requestedPages() const {
        QStringList pages;
        for (const QJsonObject& entry : server.requests())
            if (entry.contains("page"))
                pages << entry["page"].toString();
        return pages;
    }

    SimulatedImagePicker picker;
    QTemporaryDir uploads;
    QByteArray manual;
};

TEST_F(Uploads, CommitCarriesTheChosenPictureTheLocalFileAndTheCodedPhoto) {
    const QImage chosen = H264Pictures::testPicture(640, 480);
    const QImage photo = H264Pictures::testPicture(320, 240);
    // The answers are used in the order queued: the first for the library pick, the second for the
    // camera.
    picker.answerPicture(chosen);
    picker.answerPicture(photo);

    Input8Type* file = controller->controls().allInput8Type.value(0).data();
    ASSERT_TRUE(file);
    UIScanImageTapGestureRecognizer* icon = nullptr;
    for (auto* tap : controller->findChildren<UIScanImageTapGestureRecognizer*>())
        if (tap->relativeInput() == file)
            icon = tap;
    ASSERT_TRUE(icon);
    // The signal is emitted directly, which stands for a tap on the icon beside the input.
    emit icon->tapped(icon);
    ASSERT_TRUE(waitUntil([&] { return file->hasData(); }));
    EXPECT_TRUE(file->text().endsWith(".jpg"));

    Input7Type* camera = controller->controls().allInput7Type.value(0).data();
    ASSERT_TRUE(camera);
    camera->click();
    ASSERT_TRUE(waitUntil([&] { return !camera->inputEntity->input7IamgeName.isEmpty(); }));
    const QString photoName = camera->inputEntity->input7IamgeName;
    EXPECT_TRUE(photoName.startsWith("Ht") && photoName.endsWith(".jpg"));
    EXPECT_EQ(picker.presented, (QList<ImagePicker::SourceType>{ImagePicker::SourceType::PhotoLibrary,
                                                                ImagePicker::SourceType::Camera}));

    controller->controls().allButtons.value(0)->click();
    ASSERT_TRUE(waitUntil([&] { return uploadEntries().size() == 3; }));
    const QList<QJsonObject> records = uploadEntries();
    EXPECT_EQ(records[0]["component"].toString(), "doc.jpg");
    EXPECT_EQ(records[0]["name"].toString(), file->text());
    EXPECT_EQ(records[1]["component"].toString(), "manual.pdf");
    EXPECT_EQ(records[1]["name"].toString(), "manual.pdf");
    EXPECT_EQ(records[2]["component"].toString(), "photo.jpg");
    // The photo goes out coded, so its last 4 characters change: Ht1.jpg would be sent as Ht1.264.
    // The key in the request keeps the .jpg name.
    EXPECT_EQ(records[2]["name"].toString(), photoName.chopped(4) + ".264");
    for (const QJsonObject& record : records)
        EXPECT_EQ(record["kind"].toInt(-1), 0);

    const QDir kept(uploads.path());
    const QImage jpeg(kept.filePath(records[0]["name"].toString()), "JPG");
    // Only the size is compared, as JPEG does not keep the exact pixels; the local file is
    // compared byte for byte.
    EXPECT_EQ(jpeg.size(), chosen.size());
    EXPECT_EQ(readFileBytes(kept.filePath("manual.pdf")), manual);
    EXPECT_EQ(records[1]["sha256"].toString(),
              QString::fromLatin1(QCryptographicHash::hash(manual, QCryptographicHash::Sha256).toHex()));
    const QByteArray coded = readFileBytes(kept.filePath(records[2]["name"].toString()));
    EXPECT_EQ(records[2]["length"].toInt(), coded.size());
    EXPECT_EQ(H264Pictures::decoded(coded).size(), photo.size());

    // The log ends with the request and its three records, so the request is the fourth entry from
    // the end.
    const QJsonObject request = server.requests().value(server.requests().size() - 4);
    EXPECT_EQ(request["page"].toString(), "next");
    EXPECT_EQ(request["keys"].toObject()["photo"].toString(), photoName);
    // The photo is deleted once the upload is written.
    EXPECT_FALSE(QFile::exists(documentsFile("Download/" + photoName)));
}

TEST_F(Uploads, PickerAnswersThatAreNoPictureOrACancelStoreNothing) {
    picker.answerNoPicture();
    picker.answerCancel();
    Input7Type* camera = controller->controls().allInput7Type.value(0).data();
    ASSERT_TRUE(camera);
    camera->click();
    camera->click();
    ASSERT_TRUE(waitUntil([&] { return picker.presented.size() == 2; }));
    // Lets any work still queued by the picker's answers run, so that the checks below do not pass
    // merely by being early.
    QCoreApplication::processEvents();
    EXPECT_TRUE(camera->inputEntity->input7IamgeName.isEmpty());
    EXPECT_TRUE(controller->controls().allFileUpload->isEmpty());
}

// A photo the full disk refuses is not shown as taken: the operator is told, and once there is room
// the next photo is stored.
TEST_F(Uploads, APhotoTheDiskRefusesIsToldAndTheNextOneIsStored) {
    Input7Type* camera = controller->controls().allInput7Type.value(0).data();
    ASSERT_TRUE(camera);
    const QString notice = Tools::getLocalizedString(QStringLiteral("photo_store_failed"));
    const auto told = [&] { return toastShows(notice); };
    picker.answerPicture(H264Pictures::testPicture(320, 240));
    {
        // The limit holds only within this block. The events are processed before it ends, so the
        // attempt to store the photo meets the full disk.
        const FileSizeLimit fullDisk(0);
        QTest::mouseClick(camera, Qt::LeftButton, Qt::NoModifier, camera->rect().center());
        ASSERT_TRUE(waitUntil([&] { return picker.presented.size() == 1; }));
        QCoreApplication::processEvents();
    }
    EXPECT_TRUE(waitUntil(told));
    EXPECT_TRUE(camera->inputEntity->input7IamgeName.isEmpty());
    // A refused photo must leave no empty or partly written file behind.
    EXPECT_EQ(QDir(documentsFile("Download")).entryList({"*.jpg"}, QDir::Files), QStringList());

    // The name is still empty after the refusal, which is what takePhoto needs for its wait.
    takePhoto(H264Pictures::testPicture(320, 240));
    EXPECT_TRUE(QFile::exists(documentsFile("Download/" + camera->inputEntity->input7IamgeName)));
}

TEST_F(Uploads, DownloadedCodedPicturesLandAsBmpJpegOrTheBytesAsSent) {
    const QImage picture = H264Pictures::testPicture(160, 96);
    const QByteArray stream = H264Pictures::coded(picture);
    write(QStringLiteral("pic"), stream);
    struct Case {
        int encode;
        QString name;
        const char* format;
    };
    // One coded stream is served each time and only encode decides what is stored: 0x20 gives a
    // BMP, 0x10 a JPEG and 0x00 the stream itself. The names differ, so a file from an earlier
    // pass cannot end a later wait.
    for (const Case& c :
         {Case{0x20, "pic.bmp", "BMP"}, Case{0x10, "pic.jpg", "JPG"}, Case{0x00, "pic.264", nullptr}}) {
        auto entity = std::make_shared<FileEntity>();
        entity->fileName = c.name;
        entity->encode = c.encode;
        Globe* globe = Globe::getInstall();
        // The file to store, its name and the download flag must all be in place before the
        // request is sent.
        globe->currentDownloadFile = std::make_shared<File>(entity);
        globe->downloadFileName = c.name;
        TCPSocketClient* client = TCPSocketClient::getInstall();
        client->isDownload = true;
        client->sendDataToServer(client->setURL(QStringLiteral("pic")));
        const QString stored = documentsFile("Download/" + c.name);
        ASSERT_TRUE(waitUntil([&] { return QFile::exists(stored) && !globe->isCommit; })) << c.encode;
        const QByteArray bytes = readFileBytes(stored);
        if (c.format)
            EXPECT_EQ(QImage::fromData(bytes, c.format).size(), picture.size()) << c.encode;
        else // An encrypted answer of 257 bytes or more keeps the zero bytes that pad it to the cipher's
             // block.
            EXPECT_EQ(bytes, stream + QByteArray(bytes.size() - stream.size(), '\0'));
    }
    // Globe outlives the test, so the last File is taken out of it again.
    Globe::getInstall()->currentDownloadFile = std::shared_ptr<File>();
}

// A commit refused for a check box group under its minimum sends nothing and keeps none of the
// records it built: the commit that follows carries each file once.
TEST_F(Uploads, ARefusedCommitLeavesNoRecordsForTheNextOne) {
    XMLEntity header;
    header.bitmap = 1;
    InputEntity box = pageInput(5, QStringLiteral("opt"), 2);
    // The group holds a single box, so a minimum of 1 is missed until that box is checked.
    box.strText = QStringLiteral("a:Apple");
    box.min = QStringLiteral("1");
    ButtonEntity send;
    send.type = 2;
    send.value = QStringLiteral("Send");
    send.url = QStringLiteral("next");
    send.point_x = 2;
    send.point_y = 8;
    send.size = 1;
    send.width = 10;
    write(QStringLiteral("boxes"),
          PageStreamBuilder()
              .header(header)
              .add(box)
              .add(uploadSlot(QStringLiteral("manual.pdf"), QStringLiteral("manual.pdf"), 0))
              .add(send)
              .data());
    controller->jsRequestURL(QStringLiteral("boxes"), 0);
    ASSERT_TRUE(waitUntil([&] { return controller->controls().allCheckboxes.size() == 1; }));
    ASSERT_TRUE(waitUntil([] { return !Globe::getInstall()->isCommit; }));

    Button* commit = controller->controls().allButtons.value(0);
    ASSERT_TRUE(commit);
    commit->click();
    QCoreApplication::processEvents();
    // The refused commit would have added next to this list.
    EXPECT_EQ(requestedPages(), (QStringList{"index", "boxes"})) << "no box is checked";
    EXPECT_TRUE(controller->controls().allFileUpload->isEmpty());

    // The refusal's hint holds presses back while it plays.
    ASSERT_TRUE(waitUntil([] { return !Globe::getInstall()->isHint; }));
    // Checks the only box, which brings the group to its minimum of 1.
    controller->clickCheckBox(controller->controls().allCheckboxes.value(0));
    commit->click();
    ASSERT_TRUE(waitUntil([&] { return requestedPages().size() == 3 && !Globe::getInstall()->isCommit; }));
    QStringList components;
    for (const QJsonObject& record : uploadEntries())
        components << record["component"].toString();
    // Had the refused commit kept its record, manual.pdf would appear here twice.
    EXPECT_EQ(components, QStringList{"manual.pdf"});
}

// Closing the message of a refused commit drops what the commit collected, not the picture chosen
// for the file input: the next commit carries it once, with the others.
TEST_F(Uploads, ClosingARefusalKeepsThePictureChosenFromTheLibrary) {
    pickForFileInput(H264Pictures::testPicture(64, 48));
    Input7Type* camera = controller->controls().allInput7Type.value(0).data();
    ASSERT_TRUE(camera);
    picker.answerPicture(H264Pictures::testPicture(32, 24));
    camera->click();
    ASSERT_TRUE(waitUntil([&] { return !camera->inputEntity->input7IamgeName.isEmpty(); }));
    const QString manualPath = documentsFile(QStringLiteral("Download/manual.pdf"));
    // With the local file gone the commit cannot be completed, which brings up the message this
    // test closes.
    ASSERT_TRUE(QFile::remove(manualPath));

    controller->controls().allButtons.value(0)->click();
    AlertPanel* refusal = nullptr;
    ASSERT_TRUE(waitUntil([&] { return (refusal = shownAlertUnder(controller->window())); }));
    pressAlertAction(refusal, Tools::getLocalizedString(QStringLiteral("close")));
    // The one entry left is the chosen picture; the records the refused commit added are gone.
    EXPECT_EQ(controller->controls().allFileUpload->size(), 1);

    // The file is put back so that the second commit can succeed.
    writeFileBytes(manualPath, manual);
    controller->controls().allButtons.value(0)->click();
    ASSERT_TRUE(waitUntil([&] { return uploadEntries().size() == 3; }));
    QStringList components;
    for (const QJsonObject& record : uploadEntries())
        components << record["component"].toString();
    EXPECT_EQ(components, (QStringList{"doc.jpg", "manual.pdf", "photo.jpg"}));
    // A single request for next shows that the refused commit never reached the server.
    EXPECT_EQ(requestedPages(), (QStringList{"index", "next"}));
}

// A plain jump carries no page values: after a library pick it still goes as a page request, not
// as an upload of the picked file.
TEST_F(Uploads, APlainJumpAfterALibraryPickCarriesNoFiles) {
    pickForFileInput(H264Pictures::testPicture(64, 48));
    controller->jsRequestURL(QStringLiteral("next"), 0);
    ASSERT_TRUE(waitUntil([&] { return requestedPages().size() == 2 && !Globe::getInstall()->isCommit; }));
    // The last log entry is a page request of kind 1; a commit with files is logged as kind 3.
    EXPECT_EQ(server.requests().last()["kind"].toInt(), 1);
    EXPECT_TRUE(uploadEntries().isEmpty());
}

// A page script's download and a GPS report go while the page holds a chosen picture and a camera
// photo: neither carries the page's files, nor uses the photo up; the commit that follows carries
// each file once, with its bytes.
TEST_F(Uploads, OnlyTheCommitCarriesThePagesFiles) {
    writeScript("fetch.js", kFetchScript);
    write(QStringLiteral("list.csv"), "code,qty\nA1,3\n");
    write(QStringLiteral("scripted"), uploadPage(QStringLiteral("fetch.js")));
    open(QStringLiteral("scripted"));
    ASSERT_TRUE(waitUntil([&] {
        const QList<QPointer<Text>>& texts = controller->controls().allTexts;
        return !texts.isEmpty() && texts.first() && texts.first()->text() == QLatin1String("ready");
    })) << "the page script has started";
    const QImage chosen = H264Pictures::testPicture(640, 480);
    const QImage photo = H264Pictures::testPicture(320, 240);
    pickForFileInput(chosen);
    takePhoto(photo);
    Globe* globe = Globe::getInstall();
    // The download and the GPS report each have to finish before the next step, and the report has
    // a flag of its own besides isCommit.
    const auto idle = [&] { return !globe->isCommit && !globe->isSendGPS; };

    JSExecute::getInstence()->executeJSMethod(QStringLiteral("fetchList"));
    ASSERT_TRUE(waitUntil([&] { return requestedPages().contains("list.csv") && idle(); }));
    globe->gpsRequestUrl = QStringLiteral("gps.do");
    globe->gpsLat = QStringLiteral("035.5000000000000");
    globe->gpsLng = QStringLiteral("139.2500000000000");
    // The address, the position and this flag are set before sendGps is called.
    globe->isAutoSentGps = true;
    GPSModel::getInstall()->sendGps();
    ASSERT_TRUE(waitUntil([&] { return requestedPages().contains("gps.do") && idle(); }));
    button(QStringLiteral("Send"))->click();
    // Waiting for at least three lets an extra record through to the exact count below, where it
    // fails with a clear result.
    ASSERT_TRUE(waitUntil([&] { return uploadEntries().size() >= 3 && idle(); }));

    QStringList before;
    // The commit's four entries, a request and three records, are cut off the end, which leaves
    // what was sent before it.
    for (const QJsonObject& entry : server.requests().mid(0, server.requests().size() - 4))
        before << entry["page"].toString() + QLatin1Char(':') + QString::number(entry["kind"].toInt());
    EXPECT_EQ(before, (QStringList{"index:1", "scripted:1", "list.csv:2", "gps.do:1"}));
    const QList<QJsonObject> commit = commitEntries();
    ASSERT_EQ(commit.size(), 4);
    EXPECT_EQ(commit[0]["kind"].toInt(), 3);
    QStringList components;
    for (const QJsonObject& record : commit.mid(1))
        components << record["component"].toString();
    EXPECT_EQ(components, (QStringList{"doc.jpg", "manual.pdf", "photo.jpg"}));
    const QDir kept(uploads.path());
    EXPECT_EQ(QImage(kept.filePath(commit[1]["name"].toString()), "JPG").size(), chosen.size());
    EXPECT_EQ(readFileBytes(kept.filePath("manual.pdf")), manual);
    EXPECT_EQ(H264Pictures::decoded(readFileBytes(kept.filePath(commit[3]["name"].toString()))).size(),
              photo.size());
}

// The sample photo page sent with a chosen picture, no photo taken and its date left empty: the
// picture's record alone, and the date's key once.
TEST_F(Uploads, ThePhotoPageSendsOnlyWhatItHolds) {
    open(QStringLiteral("photo"));
    pickForFileInput(filled(Qt::darkGreen));
    button(QStringLiteral("Send"))->click();
    ASSERT_TRUE(waitUntil([&] { return !commitEntries().isEmpty() && !Globe::getInstall()->isCommit; }));
    const QList<QJsonObject> commit = commitEntries();
    // The fatal check guards the access to commit[1] below; the exact count that follows is one
    // request and one record.
    ASSERT_GE(commit.size(), 2);
    EXPECT_EQ(commit.size(), 2) << "a camera input with no photo sends no record";
    EXPECT_EQ(commit[1]["component"].toString(), "note.jpg");
    const QString request = commit[0]["request"].toString();
    // The date is left empty, yet its key must still be sent, and not twice.
    EXPECT_EQ(request.count(QStringLiteral("&day=")), 1) << request.toStdString();
    EXPECT_EQ(commit[0]["keys"].toObject()["photo"].toString(), "");
}

// A file input of a sub-page pop-up, closed and opened again, shows the picture chosen; a second
// choice replaces it. Either way the commit carries one record for the slot: the latest choice.
TEST_F(Uploads, APopUpsFileInputSendsItsLatestChoiceOnce) {
    write(QStringLiteral("popup"), popupPicturePage());
    struct Case {
        const char* name;
        std::optional<QColor> second;
        QColor sent;
    };
    const Case cases[] = {
        {"chosen again after the pop-up was opened again", QColor(Qt::blue), QColor(Qt::blue)},
        {"kept when the pop-up was opened again", std::nullopt, QColor(Qt::red)},
    };
    // Both passes run on one terminal and one log, so each opens the page afresh and counts from
    // its own starting point.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        open(QStringLiteral("popup"));
        // Marks where this pass begins in the log; entries from the pass before it are left out by
        // this number.
        const qsizetype logged = server.requests().size();
        button(QStringLiteral("Picture"))->click();
        ASSERT_TRUE(controller->mPopup);
        pickForFileInput(filled(Qt::red));
        const QString firstName = controller->controls().allInput8Type.value(0)->text();
        button(QStringLiteral("Close"))->click();
        ASSERT_TRUE(waitUntil([&] { return !controller->mPopup; }));

        button(QStringLiteral("Picture"))->click();
        ASSERT_TRUE(controller->mPopup);
        // Opening the pop-up again must not leave the input of the first opening in the list
        // beside the new one.
        ASSERT_EQ(controller->controls().allInput8Type.size(), 1);
        EXPECT_EQ(controller->controls().allInput8Type.value(0)->text(), firstName)
            << "the pop-up opened again shows the picture chosen";
        if (c.second)
            pickForFileInput(filled(*c.second));
        button(QStringLiteral("Close"))->click();
        ASSERT_TRUE(waitUntil([&] { return !controller->mPopup; }));
        button(QStringLiteral("Send"))->click();
        ASSERT_TRUE(waitUntil([&] {
            // In the second pass the log already holds a commit from the first, so only its growth
            // past the mark shows a new one.
            return server.requests().size() > logged && !commitEntries().isEmpty() &&
                   !Globe::getInstall()->isCommit;
        })) << "the commit was refused";

        const QList<QJsonObject> commit = server.requests().mid(logged);
        QList<QJsonObject> records;
        for (const QJsonObject& entry : commit)
            if (entry.contains("upload"))
                records << entry;
        ASSERT_EQ(records.size(), 1);
        EXPECT_EQ(records[0]["component"].toString(), "pic.jpg");
        const QImage sent(QDir(uploads.path()).filePath(records[0]["name"].toString()), "JPG");
        const QColor centre = sent.pixelColor(sent.rect().center());
        // JPEG shifts colours slightly, so a difference under 60 is accepted. The wrong picture,
        // red for blue, would differ by 255 + 255 = 510.
        EXPECT_LT(std::abs(centre.red() - c.sent.red()) + std::abs(centre.blue() - c.sent.blue()), 60)
            << centre.name().toStdString();
    }
}

} // namespace
