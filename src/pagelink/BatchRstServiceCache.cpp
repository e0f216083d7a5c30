// BatchRstService: the stored pages of the batch folder: storing cache answers, finding, listing,
// reading and showing them.
#include "pagelink/BatchRstService.h"

#include "core/DataRoot.h"
#include "core/FileWriter.h"
#include "core/Globe.h"
#include "core/Logging.h"
#include "core/SafePath.h"
#include "core/Seam.h"
#include "core/Tools.h"
#include "pagelink/LinkScreens.h"
#include "pagelink/PageArrivals.h"
#include "pagelink/PageStreamGlobe.h"
#include "pagelink/RequestFlow.h"
#include "pagelink/StoredPageNames.h"
#include "pagelink/TCPPacketModel.h"
#include "pagelink/TCPSocketClient.h"
#include "pagelink/XMLEntity.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>

namespace {

// Stores page answers as files below Documents/Batchs, finds them again by walking the folders,
// and shows their bytes as if they had just arrived. Storing and reading start from
// storedPagesFolder, which turns the current batch path into a folder or into none, and none ends
// the call. For the list, showCacheList gathers paths with searchAllZqkFile, has allZqkFilesCache
// decode their headers, and hands the rows to LinkScreens. The batch path, the address of the page
// being stored and the menu path found are shared through Globe, so results depend on its state at
// the time of the call.
const QString batchFileName = QStringLiteral("batch.rst");

// The entries of a folder in name order, so that a walk finds the same file on every system;
// linked folders are not followed, so a walk always ends.
QFileInfoList entriesOf(const QString& folder) {
    return QDir(folder).entryInfoList(QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot | QDir::NoSymLinks,
                                      QDir::Name);
}

// The first file under the folder, depth first, that the test accepts.
std::optional<QString> findFile(const QString& folder, const std::function<bool(const QFileInfo&)>& accepts) {
    for (const QFileInfo& entry : entriesOf(folder)) {
        // Files and folders are sorted together, so a match inside folder "a" wins over a matching
        // file "b" beside it.
        if (entry.isDir()) {
            if (auto found = findFile(entry.filePath(), accepts))
                return found;
        } else if (accepts(entry)) {
            return entry.filePath();
        }
    }
    return std::nullopt;
}

// Only the name of the file is put in upper case, so batchMenuName must itself be in upper case to
// match.
bool isBatchMenu(const QFileInfo& entry) {
    return entry.fileName().toUpper() == StoredPageNames::batchMenuName;
}

std::optional<QByteArray> readWhole(const QString& path) {
    QFile file(path);
    if (path.isEmpty() || !file.open(QIODevice::ReadOnly)) {
        qCInfo(lcPageLink) << "no stored page at" << path;
        return std::nullopt;
    }
    QByteArray bytes = file.readAll();
    // An empty file counts as no page, so callers get either some bytes or none and need no test
    // for empty.
    if (bytes.isEmpty())
        return std::nullopt;
    return bytes;
}

} // namespace

std::optional<QString> BatchRstService::storedPagesFolder() {
    const QString batchs = DataRoot::documentsFolder(QStringLiteral("Batchs"));
    const QString batchPath = Globe::getInstall()->batchPath.get();
    // Without a batch path the pages lie directly in Batchs, beside the folders of the batches,
    // and a walk from there goes through those as well.
    return batchPath.isEmpty() ? std::optional(batchs) : SafePath::fileIn(batchs, batchPath);
}

bool BatchRstService::cachePage(const QByteArray& page) {
    const auto folder = storedPagesFolder();
    // mkpath also succeeds when the folder is already there; cacheFileNotCreatDirectory makes no
    // folder itself and relies on this step.
    if (!folder || !QDir().mkpath(*folder)) {
        qCWarning(lcPageLink) << "the batch folder cannot be made; the page is not stored";
        return false;
    }
    // The address is read from Globe now, not when the page was asked for, so a page must be
    // stored before another cache request replaces it.
    return cacheFileNotCreatDirectory(Globe::getInstall()->cacheRequestUrl.get(), *folder, page);
}

bool BatchRstService::cacheFileNotCreatDirectory(const QString& address, const QString& folder,
                                                 const QByteArray& page) {
    // An empty page is refused up front: readWhole would report its file as no page anyway.
    if (address.isEmpty() || page.isEmpty())
        return false;
    const auto path = SafePath::fileIn(folder, StoredPageNames::cacheFileName(address));
    if (!path || !FileWriter::writePrivately(*path, page)) {
        qCWarning(lcPageLink) << "cannot store the page of" << address;
        return false;
    }
    return true;
}

std::optional<QByteArray> BatchRstService::readCachePage(const QString& url) {
    const auto folder = storedPagesFolder();
    if (url.isEmpty() || !folder)
        return std::nullopt;
    return readCachePageFromBatchPath(url, *folder);
}

std::optional<QByteArray> BatchRstService::readCachePageFromBatchPath(const QString& url,
                                                                      const QString& folder) {
    // readCachePage turns an empty address away, so only a direct call gets here. The search also
    // sets Globe.batchMenuPath as a side effect.
    if (url.isEmpty()) {
        return isExistBatchMenuFile()
                   ? readWhole(folder + QStringLiteral("/batchmenu") + StoredPageNames::extension)
                   : std::nullopt;
    }
    const auto relative = StoredPageNames::pageOfAddress(url);
    return relative ? readWhole(folder + QLatin1Char('/') + *relative) : std::nullopt;
}

bool BatchRstService::isExistBatchMenuFile() {
    const auto folder = storedPagesFolder();
    return folder && batchMenuInfile(*folder);
}

// The path in Globe changes only on a find. After a failed search it still holds the earlier one,
// so callers must go by the returned value.
bool BatchRstService::batchMenuInfile(const QString& folder) {
    const auto menu = findFile(folder, isBatchMenu);
    if (menu)
        Globe::getInstall()->batchMenuPath = *menu;
    return menu.has_value();
}

// Only paths the search found are read: the menu lies inside the batch folder.
std::optional<QByteArray> BatchRstService::readBatchMenu(const QString& path) {
    const auto folder = storedPagesFolder();
    if (path.isEmpty() || !folder || !SafePath::isInside(*folder, path))
        return std::nullopt;
    return readWhole(path);
}

bool BatchRstService::isExistZqkFileInBatchDir() {
    const auto folder = storedPagesFolder();
    return folder && filesListInPath(*folder);
}

// Asked on every failed answer: a walk that stops at the first stored page, in no order, without
// listing each folder first. Linked folders are not followed, as in findFile.
bool BatchRstService::filesListInPath(const QString& folder) {
    QDirIterator entries(folder, QDir::Files | QDir::NoSymLinks, QDirIterator::Subdirectories);
    while (entries.hasNext()) {
        // The comparison is case sensitive, unlike the one for the batch menu: a file ending in
        // ".ZQK" does not count.
        if (entries.next().endsWith(StoredPageNames::extension))
            return true;
    }
    return false;
}

bool BatchRstService::isExistFileInBatchPath(const QString& name) {
    const auto folder = storedPagesFolder();
    // The name is joined to the folder by hand, so staysInside has to accept it before the disk is
    // asked. A folder of that name gives false.
    return folder && StoredPageNames::staysInside(name) &&
           QFileInfo(*folder + QLatin1Char('/') + name).isFile();
}

QStringList BatchRstService::searchAllZqkFile(const QString& subFolder) {
    const QString batchs = DataRoot::documentsFolder(QStringLiteral("Batchs"));
    const auto folder = subFolder.isEmpty() ? std::optional(batchs) : SafePath::fileIn(batchs, subFolder);
    QStringList paths;
    if (!folder)
        return paths;
    // The menu test applies to this top level only; searchEchoZqkFiles adds every file it meets,
    // so a menu in a deeper folder is listed. The extension is not tested at either level, which
    // is why batch.rst can be among the paths.
    for (const QFileInfo& entry : entriesOf(*folder)) {
        if (entry.isDir())
            searchEchoZqkFiles(entry.filePath(), paths);
        else if (!isBatchMenu(entry))
            paths.append(entry.filePath());
    }
    return paths;
}

void BatchRstService::searchEchoZqkFiles(const QString& folder, QStringList& list) {
    for (const QFileInfo& entry : entriesOf(folder)) {
        if (entry.isDir())
            searchEchoZqkFiles(entry.filePath(), list);
        else
            list.append(entry.filePath());
    }
}

QList<BatchOptionEntity> BatchRstService::allZqkFilesCache(const QStringList& paths) {
    QList<BatchOptionEntity> rows;
    PageStreamDecoder decoder;
    // The version is set on a local copy, so listing pages leaves Globe's protocol version alone,
    // while showCachePage changes it.
    PageLayout layout = PageStreamGlobe::layout();
    layout.version = TCPPacketModel::protocolVersion;
    for (const QString& path : paths) {
        // The test looks at the end of the whole path, so it holds at any depth and also skips a
        // name such as "old-batch.rst".
        if (path.endsWith(batchFileName))
            continue;
        const DecodedPage header = decoder.decodeHeader(readWhole(path).value_or(QByteArray()), layout);
        // A file that cannot be read or whose header does not decode still gets a row, with an
        // empty title, so the operator sees the file in the list.
        const auto xml =
            header.page.isEmpty() ? nullptr : std::dynamic_pointer_cast<XMLEntity>(header.page.first());
        rows.append({xml ? xml->cache : QString(), path});
    }
    return rows;
}

void BatchRstService::showCacheDialog(int kind) {
    static const char* const keys[] = {"cache_page_success", "cache_page_fail", "batch_page_not_find",
                                       "not_exist_batch_file"};
    LinkScreens* screens = Seam<LinkScreens>::get();
    // This test must come before the lookup: kinds count from 1, so kind 1 reads keys[0] and kind
    // 4 the last key. A new key needs the upper bound raised with it.
    if (kind < 1 || kind > 4 || !screens)
        return;
    screens->showCacheAlert(QString(), QString(), Tools::getLocalizedString(QLatin1String(keys[kind - 1])),
                            QStringLiteral("OK"), {}, Globe::getInstall()->window.get());
}

bool BatchRstService::showCachePage(const QByteArray& page) {
    Globe* globe = Globe::getInstall();
    // Stored pages are answers of the current protocol, whatever the link has spoken so far.
    globe->serverByteStringVision = TCPPacketModel::protocolVersion;
    // A decoder of its own tries the page first, so a page that fails leaves the link's decoder
    // and the batch mode untouched. The layout is asked for after the version is set above.
    PageStreamDecoder check;
    const DecodedPage decoded = check.decodePage(page, PageStreamGlobe::layout());
    if (decoded.page.isEmpty() || decoded.overLimits) {
        qCWarning(lcPageLink) << "a stored page of" << page.size() << "bytes does not decode";
        return false;
    }
    // Remembered before the calls below can change the mode; each way out from here on has to put
    // it back.
    const bool batching = globe->isBatching;
    RequestFlow::cachedPageOpening();
    RequestFlow::storedPageShown();
    TCPSocketClient* client = TCPSocketClient::getInstall();
    if (globe->isSendGPS || RequestFlow::gpsReportWaiting() || globe->isSendBatch) {
        // A GPS report or a batch record waits for its answer: page arrival would take the stored
        // page for that answer and drop it, or settle the report or record with it.
        const PageArray shown = PageStreamGlobe::decodePage(client->pageDecoder, page).page;
        // The page, decoded again with the link's own decoder, is posted directly and does not
        // pass through readComplete, so the awaited answer stays awaited.
        PageArrivals::shared().post(shown);
        RequestFlow::setBatchMode(batching);
        return true;
    }
    // With no report or record waiting, the bytes take the link's own path for a completed answer.
    client->readComplete(page);
    RequestFlow::setBatchMode(batching);
    return true;
}

bool BatchRstService::showCacheList() {
    const QList<BatchOptionEntity> rows =
        allZqkFilesCache(searchAllZqkFile(Globe::getInstall()->batchPath.get()));
    LinkScreens* screens = Seam<LinkScreens>::get();
    // False also when no screens are registered or when showCacheList of the screens declines.
    return !rows.isEmpty() && screens && screens->showCacheList(rows);
}
