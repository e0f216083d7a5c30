/*
 * Gets a picture from the user through one shared entry point, behind which tests can put a picker
 * of their own. The system picker passes a camera request on to the capture screen, and for the
 * library opens a file chooser whose signals lead to the completion. The simulated picker records
 * the requests and answers from a queue filled beforehand. A file that is no picture is still an
 * answer, distinct from a cancel.
 */
#include "platform/ImagePicker.h"

#include "core/Logging.h"
#include "platform/CameraCaptureScreen.h"
#include "platform/FingerScrolling.h"
#include "platform/ResizeFollower.h"

#include <QDir>
#include <QFileDialog>
#include <QImageReader>
#include <QListView>
#include <QStandardPaths>
#include <QTimer>

namespace {

ImagePicker* installed = nullptr;

// A phone shows the album full screen: the chooser lies over the whole window as a list, so its
// buttons stay on the narrow screen, and covers it again at every new size of the window.
void fitToScreen(QFileDialog* chooser, QWidget* window) {
    chooser->setViewMode(QFileDialog::List);
    if (!window)
        return;
    // Makes the dialog a plain child of the window. Changing the flags also hides a widget, so
    // this has to come before show().
    chooser->setWindowFlags(Qt::Widget);
    chooser->setAutoFillBackground(true);
    ResizeFollower::cover(window, chooser);
}

// The list scrolls under a finger, and takes the focus from the file name field, so no keyboard
// covers the buttons.
void readyList(QFileDialog* chooser) {
    // The name belongs to the list inside Qt's own dialog, so this depends on the native dialog
    // being switched off.
    if (auto* list = chooser->findChild<QListView*>(QStringLiteral("listView"))) {
        FingerScrolling::enable(list);
        list->setFocus();
    }
}

} // namespace

ImagePicker& ImagePicker::shared() {
    static SystemImagePicker system;
    return installed ? *installed : system;
}

// Keeps the bare pointer without owning it, so the picker must outlive its use here; null brings
// the system's picker back.
void ImagePicker::setShared(ImagePicker* picker) {
    installed = picker;
}

ImagePickerInfo ImagePicker::infoForFile(const QString& path) {
    QImageReader reader(path);
    reader.setAutoTransform(true);
    const QImage picture = reader.read();
    // The file could not be decoded as a picture: the answer carries another media type and a null
    // image.
    if (picture.isNull())
        return {QStringLiteral("public.data"), {}};
    return {ImagePickerInfo::imageType, picture};
}

QString ImagePicker::albumFolder() {
    return QStandardPaths::writableLocation(QStandardPaths::PicturesLocation) + QStringLiteral("/Tarvo");
}

void SimulatedImagePicker::present(QWidget* host, SourceType source, Completion done) {
    presented.append(source);
    const std::optional<ImagePickerInfo> answer = answers_.isEmpty() ? std::nullopt : answers_.takeFirst();
    // The answer was taken from the queue above, so answers follow the order of the requests. With
    // host as the context, a host deleted before the next turn gets no call.
    QTimer::singleShot(0, host, [answer, done = std::move(done)] { done(answer); });
}

void SimulatedImagePicker::answerPicture(const QImage& picture) {
    answers_.append(ImagePickerInfo{ImagePickerInfo::imageType, picture});
}

void SimulatedImagePicker::answerNoPicture() {
    answers_.append(ImagePickerInfo{QStringLiteral("public.data"), {}});
}

void SimulatedImagePicker::answerCancel() {
    answers_.append(std::nullopt);
}

void SystemImagePicker::present(QWidget* host, SourceType source, Completion done) {
    QWidget* window = host ? host->window() : nullptr;
    if (source == SourceType::Camera) {
        CameraCaptureScreen::open(window, std::move(done));
        return;
    }
    // The chooser opens one level up, in Pictures, so the album is listed there even before it
    // holds anything.
    QDir().mkpath(albumFolder());
    auto* chooser =
        new QFileDialog(window, QString(), QStandardPaths::writableLocation(QStandardPaths::PicturesLocation),
                        QStringLiteral("Pictures (*.jpg *.jpeg *.png *.bmp *.gif);;All files (*)"));
    chooser->setAttribute(Qt::WA_DeleteOnClose);
    chooser->setFileMode(QFileDialog::ExistingFile);
    chooser->setOption(QFileDialog::DontUseNativeDialog);
    // One answer, whichever way the chooser closes.
    auto answered = std::make_shared<bool>(false);
    QObject::connect(chooser, &QFileDialog::fileSelected, chooser, [done, answered](const QString& path) {
        *answered = true;
        done(infoForFile(path));
    });
    // This signal comes after a choice as well as after a cancel; the flag shared by both lambdas
    // keeps a choice from being followed by a cancel.
    QObject::connect(chooser, &QFileDialog::finished, chooser, [done, answered](int) {
        if (!*answered)
            done(std::nullopt);
        *answered = true;
    });
    chooser->setModal(false);
    fitToScreen(chooser, window);
    chooser->show();
    readyList(chooser);
}
