#include "settings/SettingStore.h"

#include "core/RWFile.h"
#include "core/Tools.h"

#include <QCoreApplication>
#include <QTimer>

#include <utility>

bool SettingStore::write(const QString& key, const QVariant& value, const char* notice) {
    if (RWFile::getInstance()->writePropertiesToFile(key, value))
        return true;
    tellOnce(notice);
    return false;
}

// A screen that stores several keys as it closes would otherwise stack one notice per key.
void SettingStore::tellOnce(const char* notice) {
    static bool told = false;
    if (std::exchange(told, true))
        return;
    Tools::showTextToast(Tools::getLocalizedString(QString::fromLatin1(notice)));
    QTimer::singleShot(0, qApp, [] { told = false; });
}
