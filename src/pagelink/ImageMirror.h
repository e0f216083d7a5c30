#pragma once

#include <QObject>
#include <QPointer>
#include <QString>

class HImage;

// The script's mirror of a page image (script/JSImage), kept by the image's entity: the view made
// from the entity adopts it, and the page runs its click listener.
class ImageMirror : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;

    // Calls the click listener with this mirror; its result is not used.
    virtual void jsImageClickCallBack() = 0;
    // The view made from the entity.
    void setImage(HImage* view) { image = view; }

    QPointer<HImage> image;
    QString callJSMethodName;
};
