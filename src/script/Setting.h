#pragma once

#include <QList>
#include <QString>

#include <memory>

struct Component;
struct SettingEntity;
using PageArray = QList<std::shared_ptr<Component>>;

// Applies the server's SETTING entities: layout names before a page is built, job names when the
// page builder makes a Setting for the entity. Keeps nothing itself; every effect lands in Globe,
// config.plist, the keychain or the message store.
class Setting {
public:
    // Applies the entity's job name at once.
    explicit Setting(std::shared_ptr<SettingEntity> entity);

    void dispatchJOB();

    static void UIBefore(const SettingEntity& entity, const PageArray& page);
    // The page grid from SCREEN_INFO's four fields.
    static void getPlatform(const QString& platform, const QString& bitmap, const QString& rows,
                            const QString& cols);

    std::shared_ptr<SettingEntity> entity;
};
