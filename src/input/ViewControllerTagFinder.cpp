// ViewController: the tag finder of the linked reader, the TEC reader's before the SP1 sled's.
#include "pagerunner/ViewController.h"

#include "devices/TagFinderScreens.h"

#include <QSettings>

namespace {

// A stored switch without a TEC reader type is a forgotten link, not a reader.
bool tecReaderLinked() {
    const QSettings defaults;
    const QString type = defaults.value(QStringLiteral("BluetoothType")).toString();
    return defaults.value(QStringLiteral("BluetoothSwitch")).toBool() &&
           (type == QLatin1String("UF-2200") || type == QLatin1String("UF-3000"));
}

} // namespace

void ViewController::gotoExpSmpViewController(const QString& epc) {
    // The dialog page controller has no SP1 sled: its finder is always the TEC reader's.
    if (tecReaderLinked() || !drivesSP1Sled())
        TagFinderScreens::pushExpSmpViewController(this, epc);
    else if (drivesSP1Sled() && DensoSP1ToolService::getInstance()->scannerConnected)
        TagFinderScreens::pushLocateTagViewController(this, epc);
}
