// ViewController: the tag finder of the linked reader, the TEC reader's before the SP1 sled's.
#include "pagerunner/ViewController.h"

#include "devices/DensoSP1ToolService.h"
#include "devices/TagFinderScreens.h"
#include "devices/UFXXXXBlueToothService.h"

#include <QSettings>

namespace {

// A stored switch without a TEC reader type is a forgotten link, not a reader.
bool tecReaderLinked() {
    const QSettings defaults;
    return defaults.value(QStringLiteral("BluetoothSwitch")).toBool() &&
           UFXXXXBlueToothService::isTecModel(defaults.value(QStringLiteral("BluetoothType")).toString());
}

} // namespace

void ViewController::gotoExpSmpViewController(const QString& epc) {
    // The dialog page controller has no SP1 sled: its finder is always the TEC reader's.
    if (tecReaderLinked() || !drivesSP1Sled())
        TagFinderScreens::pushExpSmpViewController(this, epc);
    else if (drivesSP1Sled() && DensoSP1ToolService::getInstance()->scannerConnected)
        TagFinderScreens::pushLocateTagViewController(this, epc);
}
