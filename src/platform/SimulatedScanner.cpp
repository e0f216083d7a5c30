/*
 * Hands a text to the sink that is in charge when the main thread runs the call, and logs a drop
 * when there is none.
 */
#include "platform/SimulatedScanner.h"

#include "core/Logging.h"
#include "core/MainThread.h"
#include "input/ScanSink.h"

SimulatedScanner* SimulatedScanner::getInstance() {
    static SimulatedScanner instance;
    return &instance;
}

void SimulatedScanner::deliver(const QString& text) {
    runOnMain([text] {
        if (ScanSink* sink = ScanSink::inCharge())
            sink->barcodeData(text, scannerType);
        else
            qCInfo(lcPlatform) << "scan dropped: no page controller in charge";
    });
}
