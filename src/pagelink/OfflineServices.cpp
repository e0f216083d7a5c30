/*
 * Points both hooks at the instances getInstall returns, looked up at each call rather than at
 * construction.
 */
#include "pagelink/OfflineServices.h"

#include "pagelink/BatchRstService.h"
#include "pagelink/NetWorkChecking.h"

OfflineServices::OfflineServices()
    : networkCheck([] { NetWorkChecking::getInstall()->checkNetWork1(); }),
      saveToBatchFile([](const QByteArray& request) {
          return BatchRstService::getInstall()->saveCacheRstToFile(request);
      }) {}
