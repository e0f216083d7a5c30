// ViewController: photos and pictures for upload, their upload records, and the date pop-up.
#include "pagerunner/ViewController.h"

#include "controls/HImage.h"
#include "controls/Input.h"
#include "controls/Input7Type.h"
#include "controls/Input8Type.h"
#include "controls/PopUpView.h"
#include "controls/ScrollView.h"
#include "controls/TarvoCalendar.h"
#include "controls/UIScanImageTapGestureRecognizer.h"
#include "core/DataRoot.h"
#include "core/FileWriter.h"
#include "core/Globe.h"
#include "core/Logging.h"
#include "core/RWFile.h"
#include "core/SafePath.h"
#include "core/Tools.h"
#include "pagelink/EnCode264.h"
#include "pagelink/File.h"
#include "pagelink/FileEntity.h"
#include "pagelink/ImageEntity.h"
#include "pagelink/InputEntity.h"
#include "pagelink/MessageEntity.h"
#include "pagelink/RequestString.h"
#include "pagelink/TCPSocketClient.h"
#include "pagerunner/UploadRecord.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QImageReader>

namespace {

// The stored photo is compressed once at 50; coding it again for the upload uses 100, so that the
// second pass loses little more.
constexpr int kPhotoQuality = 50;
constexpr int kUploadQuality = 100;
constexpr int kPictureKindVersion = 17;

// A null picture cannot be saved and leaves the bytes empty, which storeCameraPhoto treats as a
// failure.
QByteArray jpeg(const QImage& picture, int quality) {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    picture.save(&buffer, "JPG", quality);
    return bytes;
}

// The format prints the time without fraction or exponent, so only digits stand between the prefix
// and the extension.
QString photoName() {
    return QStringLiteral("Ht") + QString::asprintf("%.0f", Globe::getCurrentTime()) + QStringLiteral(".jpg");
}

// An empty path and a file that will not open both give empty bytes and a warning, so the caller
// gets no separate error.
QByteArray fileBytes(const QString& path) {
    QFile file(path);
    if (path.isEmpty() || !file.open(QIODevice::ReadOnly)) {
        qCWarning(lcPageRunner) << "cannot read the file to upload" << path;
        return {};
    }
    return file.readAll();
}

// A camera input sends a record for the photo taken, or for the local file its default value names
// in place of one; with neither it has nothing to send.
bool hasPicture(const InputEntity& camera) {
    return !camera.input7IamgeName.isEmpty() || UploadRecord::hasParts(camera.defaultValue);
}

// Turns the pixels as the file's orientation tag asks, because the upload is coded from the pixels
// alone. A file that cannot be read gives a null picture.
QImage readPicture(const QString& path) {
    QImageReader reader(path);
    reader.setAutoTransform(true);
    return reader.read();
}

// Keeps the coder's last buffer: the whole stream once both frames are coded.
class CodedPicture final : public EnCode264Delegate {
public:
    void imageEnCodeH264(const QByteArray& data) override {
        // A null buffer is passed over, so it cannot wipe out the data received before it.
        if (!data.isNull())
            h264Data = data;
    }
    // The failure is only logged here; pictureData then returns whatever had arrived, which may be
    // nothing.
    void imageEncodeH264ErrorImageName(const QString& name, int status) override {
        qCWarning(lcPageRunner) << "cannot code the picture" << name << "as H.264, status" << status;
    }

    QByteArray h264Data;
};

} // namespace

// Remembers the input's entity rather than the widget; cameraPhotoTaken later finds the widgets
// again by the entity's param.
void ViewController::openCamera(QWidget* input) {
    auto* camera = qobject_cast<Input7Type*>(input);
    if (!camera)
        return;
    isPhotoLibrary = false;
    currentCamera = camera->inputEntity;
    presentImagePicker(ImagePicker::SourceType::Camera);
}

// A tap whose input is of another kind leaves currentInput8Type null, and libraryPicturePicked
// then drops the chosen picture.
void ViewController::choiseImageFile(UIScanImageTapGestureRecognizer* tap) {
    currentInput8Type = qobject_cast<Input8Type*>(tap->relativeInput());
    isPhotoLibrary = true;
    presentImagePicker(ImagePicker::SourceType::PhotoLibrary);
}

void ViewController::presentImagePicker(ImagePicker::SourceType source) {
    QPointer<ViewController> self(this);
    const quint64 arrival = pageArrival_;
    ImagePicker::shared().present(this, source, [self, arrival](const std::optional<ImagePickerInfo>& info) {
        // A picker that answers for a page that has gone changes nothing.
        if (self && info && self->pageArrival_ == arrival)
            self->imagePickerController(*info);
    });
}

// The flag was set by openCamera or choiseImageFile just before the picker opened, and it alone
// decides who handles the answer.
void ViewController::imagePickerController(const ImagePickerInfo& info) {
    if (isPhotoLibrary)
        libraryPicturePicked(info);
    else
        cameraPhotoTaken(info);
}

void ViewController::cameraPhotoTaken(const ImagePickerInfo& info) {
    if (!currentCamera)
        return;
    const QString param = currentCamera->param;
    if (info.mediaType == ImagePickerInfo::imageType && !info.originalImage.isNull())
        storeCameraPhoto(info.originalImage, param);
    // Each camera input with this param gets its script hook, whether or not a photo was stored.
    for (Input7Type* camera : liveControls(controls_.allInput7Type))
        if (camera->inputEntity->param == param)
            scriptHooks->inputEditFinished(camera);
}

// Writes the photo to the Download folder first and changes the page only after that succeeded, so
// a failed write leaves the previous photo in place. The name and path set here are what the next
// commit reads.
void ViewController::storeCameraPhoto(const QImage& picture, const QString& param) {
    const QString key = QLatin1Char('$') + param;
    const QString name = photoName();
    const QString folder = DataRoot::documentsFolder(QStringLiteral("Download"));
    const auto path = SafePath::fileIn(folder, name);
    QDir().mkpath(folder);
    const QByteArray bytes = jpeg(picture, kPhotoQuality);
    // The path is empty if the name was not accepted for the folder, so it has to be tested before
    // it is used.
    if (!path || bytes.isEmpty() || !FileWriter::writePrivately(*path, bytes)) {
        qCWarning(lcPageRunner) << "cannot store the photo" << name;
        // The screen would look as after a stored one, and Send would go without it.
        Tools::showTextToast(Tools::getLocalizedString(QStringLiteral("photo_store_failed")));
        return;
    }
    QDir().mkpath(ImagePicker::albumFolder());
    // The album holds a second copy. The upload does not read it, so a failure here is logged and
    // the photo still counts as stored.
    if (!FileWriter::writePrivately(ImagePicker::albumFolder() + QLatin1Char('/') + name, bytes))
        qCWarning(lcPageRunner) << "cannot save the photo to the album" << name;
    // Inputs that share the param share the photo. The name set here also makes hasPicture true,
    // so that appendCommitUploads includes them.
    for (Input7Type* camera : liveControls(controls_.allInput7Type))
        if (camera->inputEntity->param == param)
            camera->inputEntity->input7IamgeName = name;
    Globe::getInstall()->uploadFilePath = *path;
    // uploadFileName takes the file name from this slot, and localUploadData reads the picture
    // from the path.
    if (const std::shared_ptr<File> slot = controls_.allUnDownloadFile.value(key)) {
        slot->fileEntity->fileName = name;
        slot->fileEntity->releayPath = *path;
    }
    // Only the first image named for this key shows the photo.
    for (HImage* image : contentView_->findChildren<HImage*>()) {
        if (image->imageEntity && image->imageEntity->name == key) {
            image->setImageMode(QPixmap(*path));
            break;
        }
    }
}

void ViewController::libraryPicturePicked(const ImagePickerInfo& info) {
    if (info.mediaType != ImagePickerInfo::imageType || !currentInput8Type)
        return;
    QByteArray record;
    // The record is built when the picture is picked, not at the commit, because the picture
    // itself is not kept.
    buildFileUploadDataInputParam(currentInput8Type->inputEntity->param, record, true, info.originalImage,
                                  false, QString());
    currentInput8Type->setHasData(true);
    // An input has one record at most: picking again overwrites the old one at the same index.
    const qsizetype at = controls_.allUploadInput.indexOf(QPointer<QWidget>(currentInput8Type.data()));
    if (at >= 0 && at < controls_.allFileUpload->size()) {
        (*controls_.allFileUpload)[at] = record;
        return;
    }
    // Both lists grow together, so that entry i of one belongs to entry i of the other;
    // dropCommitRecords relies on it.
    controls_.allUploadInput.append(currentInput8Type.data());
    controls_.allFileUpload->append(record);
}

// The records a commit collected go with the error that ended it; the next commit collects them
// again. A file input's record stays: it is the choice the input still shows, made only once.
void ViewController::dropCommitRecords() {
    QList<QByteArray>& records = *controls_.allFileUpload;
    QList<QPointer<QWidget>>& inputs = controls_.allUploadInput;
    // Runs backwards, so that a removal does not shift entries still to be checked. With a file
    // input's record at 0 and commit records at 1 and 2, it removes 2, then 1, and keeps 0.
    // Entries whose input is null or has been deleted go too.
    for (qsizetype i = records.size() - 1; i >= 0; --i) {
        if (i < inputs.size() && qobject_cast<Input8Type*>(inputs[i].data()))
            continue;
        records.removeAt(i);
        if (i < inputs.size())
            inputs.removeAt(i);
    }
}

// Appends one upload record to data and returns true, or leaves data untouched and returns false.
// The slot is looked up by src for a local file and by "$" plus param otherwise, so a param is
// required only in the second case.
bool ViewController::buildFileUploadDataInputParam(const QString& param, QByteArray& data, bool isLibrary,
                                                   const QImage& image, bool localFile, const QString& src) {
    if (!localFile && param.isEmpty())
        return false;
    const std::shared_ptr<File> slotFile =
        controls_.allUnDownloadFile.value(localFile ? src : QLatin1Char('$') + param);
    const std::shared_ptr<FileEntity> slot = slotFile ? slotFile->fileEntity : nullptr;
    // The low four bits of encode are the quality and the next four the kind: 0x25 means quality 5
    // and kind 2. Quality 0 selects JPEG, any other value H.264.
    const int quality = slot ? slot->encode & 0x0F : 0;
    QString localName;
    const QString name = slot ? uploadFileName(*slot, isLibrary, localFile, quality, &localName) : QString();
    const int cp = socketClient->getCP().toInt();
    // The slot's own component text takes precedence as the field; the file name stands in when
    // there is none.
    const QString fieldText = slot && !slot->fileComponent.isEmpty() ? slot->fileComponent : name;
    const QByteArray field = RequestString::toBytes(fieldText, cp).value_or(QByteArray());
    // Without a slot or a field that can be written as bytes there is no record to build, so the
    // user is told and the caller gets false.
    if (!slot || field.isEmpty()) {
        auto message = std::make_shared<MessageEntity>();
        message->value = Tools::getLocalizedString(QStringLiteral("file_notfound_page"));
        showMessageAlert(message);
        return false;
    }
    const QByteArray content = isLibrary ? pictureData(image, name, quality)
                                         : localUploadData(*slot, name, localName, localFile, quality);
    // The kind goes into the record only for this one server version; for others it is left out
    // altogether.
    const std::optional<int> kind = Globe::getInstall()->serverByteStringVision == kPictureKindVersion
                                        ? std::optional<int>(slot->encode >> 4 & 0x0F)
                                        : std::nullopt;
    data +=
        UploadRecord::record(field, RequestString::toBytes(name, cp).value_or(QByteArray()), content, kind);
    return true;
}

// Tries the sources in turn: a library picture, a local file, the name already in the slot, then
// the default value of the matching camera input. Only the last sets localName, which tells
// localUploadData which file to read.
QString ViewController::uploadFileName(const FileEntity& slot, bool isLibrary, bool localFile, int quality,
                                       QString* localName) {
    if (isLibrary) {
        // The extension has to match pictureData, which codes H.264 for any quality other than 0.
        const QString name = QStringLiteral("Ht") + QString::asprintf("%.0f", Globe::getCurrentTime()) +
                             (quality != 0 ? QStringLiteral(".264") : QStringLiteral(".jpg"));
        if (currentInput8Type)
            currentInput8Type->setText(name);
        return name;
    }
    if (localFile) {
        const QString& source = UploadRecord::hasParts(slot.fileName) ? slot.fileName : slot.fileSrc;
        return UploadRecord::hasParts(source)
                   ? UploadRecord::uploadName(source, quality, UploadRecord::lastPart(source))
                   : slot.fileName;
    }
    // A photo taken with the camera has put its name here, so it takes precedence over the input's
    // default value.
    if (!slot.fileName.isEmpty())
        return UploadRecord::hasParts(slot.fileName)
                   ? UploadRecord::uploadName(slot.fileName, quality, QStringLiteral("jpg"))
                   : slot.fileName;
    for (Input7Type* camera : liveControls(controls_.allInput7Type)) {
        // Slots refer to a camera input by "$" plus its param, so an input with param "a" matches
        // the source "$a".
        if (QLatin1Char('$') + camera->inputEntity->param != slot.fileSrc)
            continue;
        const QString& fallback = camera->inputEntity->defaultValue;
        if (!UploadRecord::hasParts(fallback))
            break;
        *localName = fallback;
        return UploadRecord::uploadName(fallback, quality, UploadRecord::lastPart(fallback));
    }
    // The slot's name is empty at this point, so the caller reports a missing file unless the slot
    // has a component text.
    return slot.fileName;
}

QByteArray ViewController::localUploadData(const FileEntity& slot, const QString& name,
                                           const QString& localName, bool localFile, int quality) {
    if (!UploadRecord::hasParts(name))
        return {};
    // Anything but a picture is sent byte for byte as it lies on disk.
    if (!UploadRecord::isPictureName(name))
        return fileBytes(RWFile::localFilePath(localName.isEmpty() ? slot.fileSrc : localName));
    QString picturePath;
    if (localFile)
        picturePath = RWFile::localFilePath(slot.fileSrc);
    else if (!slot.releayPath.isEmpty())
        picturePath = slot.releayPath;
    else if (!localName.isEmpty())
        picturePath = RWFile::localFilePath(localName);
    // Pictures are decoded and coded again, so that the content follows the slot's quality.
    const QImage picture = picturePath.isEmpty() ? QImage() : readPicture(picturePath);
    const QByteArray coded = picture.isNull() ? QByteArray() : pictureData(picture, name, quality);
    // Only a file named by an input's default value is sent in its original bytes when it cannot
    // be decoded or coded; in other cases the content stays empty.
    if (!coded.isEmpty() || localName.isEmpty())
        return coded;
    return fileBytes(RWFile::localFilePath(localName));
}

QByteArray ViewController::pictureData(const QImage& picture, const QString& name, int quality) {
    if (quality == 0)
        return jpeg(picture, kUploadQuality);
    // Declared before the coder, so that it is destroyed after it and the coder's delegate stays
    // valid throughout.
    CodedPicture coded;
    EnCode264 coder;
    coder.setDelegate(&coded);
    coder.allocinit(picture, name, quality);
    // The coder has to be stopped before the result is read, since the buffer kept is the last one
    // delivered.
    coder.stopH264();
    return coded.h264Data;
}

// Collects the local files first and the camera pictures after them. On false the records already
// added remain in the lists until dropCommitRecords takes them out.
bool ViewController::appendCommitUploads() {
    const QString notFound = Tools::getLocalizedString(QStringLiteral("file_notfound_page"));
    for (auto slot = controls_.allUnDownloadFile.cbegin(); slot != controls_.allUnDownloadFile.cend();
         ++slot) {
        // A key with a dot is taken as a file name; the others are left to the camera loop below.
        if (!slot.key().contains(QLatin1Char('.')))
            continue;
        // One missing file ends the whole commit, with a message that names it.
        if (RWFile::localFilePath(slot.key()).isEmpty()) {
            auto message = std::make_shared<MessageEntity>();
            message->value = slot.key() + notFound;
            showMessageAlert(message);
            return false;
        }
        QByteArray record;
        buildFileUploadDataInputParam(QString(), record, false, QImage(), true, slot.key());
        // The null input keeps the two lists in step and marks the record as the commit's own, so
        // that dropCommitRecords removes it.
        controls_.allUploadInput.append(nullptr);
        controls_.allFileUpload->append(record);
    }
    for (Input7Type* camera : liveControls(controls_.allInput7Type)) {
        const QString& param = camera->inputEntity->param;
        // A camera input is sent only if the page has a slot for it and it has a picture; one left
        // empty does not block the commit.
        if (!controls_.allUnDownloadFile.contains(QLatin1Char('$') + param) ||
            !hasPicture(*camera->inputEntity))
            continue;
        QByteArray record;
        buildFileUploadDataInputParam(param, record, false, QImage(), false, QString());
        // The builder leaves the record empty when it fails, and the commit must not go out
        // without the picture.
        if (record.isEmpty())
            return false;
        controls_.allUploadInput.append(nullptr);
        controls_.allFileUpload->append(record);
    }
    return true;
}

void ViewController::openCalendar(UIScanImageTapGestureRecognizer* tap) {
    auto* calendar = new TarvoCalendar();
    // This is null if the tap belongs to another kind of input; the calendar still opens, and only
    // the page's own focus is cleared below.
    calendar->input = qobject_cast<Input*>(tap->relativeInput());
    calendar->popview->show();
    // The press on the icon gave its input the focus, or will once the window is active: either way
    // its keyboard would cover the calendar.
    if (calendar->input)
        calendar->input->clearFocus();
    clearPageFocus();
    restoreScrolView();
}
