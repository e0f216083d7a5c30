#include "devices/TagFinderScreens.h"

#include "core/Logging.h"

namespace TagFinderScreens {

void pushExpSmpViewController(QWidget* /*pageController*/, const QString& epc) {
    qCInfo(lcDevices) << "the TEC tag finder screen is not built yet; tag" << epc;
}

void pushLocateTagViewController(QWidget* /*pageController*/, const QString& epc) {
    qCInfo(lcDevices) << "the SP1 tag-locating screen is not built yet; tag" << epc;
}

} // namespace TagFinderScreens
