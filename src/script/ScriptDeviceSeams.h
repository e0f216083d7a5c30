#pragma once

#include <QString>

class JSRfidReadWrite;

// Where the script RFID objects reach the reader services. Until a service is there, its entry
// logs the call and answers as with no reader.
namespace ScriptDeviceSeams {

// The RFID sled service calls back only the object registered last.
void registerScriptRfid(JSRfidReadWrite* receiver);
// A tag-memory read of the bank for the tag's data; whether the read was started.
bool readTagMemory(const QString& tag, int bank);
// A tag write of the value for the data; whether the write was started.
bool writeTagData(const QString& data, const QString& value);
// The TEC suite's tag-ID write from word 4, with no time-out and no password; the library's
// immediate result, -1 with no reader.
int writeTagId(const QString& tagId, const QString& destinationId);

} // namespace ScriptDeviceSeams
