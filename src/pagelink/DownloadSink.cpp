/*
 * Asks controllerInCharge() on each call, so no sink pointer is kept.
 */
#include "pagelink/DownloadSink.h"

#include "core/Globe.h"

DownloadSink* DownloadSink::inCharge() {
    return controllerInCharge<DownloadSink>();
}
