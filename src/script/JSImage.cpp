/*
 * Connects a script's image object with the image's entity and, where there is one, its view. Name
 * and address are read from and written to the entity directly, while a new picture or a request
 * is handed to ScriptMirrors::later. With the entity gone, reads give undefined and writes do
 * nothing.
 */
#include "script/JSImage.h"

#include "controls/HImage.h"
#include "core/Logging.h"
#include "pagelink/ImageEntity.h"
#include "script/JSExecute.h"
#include "script/PageScriptHost.h"
#include "script/ScriptMirrors.h"
#include "script/TarvoJSPage.h"

#include <QJSEngine>

JSImage::JSImage(QObject* owner) : ImageMirror(owner) {
    QJSEngine::setObjectOwnership(this, QJSEngine::CppOwnership);
}

JSImage* JSImage::bindTo(const std::shared_ptr<ImageEntity>& entity, QObject* owner) {
    auto* mirror = new JSImage(owner);
    mirror->imageEntity = entity;
    // An image whose view is made takes the new mirror in place of the one before.
    if (entity->jsImage && entity->jsImage->image) {
        // The view is reached through the mirror before, so this must happen ahead of the entity
        // taking the new one.
        mirror->image = entity->jsImage->image;
        mirror->image->jsImage = mirror;
    }
    entity->jsImage = mirror;
    return mirror;
}

void JSImage::changeImage(const QJSValue& name) {
    // The name becomes text now, so the waiting step holds no script value that depends on its
    // engine. Whether there is a view is checked when the step runs.
    ScriptMirrors::later(this, [this, file = JSExecute::textOf(name)] {
        if (image)
            image->jsResetImage(file);
        else
            qCInfo(lcScript) << "the image has no view yet; not changed to" << file;
    });
}

void JSImage::request() {
    // Captures the weak pointer, so the waiting step does not keep the entity alive.
    ScriptMirrors::later(this, [entity = imageEntity] {
        PageScriptHost* host = TarvoJSPage::getViewController();
        if (const std::shared_ptr<ImageEntity> image = entity.lock(); image && host)
            host->jsImageRequestUrl(image);
    });
}

void JSImage::setOnClickListener(const QJSValue& name) {
    callJSMethodName = JSExecute::textOf(name);
}

void JSImage::jsImageClickCallBack() {
    JSExecute::getInstence()->executeJSMethod(callJSMethodName, {ScriptMirrors::argument(this)});
}

QJSValue JSImage::name() const {
    const std::shared_ptr<ImageEntity> entity = imageEntity.lock();
    return entity ? QJSValue(entity->name) : QJSValue();
}

void JSImage::setName(const QJSValue& text) {
    if (const std::shared_ptr<ImageEntity> entity = imageEntity.lock())
        entity->name = JSExecute::textOf(text);
}

QJSValue JSImage::url() const {
    const std::shared_ptr<ImageEntity> entity = imageEntity.lock();
    return entity ? QJSValue(entity->url) : QJSValue();
}

void JSImage::setUrl(const QJSValue& text) {
    if (const std::shared_ptr<ImageEntity> entity = imageEntity.lock())
        entity->url = JSExecute::textOf(text);
}
