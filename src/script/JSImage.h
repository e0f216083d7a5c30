#pragma once

#include "pagelink/ImageMirror.h"

#include <QJSValue>

#include <memory>

struct ImageEntity;

// The script mirror of a page image, made over the image's entity: an image still waiting for its
// download has no view yet, and the mirror binds to the view once that is made from the entity.
// Every lookup makes a new mirror, which the entity keeps in place of the one before.
class JSImage : public ImageMirror {
    Q_OBJECT
    Q_PROPERTY(QJSValue name READ name WRITE setName)
    Q_PROPERTY(QJSValue url READ url WRITE setUrl)
    Q_PROPERTY(int x MEMBER x)
    Q_PROPERTY(int y MEMBER y)
    Q_PROPERTY(int endX MEMBER endX)
    Q_PROPERTY(int endY MEMBER endY)
    Q_PROPERTY(int mode MEMBER mode)
public:
    // A new mirror, kept by the entity and owned by owner.
    static JSImage* bindTo(const std::shared_ptr<ImageEntity>& entity, QObject* owner);

    // After the script call, the image shows the Download file of that name, when it has a view.
    Q_INVOKABLE void changeImage(const QJSValue& name = QJSValue());
    // The image's request, made by the page controller in charge after the script call.
    Q_INVOKABLE void request();
    Q_INVOKABLE void setOnClickListener(const QJSValue& name = QJSValue());

    void jsImageClickCallBack() override;

    std::weak_ptr<ImageEntity> imageEntity;
    // Stored for scripts; nothing else reads them.
    int x = 0;
    int y = 0;
    int endX = 0;
    int endY = 0;
    int mode = 0;

private:
    explicit JSImage(QObject* owner);
    QJSValue name() const;
    void setName(const QJSValue& text);
    QJSValue url() const;
    void setUrl(const QJSValue& text);
};
