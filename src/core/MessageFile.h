#pragma once

#include "core/ProcessInstance.h"

#include <QString>
#include <QVariantMap>

#include <optional>

// The server's own texts for its error codes, kept in Documents/message.plist. Used on the main
// thread only.
class MessageFile {
public:
    static MessageFile* getInstance();

    static QString getFileName();
    // An empty file at path unless one exists.
    static void creatFile(const QString& path);
    // Loads the dictionary once; it stays absent while the file is not a dictionary.
    void readMessageFile();
    // "key:value" as an ERRMSG setting carries it; anything but two parts with a key is ignored.
    void writeValueToFile(const QString& keyAndValue);
    // Stores the value under the key ("#INVALID" in any case removes it) and rewrites the file.
    void wirteToFile(const QString& key, const QString& value);

    const std::optional<QVariantMap>& messageDic() const { return messageDic_; }
    void setMessageDic(const std::optional<QVariantMap>& messages) { messageDic_ = messages; }

private:
    friend class ProcessInstance<MessageFile>;
    MessageFile() = default;

    std::optional<QVariantMap> messageDic_;
};
