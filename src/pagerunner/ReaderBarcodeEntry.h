#pragma once

// What one reader's barcode entry asks of the reader scan acceptance: the input kinds it serves,
// whether it checks the symbology and whether it refreshes the accepted list first; and whether its
// tags wait for the main thread's next turn. Each reader's entry is a row here.
struct ReaderBarcodeEntry {
    const char* reader;
    bool servesRichBox;
    bool checksSymbology;
    bool refreshesList;
    bool queuesTags;
};

// The scan modes of the inputs that readers put into barcode or RFID reading.
namespace ReaderScanModes {

inline constexpr int rfid = 4;

inline bool readsBarcodes(int scanMode) {
    return scanMode == 2 || scanMode == 3 || scanMode == 12;
}

} // namespace ReaderScanModes

namespace ReaderBarcodeEntries {

inline constexpr ReaderBarcodeEntry densoSP1{"DENSO SP1", false, true, false, true};
inline constexpr ReaderBarcodeEntry tecUF{"TEC UF", true, true, true, false};
inline constexpr ReaderBarcodeEntry asReaderGun{"AsReader gun", false, true, false, false};
inline constexpr ReaderBarcodeEntry asReaderSled{"AsReader sled", true, false, false, true};

} // namespace ReaderBarcodeEntries
