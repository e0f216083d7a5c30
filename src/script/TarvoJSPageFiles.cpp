// TarvoJSPage: the lookups of the page's file elements.
#include "script/TarvoJSPage.h"

#include "pagelink/File.h"
#include "pagelink/FileEntity.h"
#include "pagerunner/ViewController.h"
#include "script/JSExecute.h"
#include "script/JSFile.h"
#include "script/ScriptMirrors.h"

namespace {

using FileField = QString FileEntity::*;

std::shared_ptr<File> findFile(const QList<std::shared_ptr<File>>& files, FileField field,
                               const QString& text) {
    for (const std::shared_ptr<File>& file : files)
        if (file && (*file->fileEntity).*field == text)
            return file;
    return nullptr;
}

} // namespace

QJSValue TarvoJSPage::findFileByID(const QJSValue& id) {
    const ViewController* controller = getViewController();
    if (!controller)
        return QJSValue();
    return ScriptMirrors::toScript(JSFile::bindTo(
        findFile(controller->controls().allFiles, &FileEntity::entityID, JSExecute::textOf(id))));
}

QJSValue TarvoJSPage::findFileByName(const QJSValue& name) {
    const ViewController* controller = getViewController();
    if (!controller)
        return QJSValue();
    return ScriptMirrors::toScript(JSFile::bindTo(
        findFile(*controller->controls().allDownLoadFile, &FileEntity::fileName, JSExecute::textOf(name))));
}
