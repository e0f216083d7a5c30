#pragma once

#include "pagerunner/ScanRead.h"

#include <QString>

// Where readers hand their complete scans: the page controller in charge writes the text into the
// focused input. The type tells the caller: 1 a Bluetooth LE or Socket Mobile scanner, 0 a replayed
// scan or a dialog page's sled tag, 100 a dialog page's sled barcode.
class ScanSink {
public:
    virtual ~ScanSink() = default;

    virtual void barcodeData(const QString& text, int type) = 0;
    // A reader's barcode or tag goes through the reader scan acceptance of the focused input.
    virtual void readerScan(const ScanRead& read) = 0;
    // The notice that a scan came too soon or while a request runs.
    virtual void playZbarCantScanNoticeVoice() = 0;
};
