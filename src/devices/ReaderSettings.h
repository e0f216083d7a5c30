#pragma once

// What the RFID settings of a page ask of the sled services; the reader services fill these in.
namespace ReaderSettings {

// The SP1 sled reapplies Globe.UF2200channel and Globe.UF2200Config.
void sp1SetSettingParameter();
// The AsReader sled reapplies Globe.UF2200Config.
void asReaderRfidConfig();

} // namespace ReaderSettings
