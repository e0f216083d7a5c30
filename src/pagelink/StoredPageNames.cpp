/*
 * Derives file names in the batch folder by cutting text alone. pageOfAddress and offlinePageOf
 * put what they cut through staysInside, and on a refusal log a warning and return none;
 * cacheFileName keeps a single part and always gives a name.
 */
#include "pagelink/StoredPageNames.h"

#include "core/Logging.h"
#include "core/SafePath.h"

#include <QStringList>

namespace StoredPageNames {

QString cacheFileName(const QString& address) {
    const QString last = address.section(QLatin1Char('/'), -1);
    return last.section(QLatin1Char('.'), 0, 0) + extension;
}

std::optional<QString> pageOfAddress(const QString& url) {
    const qsizetype start = url.indexOf(QStringLiteral("//"));
    QString named = start < 0 ? QString() : url.mid(start + 2);
    // Without a second "//" indexOf gives -1, and left(-1) keeps the whole text.
    named = named.left(named.indexOf(QStringLiteral("//")));
    const QString relative = named.section(QLatin1Char('.'), 0, 0) + extension;
    // The name is tested whole too: cutting at its first "." would turn "../x" into a harmless name.
    if (start < 0 || !staysInside(named) || !staysInside(relative)) {
        qCWarning(lcPageLink) << "refused the stored page address" << url;
        return std::nullopt;
    }
    return relative;
}

std::optional<QString> offlinePageOf(const QString& name) {
    const QStringList parts = name.split(QStringLiteral("://"));
    // With two or more "://" the whole name is kept, and the empty part between its slashes gets
    // it refused.
    QString file = parts.size() == 2 ? parts[1] : name;
    if (!file.toUpper().endsWith(extension.toUpper()))
        file += extension;
    if (!staysInside(file)) {
        qCWarning(lcPageLink) << "refused the offline page name" << name;
        return std::nullopt;
    }
    return file;
}

bool staysInside(const QString& relative) {
    const QStringList parts = relative.split(QLatin1Char('/'));
    return std::all_of(parts.cbegin(), parts.cend(),
                       [](const QString& part) { return SafePath::isPlainName(part); });
}

} // namespace StoredPageNames
