/*
 * Serves the offline requests of page buttons by way of SocketErrorHandler, which locates stored
 * pages, shows them and supplies the hooks for storing and listing. The methods keep no state;
 * they check for missing input or files first and then delegate.
 */
#include "pagerunner/OfflinePageService.h"

#include "controls/AlertPanel.h"
#include "core/Globe.h"
#include "core/Tools.h"
#include "pagelink/SocketErrorHandler.h"
#include "pagelink/TCPSocketClient.h"

#include <QFileInfo>

bool OfflinePageService::showCachedPage(const QString& url) {
    const QString path = SocketErrorHandler::storedPageFile(url);
    if (path.isEmpty() || QFileInfo(path).size() <= 0)
        return false;
    return SocketErrorHandler::showStoredPage(*TCPSocketClient::getInstall(), path);
}

bool OfflinePageService::isExistBatchMenuFile() {
    const QString path = SocketErrorHandler::storedPageFile(QStringLiteral("batchmenu"));
    // Only existence counts here, whereas showCachedPage() also wants a size above zero.
    return !path.isEmpty() && QFileInfo::exists(path);
}

bool OfflinePageService::saveCacheRstToFile(const QByteArray& request) {
    // saveToBatchFile() returns the hook and the second parentheses call it; an empty request
    // never gets that far.
    return !request.isEmpty() && SocketErrorHandler::saveToBatchFile()(request);
}

void OfflinePageService::showCacheList() {
    if (SocketErrorHandler::hasCachedPages())
        SocketErrorHandler::showCacheList()();
    else
        showCacheDialog(4);
}

void OfflinePageService::showCacheDialog(int which) {
    static const char* const keys[] = {"cache_page_success", "cache_page_fail", "batch_page_not_find",
                                       "not_exist_batch_file"};
    // Guards the index below: 1 picks the first key and 4 the last.
    if (which < 1 || which > 4)
        return;
    auto* alert = new AlertPanel(QString(), Tools::getLocalizedString(QLatin1String(keys[which - 1])));
    alert->addAction(QStringLiteral("OK"), [] {});
    alert->present(Globe::getInstall()->window.get());
}
