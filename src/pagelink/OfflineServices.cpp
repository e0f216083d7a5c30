#include "pagelink/OfflineServices.h"

#include "core/Logging.h"
#include "pagelink/BatchRstService.h"

OfflineServices::OfflineServices()
    : networkCheck([] { qCInfo(lcPageLink) << "network check not available"; }),
      saveToBatchFile([](const QByteArray& request) {
          return BatchRstService::getInstall()->saveCacheRstToFile(request);
      }),
      showCacheList([] { qCInfo(lcPageLink) << "cache list not available"; }) {}
