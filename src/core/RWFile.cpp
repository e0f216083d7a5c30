/*
 * Holds the configuration as a dictionary in memory that is written out whole, and manages the
 * Documents folders and their line files. gps.data works as a queue: readDataFromFile() hands its
 * oldest unanswered line to the GpsRecordLink, gpsFileDataOperation() takes the head line off, and
 * writeGpsRecordFirst() puts one back at the head. When a removal cannot be written,
 * answeredGpsRecords_ counts the head lines to skip, so the file and that count belong together
 * under gpsLock_. The configuration has no lock of its own, and until a dictionary is loaded or
 * seeded its writes fail.
 */
#include "core/RWFile.h"

#include "core/DataRoot.h"
#include "core/FileWriter.h"
#include "core/Globe.h"
#include "core/GpsRecordLink.h"
#include "core/HeldWrites.h"
#include "core/Logging.h"
#include "core/PlistCodec.h"
#include "core/SafePath.h"
#include "core/Seam.h"

#include <QDateTime>
#include <QDir>
#include <QDirIterator>
#include <QFile>

namespace {

const QString gpsFolder = QStringLiteral("GPS");
const QString gpsFile = QStringLiteral("gps.data");
const QString batchFolder = QStringLiteral("Batchs");
const QByteArray lineEnd = QByteArrayLiteral("\r\n");

// A file that is missing or cannot be opened reads as empty, so callers cannot tell it from an
// empty one.
QByteArray readAll(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return file.readAll();
}

// Where what follows the first count lines begins; -1 when there are fewer whole lines.
qsizetype offsetAfterLines(const QByteArray& content, int count) {
    // For "A\r\nB\r\nC", a count of 2 gives 6, where C begins, and a count of 3 gives -1 because C
    // has no line end. A count of 0 gives 0, also for empty content.
    qsizetype offset = 0;
    for (int line = 0; line < count; ++line) {
        const qsizetype end = content.indexOf(lineEnd, offset);
        if (end < 0)
            return -1;
        offset = end + lineEnd.size();
    }
    return offset;
}

// The content up to its last line end: what follows it was cut short.
QByteArray wholeLines(const QByteArray& content) {
    // "A\r\nB" becomes "A\r\n". The result is a prefix of the content, so comparing the two sizes
    // is enough to tell whether something was cut.
    const qsizetype last = content.lastIndexOf(lineEnd);
    return last < 0 ? QByteArray() : content.left(last + lineEnd.size());
}

} // namespace

RWFile* RWFile::getInstance() {
    return ProcessInstance<RWFile>::get();
}

// The first getInstance() runs this inside ProcessInstance's lock, which is not recursive: nothing
// called from here may call getInstance() before the constructor returns.
RWFile::RWFile() {
    loadConfiguration();
}

RWFile::RWFile(QVariantMap configuration) : configuration_(std::move(configuration)) {}

QString RWFile::configPath() {
    return DataRoot::documentsFolder(QStringLiteral("config.plist"));
}

void RWFile::loadConfiguration() {
    QFile file(configPath());
    if (!file.exists()) {
        // No file is not damage: the dictionary stays absent, reads give invalid values and writes
        // return false until copyFile() brings in the seed.
        configuration_.reset();
        return;
    }
    configuration_ = PlistCodec::readDictionary(readAll(configPath()));
    if (!configuration_)
        setAsideUnreadable();
}

// An unreadable configuration would drop every later write; keep it for inspection and start
// again from the seed.
void RWFile::setAsideUnreadable() {
    const QString aside = configPath() + QStringLiteral(".bad-") +
                          QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMddHHmmss"));
    // The name is exact to the second, and QFile::rename() does not replace an existing file, so
    // one set aside within the same second has to go first.
    QFile::remove(aside);
    // The seed brings its own server address and key: whoever looks after the device must learn of it.
    if (QFile::rename(configPath(), aside))
        qCWarning(lcCore).noquote()
            << "config.plist is damaged; moved aside as" << aside
            << "- the bundled configuration, with its server address and key, is used";
    else
        qCWarning(lcCore)
            << "config.plist is damaged and cannot be moved aside; it is replaced by the bundled one";
    copyFile();
}

// An absent configuration and an absent key look the same to the caller: an invalid variant, which
// readArrayPropertiesFromFile() turns into an empty list.
QVariant RWFile::readSiglePropertiesFromFile(const QString& key) const {
    if (!configuration_)
        return {};
    return configuration_->value(key);
}

QVariantList RWFile::readArrayPropertiesFromFile(const QString& key) const {
    return readSiglePropertiesFromFile(key).toList();
}

bool RWFile::writePropertiesToFile(const QString& key, const QVariant& value) {
    if (!configuration_)
        return false;
    // Each write waits for the disk; one that changes nothing, such as a start's launch settings
    // given again, is left out.
    const QVariant held = configuration_->value(key);
    // The types are compared too, because QVariant finds numbers of different types equal, such as
    // 1 and 1.0. An integer read from the file is held as qint64, so giving the same number as an
    // int is written once more. A file that has vanished is also written again.
    if (held.metaType() == value.metaType() && held == value && QFile::exists(configPath()))
        return true;
    // The dictionary changes first because writeConfiguration() writes what is in memory; a
    // failure is undone below.
    setInMemory(key, value);
    if (writeConfiguration())
        return true;
    // A first start's bundled values are not stored yet either: the value joins them, and they are
    // all stored once there is room.
    if (held_) {
        qCWarning(lcCore) << "config.plist could not take" << key
                          << "- it is stored with the bundled values once there is room";
        return false;
    }
    // What the file does not hold would be gone at the next start: nobody may read it as stored.
    qCWarning(lcCore) << "config.plist could not take" << key << "- it keeps its former value";
    // A key that was not there before has an invalid former value, so this removes it again.
    setInMemory(key, held);
    return false;
}

// An invalid value stands for an absent key. The configuration must be present, as it is
// dereferenced unchecked.
void RWFile::setInMemory(const QString& key, const QVariant& value) {
    if (value.isValid())
        configuration_->insert(key, value);
    else
        configuration_->remove(key);
}

// Skips an invalid value, where writePropertiesToFile() would remove the key.
void RWFile::addPropertiesToFile(const QString& key, const QVariant& value) {
    if (value.isValid())
        writePropertiesToFile(key, value);
}

bool RWFile::writeConfiguration() {
    QDir().mkpath(DataRoot::documentsPath());
    if (!FileWriter::writePrivately(configPath(), PlistCodec::writeXml(*configuration_)))
        return false;
    // Whichever write succeeds first ends the holding, since it stores the whole dictionary,
    // including the seed and the values given meanwhile.
    held_ = false;
    return true;
}

bool RWFile::storeHeldConfiguration() {
    if (held_ && configuration_ && writeConfiguration())
        qCInfo(lcCore) << "config.plist is stored now, with the values held since the start";
    return !held_;
}

// The configuration holds the AES key: owner-only, also when an older start left it open.
void RWFile::copyFile() {
    if (QFile::exists(configPath())) {
        FileWriter::makePrivate(configPath());
        return;
    }
    const QByteArray seed = readAll(QStringLiteral(":/config.plist"));
    if (seed.isEmpty()) {
        qCWarning(lcCore) << "the bundled config.plist is missing";
        return;
    }
    QDir().mkpath(DataRoot::documentsPath());
    // The seed goes into memory before it is written, so that its values are in use even when the
    // disk refuses them.
    configuration_ = PlistCodec::readDictionary(seed);
    // A full disk at the first start: the terminal runs on the bundled values, as the next start
    // would, and they are stored, with the values given meanwhile, once there is room.
    held_ = !FileWriter::writePrivately(configPath(), seed);
    if (!held_)
        return;
    qCWarning(lcCore) << "config.plist cannot be seeded; the bundled values are stored once there is room";
    // The function captures nothing and looks the instance up when it runs; a captured this would
    // dangle after ProcessInstance::restart().
    HeldWrites::retry(QStringLiteral("config.plist"),
                      [] { return RWFile::getInstance()->storeHeldConfiguration(); });
}

bool RWFile::createDir(const QString& name) {
    const QString path = DataRoot::documentsFolder(name);
    // The GPS folder's path is also published in Globe, whether or not the folder can be made.
    if (name == gpsFolder)
        Globe::getInstall()->gpsDir = path;
    return QDir().mkpath(path);
}

// With the batch path "b1", the name "x.txt" in "Batchs" gives Documents/Batchs/b1/x.txt; with an
// empty batch path it lies directly in Batchs. The sub-folder and the name are checked one after
// the other, and a refusal of either gives nothing.
std::optional<QString> RWFile::pathOf(const QString& name, const QString& folder) {
    QString directory = DataRoot::documentsFolder(folder);
    if (folder == batchFolder) {
        const QString batchPath = Globe::getInstall()->batchPath.get();
        if (!batchPath.isEmpty()) {
            const auto sub = SafePath::fileIn(directory, batchPath);
            if (!sub)
                return std::nullopt;
            directory = *sub;
        }
    }
    return SafePath::fileIn(directory, name);
}

// For gps.data, empty means that no whole unanswered report is left; the file may still hold
// answered reports or a cut one. A refused name and a missing file count as empty too.
bool RWFile::fileIsEmptyAtPath(const QString& name, const QString& folder) {
    const auto path = pathOf(name, folder);
    if (!path)
        return true;
    if (folder == gpsFolder && name == gpsFile) {
        RWFile* store = getInstance();
        std::lock_guard guard(store->gpsLock_);
        return store->unansweredGpsRecords(*path).isEmpty();
    }
    return QFileInfo(*path).size() == 0;
}

// The result is true in every case, so it does not tell whether a file was there or was removed.
bool RWFile::delFile(const QString& name, const QString& folder) {
    const auto path = pathOf(name, folder);
    if (path)
        QFile::remove(*path);
    return true;
}

void RWFile::delAllFile(const QString& folder) {
    QDir dir(DataRoot::documentsFolder(folder));
    // Hidden and system entries are listed as well, or dot files and broken links would stay
    // behind. The folder itself is kept.
    const auto entries =
        dir.entryInfoList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System);
    for (const QFileInfo& entry : entries) {
        // A link to a directory is removed as a link; going into it would delete the files of its
        // target.
        if (entry.isDir() && !entry.isSymLink())
            QDir(entry.absoluteFilePath()).removeRecursively();
        else
            QFile::remove(entry.absoluteFilePath());
    }
}

bool RWFile::localFileExist(const QString& name) const {
    const auto path = SafePath::fileIn(DataRoot::documentsFolder(QStringLiteral("Download")), name);
    return path && QFile::exists(*path);
}

// The name is a path relative to one of the roots, compared without regard to case: "a/B.png"
// finds Download/A/b.png. The roots are searched in the order listed and the first match wins; no
// match gives an empty string.
QString RWFile::localFilePath(const QString& name) {
    const QStringList roots = {DataRoot::temporaryPath(),
                               DataRoot::documentsFolder(QStringLiteral("Download")),
                               DataRoot::documentsFolder(QStringLiteral("camera")),
                               DataRoot::documentsFolder(batchFolder), DataRoot::documentsFolder(gpsFolder)};
    for (const QString& root : roots) {
        const QDir base(root);
        QDirIterator it(root, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QString path = it.next();
            if (base.relativeFilePath(path).compare(name, Qt::CaseInsensitive) == 0)
                return path;
        }
    }
    return {};
}

// The name argument is ignored: the file is called what Globe's downloadFileName says, which has
// to be set before the call.
bool RWFile::saveFileToDocumentDir(const QByteArray& data, const QString&) {
    const auto path = SafePath::fileIn(DataRoot::documentsFolder(QStringLiteral("Download")),
                                       Globe::getInstall()->downloadFileName.get());
    if (!path)
        return false;
    QDir().mkpath(DataRoot::documentsFolder(QStringLiteral("Download")));
    return FileWriter::writePrivately(*path, data);
}

// Null means that files of the folder are written and read without a lock.
std::mutex* RWFile::lockFor(const QString& folder) {
    if (folder == gpsFolder)
        return &gpsLock_;
    if (folder == batchFolder)
        return &batchLock_;
    return nullptr;
}

bool RWFile::writeDataToFile(const QString& line, const QString& fileName, const QString& folder) {
    const auto path = pathOf(fileName, folder);
    if (!path)
        return false;
    QDir().mkpath(QFileInfo(*path).absolutePath());
    std::mutex* lock = lockFor(folder);
    // Without a mutex the guard is an empty unique_lock, so both cases go on through the same
    // code.
    std::unique_lock guard = lock ? std::unique_lock(*lock) : std::unique_lock<std::mutex>();
    if (folder == gpsFolder && !dropCutGpsRecord(*path))
        return false;
    return FileWriter::appendPrivately(*path, line.toUtf8() + lineEnd);
}

void RWFile::readDataFromFile(const QString& fileName, const QString& folder) {
    const auto path = pathOf(fileName, folder);
    if (!path)
        return;
    setGpsFilePath(*path);
    Globe* globe = Globe::getInstall();
    const bool isGps = folder == gpsFolder;
    // For GPS, nothing is read or sent while isGPSEffict is off or isCommit is on; the reports
    // stay in the file.
    if (isGps && (!globe->isGPSEffict || globe->isCommit))
        return;

    QString record;
    {
        // The lock covers the reading alone and is released before the link is called. The mutex
        // is not recursive, so a link that came back into a GPS method on this thread would
        // otherwise deadlock.
        std::mutex* lock = lockFor(folder);
        std::unique_lock guard = lock ? std::unique_lock(*lock) : std::unique_lock<std::mutex>();
        const QString content = QString::fromUtf8(isGps ? unansweredGpsRecords(*path) : readAll(*path));
        setContentStr(content);
        if (content.isEmpty()) {
            // With no report left to send, the background sending is marked as over.
            if (isGps)
                globe->isSendingGpsInBackgroud = false;
            return;
        }
        // The first line is the oldest report: "A\r\nB\r\n" gives "A". It stays in the file until
        // gpsFileDataOperation() takes it off.
        record = content.section(QStringLiteral("\r\n"), 0, 0);
    }
    GpsRecordLink* link = Seam<GpsRecordLink>::get();
    if (!isGps || globe->isSendCommenRequest || !link)
        return;
    sendGpsDataInMainThread(link->handInGpsRecord(globe->gpsRequestUrl, record));
}

// Answered reports whose removal waits for room stay ahead of it: they are never read again.
bool RWFile::writeGpsRecordFirst(const QString& line) {
    const auto path = pathOf(gpsFile, gpsFolder);
    if (!path)
        return false;
    QDir().mkpath(QFileInfo(*path).absolutePath());
    std::lock_guard guard(gpsLock_);
    // Dropping a cut tail first makes the content end at a line end, so a report placed last still
    // starts on its own line.
    if (!dropCutGpsRecord(*path))
        return false;
    const QByteArray content = readAll(*path);
    const qsizetype answered = offsetAfterLines(content, answeredGpsRecords_);
    // With A, B and C in the file and one answered, a report X gives A, X, B, C. When the file has
    // fewer whole lines than were answered, X goes to the end.
    const qsizetype first = answered < 0 ? content.size() : answered;
    return FileWriter::writePrivately(*path,
                                      content.left(first) + line.toUtf8() + lineEnd + content.mid(first));
}

void RWFile::gpsFileDataOperation() {
    if (!Globe::getInstall()->isGPSEffict)
        return;
    std::lock_guard guard(gpsLock_);
    const QString path = gpsFilePath();
    const QByteArray content = readAll(path);
    setContentStr(QString::fromUtf8(content));
    // One whole line must lie beyond those already answered, or there is no report to take off:
    // with two waiting for removal, the file needs three.
    if (offsetAfterLines(content, answeredGpsRecords_ + 1) < 0)
        return;
    // Counted before the write, because writeGpsRemovals() cuts as many lines as the count says.
    // From A and B with none waiting, the file becomes B and the count returns to 0; if the write
    // fails, the count stays 1 and reading starts at B.
    ++answeredGpsRecords_;
    if (writeGpsRemovals(path, content))
        return;
    qCWarning(lcCore) << answeredGpsRecords_ << "answered GPS reports stay in" << path
                      << "until their removal can be written; none goes again";
    // gpsLock_ is still held here and the retried function takes it too, so that function must not
    // run on this thread before this method returns.
    HeldWrites::retry(QStringLiteral("answered GPS reports"),
                      [] { return RWFile::getInstance()->removeAnsweredGpsRecords(); });
}

bool RWFile::removeAnsweredGpsRecords() {
    const auto path = pathOf(gpsFile, gpsFolder);
    std::lock_guard guard(gpsLock_);
    // The file is read afresh, as reports may have been appended since the failure; they come
    // after the answered ones, so the count still fits.
    if (path && answeredGpsRecords_ > 0 && writeGpsRemovals(*path, readAll(*path)))
        qCInfo(lcCore) << "the answered GPS reports are removed from" << *path;
    return answeredGpsRecords_ == 0;
}

// With one answered, "A\r\nB\r\nC" gives "B\r\n": A is skipped and C, which has no line end, is
// left out.
QByteArray RWFile::unansweredGpsRecords(const QString& path) const {
    const QByteArray whole = wholeLines(readAll(path));
    const qsizetype offset = offsetAfterLines(whole, answeredGpsRecords_);
    return offset < 0 ? QByteArray() : whole.mid(offset);
}

bool RWFile::writeGpsRemovals(const QString& path, const QByteArray& content) {
    const qsizetype offset = offsetAfterLines(content, answeredGpsRecords_);
    // When the content has fewer whole lines than the count, as after the file was deleted,
    // nothing is written and the count is simply cleared.
    if (offset >= 0 && !FileWriter::writePrivately(path, content.mid(offset)))
        return false;
    answeredGpsRecords_ = 0;
    return true;
}

// A report cut short, by a kill or a disk that filled before appends were taken back, would take
// the next one into its line.
bool RWFile::dropCutGpsRecord(const QString& path) {
    const QByteArray content = readAll(path);
    const QByteArray whole = wholeLines(content);
    if (whole.size() == content.size())
        return true;
    qCWarning(lcCore) << "a GPS report cut short at the end of" << path
                      << "is dropped:" << content.mid(whole.size());
    // Shortens the file in place, from "A\r\nB" to its first 3 bytes. If that fails, both callers
    // give up and leave the new report unwritten.
    if (QFile::resize(path, whole.size()))
        return true;
    qCWarning(lcCore) << "cannot drop the cut report from" << path;
    return false;
}

// Calls the link directly on the calling thread, and does nothing when there is no link.
void RWFile::sendGpsDataInMainThread(const QString& request) {
    if (GpsRecordLink* link = Seam<GpsRecordLink>::get())
        link->sendDataToServer(request);
}

// Gives a copy made under fieldsLock_. GPS methods use these accessors while holding gpsLock_, so
// code that holds fieldsLock_ must not take gpsLock_.
QString RWFile::contentStr() const {
    std::lock_guard guard(fieldsLock_);
    return contentStr_;
}

void RWFile::setContentStr(const QString& text) {
    std::lock_guard guard(fieldsLock_);
    contentStr_ = text;
}

QString RWFile::gpsFilePath() const {
    std::lock_guard guard(fieldsLock_);
    return gpsFilePath_;
}

void RWFile::setGpsFilePath(const QString& path) {
    std::lock_guard guard(fieldsLock_);
    gpsFilePath_ = path;
}
