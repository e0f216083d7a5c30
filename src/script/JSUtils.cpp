/*
 * Offers scripts file work in Documents/Download and downloads over the socket link. File names
 * from a script pass through ScriptFileRules before they become paths. A download ends after the
 * script call that began it, so the object holds itself alive while it is registered with
 * TCPSocketClient, and lets go after the finish callback or when another object takes its place.
 */
#include "script/JSUtils.h"

#include "core/DataRoot.h"
#include "core/FileWriter.h"
#include "core/Logging.h"
#include "pagelink/File.h"
#include "pagelink/FileEntity.h"
#include "pagelink/TCPSocketClient.h"
#include "script/JSExecute.h"
#include "script/PageScriptHost.h"
#include "script/ScriptFileRules.h"
#include "script/TarvoJSPage.h"

#include <QFile>
#include <QFileInfo>
#include <QJSEngine>

namespace {

QString downloadFolder() {
    return DataRoot::documentsFolder(QStringLiteral("Download"));
}

// The file of the script's name in Documents/Download; nothing for a name that gives no file name.
std::optional<QString> downloadPath(const QJSValue& name, bool backslashToo = false) {
    const std::optional<QString> file = ScriptFileRules::fileName(JSExecute::textOf(name), backslashToo);
    return file ? std::optional<QString>(downloadFolder() + QLatin1Char('/') + *file) : std::nullopt;
}

int removeMatching(const QString& characters) {
    const std::optional<QRegularExpression> expression = ScriptFileRules::endsInOneOf(characters);
    if (!expression)
        return 0;
    const QStringList paths = ScriptFileRules::matchingPaths(downloadFolder(), *expression, true);
    for (const QString& path : paths)
        if (!QFile::remove(downloadFolder() + QLatin1Char('/') + path))
            qCWarning(lcScript) << "cannot remove" << path;
    // The answer 1 means that some file matched, not that each one was removed; a failed removal
    // only shows in the log.
    return paths.isEmpty() ? 0 : 1;
}

std::shared_ptr<File> downloadOf(const QString& path) {
    auto entity = std::make_shared<FileEntity>();
    entity->cache = 2;
    entity->fileSrc = path;
    // For "a/b/c.txt" this gives "c.txt". Without a slash lastIndexOf gives -1, so the text is
    // taken from 0, that is, whole.
    entity->fileName = path.mid(path.lastIndexOf(QLatin1Char('/')) + 1);
    return std::make_shared<File>(entity);
}

} // namespace

JSUtils::JSUtils(const QJSValue& page) : jsPage_(qobject_cast<TarvoJSPage*>(page.toQObject())) {}

QObject* JSUtils::jsPage() const {
    return jsPage_.data();
}

int JSUtils::deleteFile(const QJSValue& name) {
    const std::optional<QString> file = ScriptFileRules::fileName(JSExecute::textOf(name), true);
    if (!file)
        return 0;
    // A leading star selects files by their ending instead of naming one: "*txt" passes "txt" on
    // to removeMatching.
    if (file->startsWith(QLatin1Char('*')))
        return removeMatching(file->mid(1));
    const QString path = downloadFolder() + QLatin1Char('/') + *file;
    // The isFile test makes folders and missing files answer 0.
    return QFileInfo(path).isFile() && QFile::remove(path) ? 1 : 0;
}

void JSUtils::download(const QJSValue& paths, const QJSValue&, const QJSValue& listener) {
    const quint32 count = paths.isArray() ? paths.property(QStringLiteral("length")).toUInt() : 0;
    PageScriptHost* host = TarvoJSPage::getViewController();
    // Returning before anything is stored leaves the listener and registration of an earlier
    // download untouched.
    if (count == 0 || !host)
        return;
    QList<std::shared_ptr<File>> files;
    for (quint32 i = 0; i < count; ++i)
        files.append(downloadOf(JSExecute::textOf(paths.property(i))));
    // The listener's name and the hold are in place before the host starts, so the finish callback
    // finds both.
    downloadFinishedCallBackMethod = JSExecute::textOf(listener);
    holdWhileRegistered();
    host->jsDownloadFile(files);
}

void JSUtils::holdWhileRegistered() {
    TCPSocketClient* link = TCPSocketClient::getInstall();
    // The link keeps one JSUtils at a time. The one being replaced would otherwise keep its hold,
    // since it no longer gets the finish callback that ends it.
    if (auto* previous = qobject_cast<JSUtils*>(link->jsUtils.data()); previous && previous != this)
        previous->releaseHold();
    link->setJsUtils(this);
    // A second download through the same object renews the registration but takes no second hold.
    if (held_)
        return;
    heldIn_ = qjsEngine(this);
    // This script value refers back to the object and so keeps its wrapper from being collected,
    // even when the script has dropped its own reference.
    if (heldIn_)
        heldSelf_ = heldIn_->newQObject(this);
    // This has to follow newQObject, which can itself hand an object without a parent to the
    // garbage collector.
    QJSEngine::setObjectOwnership(this, QJSEngine::CppOwnership);
    held_ = true;
}

void JSUtils::releaseHold() {
    if (!held_)
        return;
    held_ = false;
    heldSelf_ = QJSValue();
    // With the engine still there, the object goes back to the collector and lives on while the
    // script refers to it. Without one nothing else would free it, so it deletes itself, but only
    // from the event loop, as its own methods may still be running.
    if (heldIn_)
        QJSEngine::setObjectOwnership(this, QJSEngine::JavaScriptOwnership);
    else
        deleteLater();
}

// The listener may have started downloads through this object again; it then stays registered.
void JSUtils::jsFileDownloadFinishedCallBack() {
    JSExecute::getInstence()->executeJSMethod(downloadFinishedCallBackMethod);
    if (TCPSocketClient::getInstall()->jsUtils != this)
        releaseHold();
}

QVariant JSUtils::getSystemParam(const QJSValue&) {
    return {};
}

int JSUtils::isFileExist(const QJSValue& name) {
    const std::optional<QString> path = downloadPath(name);
    return path && QFileInfo::exists(*path) ? 1 : 0;
}

QVariant JSUtils::readFile(const QJSValue& name) {
    const std::optional<QString> path = downloadPath(name);
    QFile file(path.value_or(QString()));
    // The path is tested first because the later tests read it. An existing empty file gives an
    // empty text, while a missing or unreadable one gives an empty QVariant.
    if (!path || !QFileInfo(*path).isFile() || !file.open(QIODevice::ReadOnly))
        return {};
    return QString::fromUtf8(file.readAll());
}

int JSUtils::writeFile(const QJSValue& name, const QJSValue& text, const QJSValue& overwrite) {
    const std::optional<QString> path = downloadPath(name);
    if (!path)
        return 0;
    const QByteArray bytes = JSExecute::textOf(text).toUtf8();
    // Appending takes both an existing file and a false or omitted overwrite. With notes.txt
    // present, writeFile("notes.txt", "b") appends, and a third argument of true takes the other
    // branch, as does a file not there yet.
    const bool appends = QFileInfo::exists(*path) && !overwrite.toBool();
    const bool written =
        appends ? FileWriter::appendPrivately(*path, bytes) : FileWriter::writePrivately(*path, bytes);
    if (!written)
        qCWarning(lcScript) << "cannot write the file" << *path;
    return written ? 1 : 0;
}

QVariant JSUtils::findFile(const QJSValue& name, const QJSValue& pattern) {
    const QString given = JSExecute::textOf(pattern);
    // With the pattern left out, the first argument serves as the pattern. The test is on the
    // text, so a pattern spelled "undefined" counts as left out too.
    const std::optional<QRegularExpression> expression = ScriptFileRules::findExpression(
        given == QLatin1String("undefined") ? JSExecute::textOf(name) : given);
    if (!expression)
        return {};
    const QStringList paths = ScriptFileRules::matchingPaths(downloadFolder(), *expression, false);
    // No match gives an empty QVariant and not an empty list, so a script must test the answer
    // before reading its length.
    return paths.isEmpty() ? QVariant() : QVariant(paths);
}
