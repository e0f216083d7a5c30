/*
 * Keeps an item's value and account as strings in one small JSON object, in a file named after the
 * identifier. The public getters and setters are thin covers over attribute() and setAttribute(),
 * which hold the file handling; nothing is cached between calls.
 */
#include "platform/KeychainItemStore.h"

#include "core/DataRoot.h"
#include "core/FileWriter.h"
#include "core/Logging.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>

namespace {

const QString valueKey = QStringLiteral("value");
const QString accountKey = QStringLiteral("account");

// The folder that holds the Documents folder.
QString keychainFolder() {
    // absolutePath() drops the last part of the path: /data/Documents gives /data/Keychain.
    return QFileInfo(DataRoot::documentsPath()).absolutePath() + QStringLiteral("/Keychain");
}

// A file that cannot be opened and one that cannot be parsed both read as an item without
// attributes; the second is also logged.
QJsonObject readItem(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    QJsonParseError error{};
    const QJsonDocument document = QJsonDocument::fromJson(file.readAll(), &error);
    if (error.error != QJsonParseError::NoError || !document.isObject()) {
        qCWarning(lcPlatform) << "unreadable keychain item" << path << error.errorString();
        return {};
    }
    return document.object();
}

} // namespace

KeychainItemStore::KeychainItemStore(const QString& identifier) : identifier_(identifier) {}

QString KeychainItemStore::filePath() const {
    return keychainFolder() + QLatin1Char('/') + identifier_ + QStringLiteral(".json");
}

std::optional<QString> KeychainItemStore::valueData() const {
    return attribute(valueKey);
}

std::optional<QString> KeychainItemStore::account() const {
    return attribute(accountKey);
}

bool KeychainItemStore::setValueData(const QString& value) {
    return setAttribute(valueKey, value);
}

bool KeychainItemStore::setAccount(const QString& account) {
    return setAttribute(accountKey, account);
}

std::optional<QString> KeychainItemStore::attribute(const QString& name) const {
    const QJsonValue value = readItem(filePath()).value(name);
    // An attribute that is absent or no string counts as not set, while a stored empty string is a
    // value.
    if (!value.isString())
        return std::nullopt;
    return value.toString();
}

bool KeychainItemStore::setAttribute(const QString& name, const QString& value) {
    if (!QDir().mkpath(keychainFolder())) {
        qCWarning(lcPlatform) << "cannot create" << keychainFolder();
        return false;
    }
    // Set at each write, as mkpath() gives a new folder the default rights and leaves an existing
    // one as it is.
    QFile::setPermissions(keychainFolder(),
                          QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    // The item is read first and written back whole, so setting the value keeps the account and
    // the other way round.
    QJsonObject item = readItem(filePath());
    item.insert(name, value);
    return FileWriter::writePrivately(filePath(), QJsonDocument(item).toJson(QJsonDocument::Compact));
}
