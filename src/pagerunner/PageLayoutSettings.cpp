/*
 * Logs each setting handed over by name and turns a header's bitmap into a layout index from 0 to
 * 3.
 */
#include "pagerunner/PageLayoutSettings.h"

#include "core/Logging.h"
#include "pagelink/SettingEntity.h"

void PageLayoutSettings::UIBefore(const std::shared_ptr<SettingEntity>& setting, const PageArray& /*page*/) {
    qCInfo(lcPageRunner) << "layout setting" << setting->name << "waits for the setting applier";
}

void PageLayoutSettings::applyJob(const std::shared_ptr<SettingEntity>& setting) {
    qCInfo(lcPageRunner) << "setting" << setting->name << "waits for the setting applier";
}

int pageLayoutIndex(int bitmap) {
    if (bitmap < 1)
        return 0;
    // The index wraps after four layouts: 4 gives 3, 5 gives 0 and 6 gives 1.
    return bitmap <= 4 ? bitmap - 1 : (bitmap - 1) % 4;
}
