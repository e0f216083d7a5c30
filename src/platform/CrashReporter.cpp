/*
 * Writes one log line at start, naming the identifier or saying there is none.
 */
#include "platform/CrashReporter.h"

#include "core/Logging.h"

void CrashReporter::start(const QString& identifier) {
    if (identifier.isEmpty())
        qCInfo(lcPlatform) << "crash reporter started without an identifier";
    else
        qCInfo(lcPlatform) << "crash reporter started for" << identifier;
}
