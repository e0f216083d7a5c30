#pragma once

#include <QString>

#include <optional>

// One keychain item: a value and an account text under an identifier. The item is a file readable
// by the owner only in the application data folder, next to (not inside) the Documents folder, so
// it outlives a removal of the Documents folder. The file is read anew for every operation.
class KeychainItemStore {
public:
    explicit KeychainItemStore(const QString& identifier);

    std::optional<QString> valueData() const;
    std::optional<QString> account() const;
    bool setValueData(const QString& value);
    bool setAccount(const QString& account);

    QString filePath() const;

private:
    std::optional<QString> attribute(const QString& name) const;
    bool setAttribute(const QString& name, const QString& value);

    QString identifier_;
};
