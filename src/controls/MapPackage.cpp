#include "controls/MapPackage.h"

#include "core/Logging.h"

namespace MapPackage {

void provideAPIKey(const QString& key) {
    qCInfo(lcControls) << "map package key" << (key.isEmpty() ? "missing" : "set");
}

} // namespace MapPackage
