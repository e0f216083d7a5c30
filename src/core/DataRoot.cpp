/*
 * Builds the application's paths on documentsPath(), which reads the environment on each call, so
 * an override moves the temporary folder as well.
 */
#include "core/DataRoot.h"

#include <QDir>
#include <QStandardPaths>

QString DataRoot::documentsPath() {
    const QString configured = qEnvironmentVariable("TARVO_DOCUMENTS");
    // A relative override is resolved against the current directory: "docs" under /srv gives
    // /srv/docs.
    if (!configured.isEmpty())
        return QDir::cleanPath(QDir(configured).absolutePath());
    return QStandardPaths::writableLocation(QStandardPaths::AppDataLocation) + QStringLiteral("/Documents");
}

QString DataRoot::temporaryPath() {
    return documentsPath() + QStringLiteral("/.tmp");
}

QString DataRoot::documentsFolder(const QString& folder) {
    return documentsPath() + QLatin1Char('/') + folder;
}
