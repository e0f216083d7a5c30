#include "pagerunner/NewTerminalSI.h"

#include "core/AlertCaller.h"
#include "core/Globe.h"
#include "core/Logging.h"
#include "core/Tools.h"

bool NewTerminalSI::create() {
    Globe* globe = Globe::getInstall();
    const QString si = Tools::getUUID();
    // A first start on a full disk runs on a UI the key store refused as well: it is stored with the
    // SI, or the next start would send another.
    const QString ui = globe->ui.get();
    if (Tools::keyChainSaveSI(si) && (ui.isEmpty() || Tools::keyChainSaveUI(ui))) {
        globe->si = si;
        return true;
    }
    qCWarning(lcPageRunner) << "the keychain refused the new SI; nothing is sent until one is stored";
    globe->isInitionError = true;
    globe->showAlertDialog(Tools::getLocalizedString(QStringLiteral("create_new_si_not_stored")),
                           Tools::getLocalizedString(QStringLiteral("initialization_exception")), 4,
                           AlertCaller::none);
    return false;
}
