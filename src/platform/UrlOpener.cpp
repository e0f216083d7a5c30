/*
 * Holds the process's one URL opener and lets it be replaced. canOpen() checks a fixed list
 * without asking the system, and open() does not consult that list, so callers have to ask first.
 */
#include "platform/UrlOpener.h"

#include <QDesktopServices>
#include <QStringList>

namespace {

std::unique_ptr<UrlOpener>& current() {
    static std::unique_ptr<UrlOpener> opener = std::make_unique<UrlOpener>();
    return opener;
}

} // namespace

bool UrlOpener::canOpen(const QString& scheme) const {
    static const QStringList schemes = {QStringLiteral("geo"),      QStringLiteral("maps"),
                                        QStringLiteral("mailto"),   QStringLiteral("mapfanplus"),
                                        QStringLiteral("baidumap"), QStringLiteral("https")};
    // The list is compared by case, so "HTTPS" is lowered to match; "http" is not in it.
    return schemes.contains(scheme.toLower());
}

bool UrlOpener::open(const QUrl& url) {
    return QDesktopServices::openUrl(url);
}

UrlOpener& UrlOpener::instance() {
    return *current();
}

// The previous opener is destroyed here, so a reference taken from instance() earlier must not be
// used afterwards.
void UrlOpener::setInstance(std::unique_ptr<UrlOpener> opener) {
    current() = opener ? std::move(opener) : std::make_unique<UrlOpener>();
}
