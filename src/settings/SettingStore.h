#pragma once

#include <QString>
#include <QVariant>

// The settings screens' writes of config.plist. A value the file could not take, say on a full
// disk, would be gone at the next start: the operator is told, once for the writes of one action.
class SettingStore {
public:
    SettingStore() = delete;

    static bool write(const QString& key, const QVariant& value);

private:
    static void tellOnce();
};
