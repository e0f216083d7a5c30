#pragma once

#include <QList>

#include <memory>

struct Component;
struct SettingEntity;
using PageArray = QList<std::shared_ptr<Component>>;

// The page build's way to the SETTING entity applier: the layout phase before a page is built and
// the job of any other setting during the build.
class PageLayoutSettings {
public:
    PageLayoutSettings() = delete;

    static void UIBefore(const std::shared_ptr<SettingEntity>& setting, const PageArray& page);
    static void applyJob(const std::shared_ptr<SettingEntity>& setting);
};

// The layout index of a page header's bitmap: bitmap - 1 up to 4, then (bitmap - 1) modulo 4; a
// bitmap under 1 uses the first layout.
int pageLayoutIndex(int bitmap);
