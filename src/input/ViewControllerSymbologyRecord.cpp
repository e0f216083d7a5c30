// ViewController: the symbology of each accepted scan, recorded with its input for the request.
#include "pagerunner/ViewController.h"

#include "controls/InputControl.h"
#include "core/Globe.h"

void ViewController::setInputscanBarcodeType(QWidget* input, const QString& barcodeName) {
    InputControl* control = InputControl::of(input);
    const QString name = barcodeName.toUpper();
    // The lists' empty entries are switched-off positions, not a name.
    if (!control || name.isEmpty())
        return;
    const Globe* globe = Globe::getInstall();
    const QStringList common = globe->bar2Array.get();
    const QStringList twoDimensional = globe->bar3Array.get();
    QString kind = QStringLiteral("1");
    qsizetype index = common.indexOf(name);
    if (index < 0) {
        kind = QStringLiteral("2");
        index = twoDimensional.indexOf(name);
    }
    if (index < 0)
        return;
    control->scanBarcodeType << kind << QString::number(index);
}
