#pragma once

#include <QString>
#include <QVariant>

// The settings screens' writes of config.plist. A value the file could not take, say on a full
// disk, would be gone at the next start: the operator is told, once for the writes of one action,
// by the notice of the given string key.
class SettingStore {
public:
    SettingStore() = delete;

    static bool write(const QString& key, const QVariant& value, const char* notice = "setting_store_failed");

private:
    static void tellOnce(const char* notice);
};
