#include "settings/SettingStore.h"

#include "core/RWFile.h"
#include "core/Tools.h"

#include <QCoreApplication>
#include <QTimer>

#include <utility>

bool SettingStore::write(const QString& key, const QVariant& value) {
    if (RWFile::getInstance()->writePropertiesToFile(key, value))
        return true;
    tellOnce();
    return false;
}

// A screen that stores several keys as it closes would otherwise stack one notice per key.
void SettingStore::tellOnce() {
    static bool told = false;
    if (std::exchange(told, true))
        return;
    Tools::showTextToast(Tools::getLocalizedString(QStringLiteral("setting_store_failed")));
    QTimer::singleShot(0, qApp, [] { told = false; });
}
