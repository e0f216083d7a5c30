/*
 * Lets a page script read and change a file element's source and name, and calls the script back
 * when a download ends. Each access locks the weak pointer first, so with the element gone a read
 * gives an empty string and a write does nothing. Listeners are kept as function names, which the
 * callbacks hand to JSExecute.
 */
#include "script/JSFile.h"

#include "core/Logging.h"
#include "core/SafePath.h"
#include "pagelink/File.h"
#include "pagelink/FileEntity.h"
#include "script/JSExecute.h"

#include <QJSEngine>

JSFile* JSFile::bindTo(const std::shared_ptr<File>& file) {
    if (!file)
        return nullptr;
    auto* mirror = new JSFile();
    // The garbage collector must not delete the mirror while the element still points to it.
    QJSEngine::setObjectOwnership(mirror, QJSEngine::CppOwnership);
    mirror->file = file;
    file->setJsFile(mirror);
    return mirror;
}

QString JSFile::scr() const {
    const std::shared_ptr<File> element = file.lock();
    return element ? element->fileEntity->fileSrc : QString();
}

void JSFile::setScr(const QString& source) {
    if (const std::shared_ptr<File> element = file.lock())
        element->fileEntity->fileSrc = source;
}

QString JSFile::name() const {
    const std::shared_ptr<File> element = file.lock();
    return element ? element->fileEntity->fileName : QString();
}

void JSFile::setName(const QString& name) {
    const std::shared_ptr<File> element = file.lock();
    if (!element)
        return;
    // A refused name raises no script error: the old name stays and a warning is logged.
    if (!SafePath::isPlainName(name)) {
        qCWarning(lcScript) << "a file's name must be a plain file name; kept"
                            << element->fileEntity->fileName << "instead of" << name;
        return;
    }
    element->fileEntity->fileName = name;
}

void JSFile::setOnFinishedListener(const QJSValue& name) {
    jsCallBackName = JSExecute::textOf(name);
}

void JSFile::setOnDownloadFinished(const QJSValue& name) {
    VrJSCallBackName = JSExecute::textOf(name);
}

void JSFile::jsFileDownloadFinishedCallBack() {
    JSExecute::getInstence()->executeJSMethod(jsCallBackName);
}

void JSFile::VrJSFileDownloadFinishedCallBack() {
    JSExecute::getInstence()->executeJSMethod(VrJSCallBackName);
}
