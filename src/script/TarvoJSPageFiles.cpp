// TarvoJSPage: the lookups of the page's file elements.
#include "script/TarvoJSPage.h"

#include "controls/PageControls.h"
#include "pagelink/File.h"
#include "pagelink/FileEntity.h"
#include "script/JSExecute.h"
#include "script/JSFile.h"
#include "script/PageScriptHost.h"
#include "script/ScriptMirrors.h"

namespace {

using FileField = QString FileEntity::*;

// The member pointer picks which string of the file's entity is compared, so one loop serves both
// lookups. The match is exact and case-sensitive, and among duplicates the earliest in the list
// wins. Null list entries are skipped, but a file that is present must have its entity, which is
// read without a test.
std::shared_ptr<File> findFile(const QList<std::shared_ptr<File>>& files, FileField field,
                               const QString& text) {
    for (const std::shared_ptr<File>& file : files)
        if (file && (*file->fileEntity).*field == text)
            return file;
    return nullptr;
}

} // namespace

QJSValue TarvoJSPage::findFileByID(const QJSValue& id) {
    // With no page controller in charge the script gets undefined.
    const PageScriptHost* host = getViewController();
    if (!host)
        return QJSValue();
    return ScriptMirrors::toScript(
        JSFile::bindTo(findFile(host->controls().allFiles, &FileEntity::entityID, JSExecute::textOf(id))));
}

QJSValue TarvoJSPage::findFileByName(const QJSValue& name) {
    const PageScriptHost* host = getViewController();
    if (!host)
        return QJSValue();
    // Names are looked up in the download list, IDs in allFiles, so the two finds can differ in
    // what they reach.
    return ScriptMirrors::toScript(JSFile::bindTo(
        findFile(*host->controls().allDownLoadFile, &FileEntity::fileName, JSExecute::textOf(name))));
}
