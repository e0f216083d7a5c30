#pragma once

#include <QImage>
#include <QList>
#include <QPointer>
#include <QString>
#include <QWidget>

#include <functional>
#include <optional>

// What a picker answers: the media type ("public.image" for a picture) and the picture as taken
// or chosen, upright.
struct ImagePickerInfo {
    static inline const QString imageType = QStringLiteral("public.image");
    QString mediaType;
    QImage originalImage;
};

// The system's image picker: the camera's capture screen or a chooser over the user's pictures.
// It shows without a nested event loop and answers once, through the completion; no answer
// (nullopt) is a cancel.
class ImagePicker {
public:
    enum class SourceType { Camera, PhotoLibrary };
    using Completion = std::function<void(const std::optional<ImagePickerInfo>&)>;

    virtual ~ImagePicker() = default;
    virtual void present(QWidget* host, SourceType source, Completion done) = 0;

    // The picker in use: the system's, unless a test installed its own.
    static ImagePicker& shared();
    static void setShared(ImagePicker* picker);
    // The answer for a chosen file: a picture read with its recorded orientation applied, or a
    // file that is no picture.
    static ImagePickerInfo infoForFile(const QString& path);
    // The user's photo album: Tarvo/ in the Pictures folder.
    static QString albumFolder();
};

// The picker of the tests: each presentation takes the next queued answer (a cancel when none is
// queued) and gives it on the next turn of the event loop.
class SimulatedImagePicker : public ImagePicker {
public:
    void present(QWidget* host, SourceType source, Completion done) override;
    void answerPicture(const QImage& picture);
    void answerNoPicture();
    void answerCancel();

    QList<SourceType> presented;

private:
    QList<std::optional<ImagePickerInfo>> answers_;
};

// The picker of the running program: the capture screen for the camera, a file chooser for the
// library.
class SystemImagePicker : public ImagePicker {
public:
    void present(QWidget* host, SourceType source, Completion done) override;
};
