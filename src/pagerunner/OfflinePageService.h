#pragma once

#include <QByteArray>
#include <QString>

// What a page button asks of the offline mode: cached pages shown like answers, requests stored in
// the batch file, the batch menu page and the list of cached pages, with their result alerts.
// Storing and listing go through the offline services' hooks on the server link's error handler.
class OfflinePageService {
public:
    // Decodes the cached page of a "file://" URL (or a page name) and hands it to the page
    // controller in charge; false when it is missing or empty.
    static bool showCachedPage(const QString& url);
    static bool isExistBatchMenuFile();
    // True when the request was stored in the batch file (or sent at once).
    static bool saveCacheRstToFile(const QByteArray& request);
    // Shows the cached pages of the batch folder; the "not_exist_batch_file" alert when there are none.
    static void showCacheList();
    // The alert of "cache_page_success", "cache_page_fail", "batch_page_not_find" or
    // "not_exist_batch_file" (1 to 4) with the button "OK"; other numbers show nothing.
    static void showCacheDialog(int which);
};
