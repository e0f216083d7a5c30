#pragma once

#include "pagerunner/ReaderBarcodeEntry.h"

#include <QString>

#include <optional>

// One read of a reader for the focused input: a barcode with its symbology name, or an RFID tag.
struct ScanRead {
    enum class Kind { Barcode, Tag };

    Kind kind = Kind::Barcode;
    // The reader's row of the reader scan acceptance.
    const ReaderBarcodeEntry* reader = nullptr;
    // Nothing: the reader's bytes were no text of its code page.
    std::optional<QString> text;
    QString symbology;
};
