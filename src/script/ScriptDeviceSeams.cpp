/*
 * Logs each reader call and answers at once that nothing was started or written.
 */
#include "script/ScriptDeviceSeams.h"

#include "core/Logging.h"

namespace ScriptDeviceSeams {

void registerScriptRfid(JSRfidReadWrite*) {
    // The receiver is not kept, so nothing calls it back later.
    qCInfo(lcScript) << "no RFID sled service to call the script RFID object back";
}

bool readTagMemory(const QString& tag, int bank) {
    qCWarning(lcScript) << "no RFID sled service for the tag-memory read of" << tag << "bank" << bank;
    return false;
}

bool writeTagData(const QString& data, const QString&) {
    qCWarning(lcScript) << "no RFID sled service for the tag write of" << data;
    return false;
}

// The destination is neither used nor logged.
int writeTagId(const QString& tagId, const QString&) {
    qCWarning(lcScript) << "no TEC reader suite for the tag-ID write of" << tagId;
    return -1;
}

} // namespace ScriptDeviceSeams
