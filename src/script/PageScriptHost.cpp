#include "script/PageScriptHost.h"

#include "core/Globe.h"

#include <QHash>

namespace {

// The hosts by their page controller; a controller leaves before its QObject part goes.
QHash<const QObject*, PageScriptHost*>& hosts() {
    static QHash<const QObject*, PageScriptHost*> byPage;
    return byPage;
}

} // namespace

PageScriptHost::PageScriptHost(const QObject* page) : page_(page) {
    hosts().insert(page_, this);
}

PageScriptHost::~PageScriptHost() {
    hosts().remove(page_);
}

PageScriptHost* PageScriptHost::inCharge() {
    return of(Globe::getInstall()->viewController.get().data());
}

PageScriptHost* PageScriptHost::of(const QObject* page) {
    return page ? hosts().value(page) : nullptr;
}
