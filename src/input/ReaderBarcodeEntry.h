#pragma once

// What one reader's barcode entry asks of the reader scan acceptance: the input kinds it serves,
// whether it checks the symbology and whether it refreshes the accepted list first. Each reader's
// entry is a row here.
struct ReaderBarcodeEntry {
    const char* reader;
    bool servesRichBox;
    bool checksSymbology;
    bool refreshesList;
};

namespace ReaderBarcodeEntries {

inline constexpr ReaderBarcodeEntry densoSP1{"DENSO SP1", false, true, false};
inline constexpr ReaderBarcodeEntry tecUF{"TEC UF", true, true, true};

} // namespace ReaderBarcodeEntries
