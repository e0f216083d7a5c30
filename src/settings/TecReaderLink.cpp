/*
 * Reports no reader as claimed, and a disconnect request only logs.
 */
#include "settings/TecReaderLink.h"

#include "core/Logging.h"

namespace TecReaderLink {

bool claimed() {
    return false;
}

void disconnectDevice() {
    qCInfo(lcSettings) << "no TEC reader service to disconnect";
}

} // namespace TecReaderLink
