#pragma once

#include "platform/SledLibrary.h"

#include <memory>
#include <optional>

// What the sled held before the tag-locating screen wrote its own settings: taken from the
// screen's first reads, put back when it is left.
struct LocateOriginParams {
    std::optional<SledRfidSettings> rfid;
    std::optional<int> buzzer;

    bool holdsRecord() const { return rfid || buzzer; }
};

// The reading settings the tag-locating screen writes into the SP1 sled's RFID reader.
namespace LocateReaderSettings {

// Polarization 1, the power and the session flag; the reader, or nothing when its settings could
// not be read (nothing written then). The first settings read is kept in origin.
std::shared_ptr<SledRfidReader> applyLocateSettings(const std::shared_ptr<SledRfidReader>& reader, int power,
                                                    int sessionFlag, LocateOriginParams& origin);
// Puts back what origin holds; write errors are not looked at.
void restore(SledScanner& scanner, const LocateOriginParams& origin);

} // namespace LocateReaderSettings
