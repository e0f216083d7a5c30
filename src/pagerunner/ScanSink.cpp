/*
 * Asks controllerInCharge for the current page controller as a scan sink.
 */
#include "pagerunner/ScanSink.h"

#include "core/Globe.h"

ScanSink* ScanSink::inCharge() {
    return controllerInCharge<ScanSink>();
}
